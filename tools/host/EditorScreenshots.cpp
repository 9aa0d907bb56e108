/*
 * Makes PNG screenshots of the plug-in's editor under an X display. For each requested size it
 * writes the rescale wrapper's settings file, opens the editor as a top-level window, runs the
 * message loop so the window can settle, has the external xwd tool dump the window into a scratch
 * file, decodes that dump into an image and saves it. storeInterfaceSize has to run before
 * createEditorIfNeeded, because the editor reads the stored size when it opens. grabWindow and
 * readWindowDump form the capture path; the scratch dump is deleted as soon as it has been loaded.
 */
#include "EditorScreenshots.h"

#include "userfiles/AtomicFileWrite.h"
#include "userfiles/UserFilesFolder.h"

#include <iostream>

namespace murok::host
{
namespace
{
    // Reads the index-th 32-bit big-endian word; the xwd header is a run of such words, so index 4
    // is byte offset 16. readWindowDump checks for at least 100 bytes, which covers every index it
    // reads (at most 19, bytes 76 to 79).
    juce::uint32 bigEndianField (const juce::MemoryBlock& data, int index)
    {
        return juce::ByteOrder::bigEndianInt (static_cast<const char*> (data.getData()) + index * 4);
    }

    // Runs the message loop for ms milliseconds, so that window creation, layout and painting
    // actually take place.
    void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    // Scales the bits that the mask selects to 0..255. The loop finds the mask's lowest set bit.
    // For mask 0x00ff0000 and pixel 0x00123456: shift 16, value 0x12, maximum 0xff, result 0x12. A
    // 5-bit channel at its maximum of 31 gives 255. A zero mask returns 0 before the loop, which
    // would otherwise never end.
    int channelOf (juce::uint32 pixel, juce::uint32 mask)
    {
        if (mask == 0)
            return 0;
        int shift = 0;
        while (((mask >> shift) & 1u) == 0)
            ++shift;
        const auto value = (pixel & mask) >> shift;
        const auto maxValue = mask >> shift;
        return (int) ((value * 255u) / maxValue);
    }
} // namespace

// The rescale wrapper opens at the size the user chose last; set that choice before opening. The
// text is the wrapper's settings file as it writes it itself (the XML form of a JUCE properties file).
bool storeInterfaceSize (int percent)
{
    // An empty File coming back here means there is no user folder, which the check below treats
    // as failure.
    const auto file = vrkUserFiles::getUserFile ("Rescale-muROK.settings");
    const auto text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n  <VALUE name=\"percent\" val=\""
        + juce::String (percent) + "\"/>\r\n</PROPERTIES>\r\n";

    // Fails when there is no file or its folder cannot be made. A folder that already exists
    // counts as made.
    if (file == juce::File() || ! file.getParentDirectory().createDirectory())
        return false;

    // Counts as stored only when the atomic write reports written.
    return vrkUserFiles::writeFileAtomically (file, text.toRawUTF8(), text.getNumBytesAsUTF8())
           == vrkUserFiles::AtomicWriteResult::written;
}

juce::Image readWindowDump (const juce::MemoryBlock& xwd)
{
    // 100 bytes cover every header field read below.
    if (xwd.getSize() < 100)
        return {};

    const auto headerSize = bigEndianField (xwd, 0);
    const auto format = bigEndianField (xwd, 2);
    const auto width = (int) bigEndianField (xwd, 4);
    const auto height = (int) bigEndianField (xwd, 5);
    const auto byteOrder = bigEndianField (xwd, 7);
    const auto bitsPerPixel = bigEndianField (xwd, 11);
    const auto bytesPerLine = bigEndianField (xwd, 12);
    const auto redMask = bigEndianField (xwd, 14);
    const auto greenMask = bigEndianField (xwd, 15);
    const auto blueMask = bigEndianField (xwd, 16);
    const auto numColours = bigEndianField (xwd, 19);

    // The pixels follow the header and the colour map, which takes 12 bytes per entry. For
    // example, a 100-byte header with no colours puts the pixels at byte 100.
    const auto pixelsStart = (size_t) headerSize + (size_t) numColours * 12;
    // Accepts only format 2 (ZPixmap) at 24 or 32 bits a pixel, with a positive size and the whole
    // pixel area inside the buffer.
    if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) || width < 1 || height < 1
        || pixelsStart + (size_t) bytesPerLine * (size_t) height > xwd.getSize())
        return {};

    // Not cleared, since the loop below sets every pixel.
    juce::Image image (juce::Image::RGB, width, height, false);
    const auto* bytes = static_cast<const juce::uint8*> (xwd.getData()) + pixelsStart;
    const int step = (int) bitsPerPixel / 8;

    for (int y = 0; y < height; ++y)
    {
        const auto* line = bytes + (size_t) y * bytesPerLine;
        for (int x = 0; x < width; ++x)
        {
            const auto* p = line + x * step;
            juce::uint32 pixel = 0;
            for (int b = 0; b < step; ++b)
                pixel |= (juce::uint32) p[byteOrder == 0 ? b : step - 1 - b] << (8 * b);

            image.setPixelAt (x, y,
                              juce::Colour ((juce::uint8) channelOf (pixel, redMask),
                                            (juce::uint8) channelOf (pixel, greenMask),
                                            (juce::uint8) channelOf (pixel, blueMask)));
        }
    }

    return image;
}

juce::Image grabWindow (juce::Component& window, const juce::File& dumpFile, juce::String& error)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return (error = "the editor has no window (is there a display?)", juce::Image());

    // The peer's native handle is passed to xwd's -id in decimal.
    const auto windowId = juce::String ((juce::pointer_sized_uint) peer->getNativeHandle());
    juce::ChildProcess xwd;
    // Waits up to 20 seconds. A failed start, a timeout or a non-zero exit code each count as
    // failure.
    if (! xwd.start (juce::StringArray { "xwd", "-silent", "-id", windowId, "-out", dumpFile.getFullPathName() })
        || ! xwd.waitForProcessToFinish (20000) || xwd.getExitCode() != 0)
        return (error = "xwd could not grab the window (apt-get install x11-apps)", juce::Image());

    juce::MemoryBlock dump;
    dumpFile.loadFileAsData (dump);
    // The dump is deleted right after loading, whether or not it parses.
    dumpFile.deleteFile();
    auto image = readWindowDump (dump);
    if (! image.isValid())
        error = "cannot read the window dump";
    return image;
}

int writeEditorScreenshots (juce::AudioPluginInstance& instance, const juce::File& folder,
                            const juce::Array<int>& percents, int settleMs)
{
    // Succeeds as well when the folder already exists.
    if (! folder.createDirectory())
        return (std::cerr << "cannot create " << folder.getFullPathName() << "\n", 1);

    // One scratch path, reused for every size; the leading dot hides it in directory listings.
    const auto dumpFile = folder.getChildFile (".editor-window.xwd");

    for (auto percent : percents)
    {
        // The size is stored before the editor is created, since the editor reads it as it opens.
        if (! storeInterfaceSize (percent))
            return (std::cerr << "cannot store the interface size " << percent << "\n", 1);

        // The unique_ptr owns the editor. Deleting it at the end of each pass lets the next
        // createEditorIfNeeded build a fresh editor at the newly stored size.
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
        if (editor == nullptr)
            return (std::cerr << "the plug-in made no editor\n", 1);

        // The pointer rests outside the window, so no control shows its hover look.
        juce::Desktop::setMousePosition ({ 0, 0 });
        editor->setTopLeftPosition (40, 40);
        // No style flags, so the window has no title bar or border around the editor.
        editor->addToDesktop (0);
        editor->setVisible (true);
        pump (settleMs);

        juce::String error;
        const auto image = grabWindow (*editor, dumpFile, error);
        if (! image.isValid())
            return (std::cerr << error << "\n", 1);

        const auto png = folder.getChildFile ("editor-" + juce::String (percent) + ".png");
        // Deleted first because FileOutputStream writes on from the end of an existing file.
        png.deleteFile();
        juce::FileOutputStream out (png);
        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
            return (std::cerr << "cannot write " << png.getFullPathName() << "\n", 1);

        std::cout << png.getFullPathName() << ": " << image.getWidth() << " x " << image.getHeight() << "\n";

        editor.reset();
        // Gives the message loop time to take the deleted window down before the next size opens.
        pump (100);
    }

    return 0;
}
} // namespace murok::host
