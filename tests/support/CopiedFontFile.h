#pragma once

// A copy of an installed font that fontconfig draws from, which a test or fuzzer then changes in
// place, as cp over an installed font, a font manager or a sync tool does while the host runs.

#include <juce_core/juce_core.h>

#include <fontconfig/fontconfig.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace murok::test
{
// From fonts-droid-fallback and fonts-dejavu-core: a CJK font, and a smaller one without CJK.
inline const juce::File cjkFont { "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf" };
inline const juce::File smallerFont { "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" };

inline juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// Copies the font into folder and makes fontconfig's current configuration draw from the copy:
// from it alone, or from it in the original's place among the system's fonts. Returns the copy;
// failure says what went wrong.
inline juce::File useCopiedFont (const juce::File& folder, const juce::File& font, bool amongSystemFonts,
                                 juce::String& failure)
{
    const auto fonts = folder.getChildFile ("fonts");
    const auto copy = fonts.getChildFile ("fallback.ttf");
    const auto conf = folder.getChildFile ("fonts.conf");

    if (! fonts.createDirectory() || ! font.copyFileTo (copy))
    {
        failure = "cannot copy " + font.getFullPathName();
        return {};
    }

    const juce::String systemFonts =
        amongSystemFonts ? "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n" : "";
    const juce::String notTheOriginal = amongSystemFonts ? "  <selectfont><rejectfont><glob>" + font.getFullPathName()
                                                               + "</glob></rejectfont></selectfont>\n"
                                                         : "";

    conf.replaceWithText ("<?xml version=\"1.0\"?>\n<fontconfig>\n" + systemFonts + "  <dir>" + fonts.getFullPathName()
                          + "</dir>\n  <cachedir>" + folder.getChildFile ("cache").getFullPathName() + "</cachedir>\n"
                          + notTheOriginal + "</fontconfig>\n");

    auto* config = FcConfigCreate();

    if (config == nullptr
        || ! FcConfigParseAndLoad (config, reinterpret_cast<const FcChar8*> (conf.getFullPathName().toRawUTF8()),
                                   FcTrue)
        || ! FcConfigBuildFonts (config) || ! FcConfigSetCurrent (config))
        failure = "fontconfig does not take " + conf.getFullPathName();

    return copy;
}

inline ino_t inodeOf (const juce::File& file)
{
    struct stat info = {};
    return stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_ino : 0;
}

// Empties the file and writes the bytes into it, keeping its inode, as cp over a file does. Empty,
// or what went wrong.
inline juce::String rewriteInPlace (const juce::File& file, const juce::MemoryBlock& bytes)
{
    const auto inode = inodeOf (file);
    const auto descriptor = open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_TRUNC | O_CLOEXEC);

    if (descriptor < 0)
        return "cannot open " + file.getFullPathName();

    const auto* data = static_cast<const char*> (bytes.getData());
    size_t written = 0;

    while (written < bytes.getSize())
    {
        const auto done = write (descriptor, data + written, bytes.getSize() - written);

        if (done <= 0)
            break;

        written += (size_t) done;
    }

    close (descriptor);

    if (written != bytes.getSize() || inodeOf (file) != inode || file.getSize() != (juce::int64) bytes.getSize())
        return "cannot rewrite " + file.getFullPathName() + " in place";

    return {};
}
} // namespace murok::test
