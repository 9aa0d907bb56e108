/*
 * Paints components or any drawing into ARGB images, and compares them with reference PNGs or with
 * a given image. paintImage scales a Graphics over a blank image, and both paintComponent
 * overloads go through it. matchesReference fails when a reference is missing, writes it when an
 * update is asked for outside CI, and otherwise loads it and hands the comparison to matchesImage.
 * matchesImage keeps the painted image as an artefact, checks each unmasked pixel in premultiplied
 * ARGB against the tolerance, and on failure writes the expected and diff images beside it. Every
 * file is written through writePng's temporary file.
 */
#include "ComponentSnapshots.h"

#include <cstdlib>
#include <iostream>

#ifndef MUROK_SNAPSHOT_REFERENCE_DIR
#error "MUROK_SNAPSHOT_REFERENCE_DIR must name the folder of the reference PNGs"
#endif
#ifndef MUROK_SNAPSHOT_ARTIFACT_DIR
#error "MUROK_SNAPSHOT_ARTIFACT_DIR must name the folder for painted snapshots"
#endif

namespace murok::test
{
namespace
{
    juce::Image blankImage (int width, int height, float scale, juce::Colour background)
    {
        // Rounded to the nearest pixel and never below one: a width of 101 at scale 1.5 gives
        // 151.5, which rounds to 152, and a width of 3 at scale 0.1 rounds to 0 and is raised to
        // 1.
        const int w = juce::jmax (1, juce::roundToInt ((float) width * scale));
        const int h = juce::jmax (1, juce::roundToInt ((float) height * scale));
        // Created cleared, so a transparent background needs no fill and the clear below is
        // skipped.
        juce::Image image (juce::Image::ARGB, w, h, true);

        if (! background.isTransparent())
            image.clear (image.getBounds(), background);

        return image;
    }

    juce::String environment (const char* name)
    {
        const char* value = std::getenv (name);
        // Trimmed, so a value of "1 " still counts; an unset variable gives an empty string.
        return value != nullptr ? juce::String (value).trim() : juce::String();
    }

    // CI checks the references it was given and never writes one, so a lost or renamed reference fails.
    bool runningInCi()
    {
        const auto value = environment ("CI");
        // Only "true" in any case, or "1", counts; "yes" does not.
        return value.equalsIgnoreCase ("true") || value == "1";
    }

    // CI wins: with CI=true, MUROK_UPDATE_SNAPSHOTS=1 is ignored and references are only compared.
    bool updateRequested() { return environment ("MUROK_UPDATE_SNAPSHOTS") == "1" && ! runningInCi(); }

    juce::String pngName (const juce::String& name, const char* suffix = "")
    {
        // The suffix goes after the cleaned name, so "Knob" with "-diff" becomes "Knob-diff.png".
        return juce::File::createLegalFileName (name) + suffix + ".png";
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        // Succeeds when the folder already exists, so only a folder that cannot be made stops the
        // write.
        if (! file.getParentDirectory().createDirectory())
            return false;

        // Written beside the target and moved over it, so an interrupted run leaves no half file.
        juce::TemporaryFile temp (file);
        {
            // The stream lives in its own block, so it is closed before the temporary file is
            // moved over the target.
            juce::FileOutputStream out (temp.getFile());

            if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
                return false;

            out.flush();

            if (out.getStatus().failed())
                return false;
        }
        // On any earlier return, the temporary file is left unmoved and the target keeps its old
        // contents.
        return temp.overwriteTargetFileWithTemporary();
    }

    // Premultiplied, as the renderer keeps them: colours under a low alpha carry no weight.
    juce::PixelARGB premultiplied (const juce::Image& image, int x, int y)
    {
        // getPixelAt gives an unpremultiplied colour, and getPixelARGB premultiplies it: red 255
        // at alpha 16 becomes red 16, so its hue counts for little.
        return image.getPixelAt (x, y).getPixelARGB();
    }

    int largestChannelDifference (juce::PixelARGB a, juce::PixelARGB b)
    {
        // The worst of the four channels: (255,10,20,30) against (255,13,20,29) gives 3.
        return juce::jmax (
            std::abs ((int) a.getAlpha() - (int) b.getAlpha()), std::abs ((int) a.getRed() - (int) b.getRed()),
            std::abs ((int) a.getGreen() - (int) b.getGreen()), std::abs ((int) a.getBlue() - (int) b.getBlue()));
    }
} // namespace

juce::Image paintImage (int width, int height, float scale, const std::function<void (juce::Graphics&)>& paint,
                        juce::Colour background)
{
    auto image = blankImage (width, height, scale, background);
    {
        juce::Graphics g (image);
        // The scale is applied to the context, so the routine draws in unscaled units; the block
        // ends the Graphics before the image is returned.
        g.addTransform (juce::AffineTransform::scale (scale));
        paint (g);
    }
    return image;
}

juce::Image paintComponent (juce::Component& c, int width, int height, float scale, juce::Colour background)
{
    // Only the size changes; the component keeps its position.
    c.setSize (width, height);
    return paintComponent (c, scale, background);
}

juce::Image paintComponent (juce::Component& c, float scale, juce::Colour background)
{
    // As the component's parent would paint it: its own alpha applies.
    return paintImage (
        c.getWidth(), c.getHeight(), scale, [&c] (juce::Graphics& g) { c.paintEntireComponent (g, false); },
        background);
}

juce::Colour pixelAt (const juce::Image& image, int x, int y)
{
    // An invalid image or a point outside it gives transparent black, so a caller can sample past
    // an edge without a check.
    if (! image.isValid() || ! image.getBounds().contains (x, y))
        return juce::Colours::transparentBlack;

    return image.getPixelAt (x, y);
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Compares unpremultiplied colours exactly, with no tolerance.
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

juce::File referenceFolder() { return juce::File (MUROK_SNAPSHOT_REFERENCE_DIR); }
juce::File artifactFolder() { return juce::File (MUROK_SNAPSHOT_ARTIFACT_DIR); }

juce::File keepArtifact (const juce::Image& image, const juce::String& name)
{
    const auto file = artifactFolder().getChildFile (pngName (name));

    if (! writePng (image, file))
        ADD_FAILURE() << "could not write " << file.getFullPathName();

    return file;
}

testing::AssertionResult matchesReference (const juce::Image& image, const juce::String& name,
                                           SnapshotTolerance tolerance)
{
    if (! image.isValid())
        return testing::AssertionFailure() << "snapshot " << name << " is an empty image";

    const auto referenceFile = referenceFolder().getChildFile (pngName (name));

    // With no reference and no update asked for, the painted image is still kept, so it can be
    // looked at before it is accepted.
    if (! updateRequested() && ! referenceFile.existsAsFile())
    {
        const auto painted = keepArtifact (image, name);
        return testing::AssertionFailure()
               << "no reference " << referenceFile.getFullPathName() << "; the painted image is "
               << painted.getFullPathName() << ". Look at it, then write it with MUROK_UPDATE_SNAPSHOTS=1"
               << (runningInCi() ? " (never under CI=true)." : ".");
    }

    if (updateRequested())
    {
        // In update mode the test passes; RecordProperty puts the note into gtest's report next to
        // the console line.
        keepArtifact (image, name);

        if (! writePng (image, referenceFile))
            return testing::AssertionFailure() << "could not write reference " << referenceFile.getFullPathName();

        const auto note = "wrote reference " + referenceFile.getFullPathName();
        std::cout << "[ SNAPSHOT ] " << note << std::endl;
        testing::Test::RecordProperty ("snapshot_" + name.toStdString(), note.toStdString());
        return testing::AssertionSuccess() << note;
    }

    // Converted to ARGB on load; matchesImage redraws it onto a cleared ARGB image as well.
    const auto reference = juce::ImageFileFormat::loadFrom (referenceFile).convertedToFormat (juce::Image::ARGB);

    if (! reference.isValid())
        return testing::AssertionFailure() << "could not read reference " << referenceFile.getFullPathName();

    auto result = matchesImage (image, reference, name, tolerance);

    // The rerun hint is added only to a failure from the comparison, not to a failure to read the
    // reference.
    if (! result)
        result << " If the change is intended, rerun with MUROK_UPDATE_SNAPSHOTS=1.";

    return result;
}

testing::AssertionResult matchesImage (const juce::Image& image, const juce::Image& expected, const juce::String& name,
                                       SnapshotTolerance tolerance, const juce::Image& mask)
{
    if (! image.isValid() || ! expected.isValid())
        return testing::AssertionFailure() << "snapshot " << name << ": an image is empty";

    // Kept before the size check, so a snapshot of the wrong size can still be inspected.
    keepArtifact (image, name);
    // Drawn onto a cleared picture: JUCE's own conversion of an RGB picture blends over bytes it
    // never set (a weight of zero, but memcheck reports them).
    juce::Image reference (juce::Image::ARGB, expected.getWidth(), expected.getHeight(), true);
    juce::Graphics (reference).drawImageAt (expected, 0, 0);

    if (reference.getBounds() != image.getBounds())
        return testing::AssertionFailure()
               << "snapshot " << name << " is " << image.getWidth() << " x " << image.getHeight()
               << " px, the expected image " << reference.getWidth() << " x " << reference.getHeight() << " px (see "
               << artifactFolder().getFullPathName() << ")";

    // An invalid mask compares every pixel; only mask pixels with nonzero alpha are skipped, and
    // only inside the mask's bounds.
    const auto masked = [&mask] (int x, int y) {
        return mask.isValid() && mask.getBounds().contains (x, y) && mask.getPixelAt (x, y).getAlpha() != 0;
    };

    juce::Image diff (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
    int differing = 0, worst = 0;
    juce::Point<int> firstDifference;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto actual = image.getPixelAt (x, y);
            // A masked pixel scores 0, so it can never count as differing.
            const int difference =
                masked (x, y) ? 0
                              : largestChannelDifference (premultiplied (image, x, y), premultiplied (reference, x, y));

            if (difference > tolerance.perChannel)
            {
                // The scan goes row by row, so the first difference is the top-most one, and the
                // left-most within that row.
                if (differing++ == 0)
                    firstDifference = { x, y };

                worst = juce::jmax (worst, difference);
                diff.setPixelAt (x, y, juce::Colours::red);
            }
            else
            {
                // A passing pixel is white, moved toward its own opaque colour by a quarter of its
                // alpha: an opaque pixel goes 25 % toward its colour, and a transparent one stays
                // white.
                diff.setPixelAt (
                    x, y,
                    juce::Colours::white.interpolatedWith (actual.withAlpha (1.0f), 0.25f * actual.getFloatAlpha()));
            }
        }
    }

    // With the default tolerance, one pixel off by 3 in any channel fails the match, and a pixel
    // off by 2 passes.
    if (differing <= tolerance.allowedPixels)
        return testing::AssertionSuccess();

    // The expected file is the redrawn ARGB copy that was compared; failures to write it or the
    // diff are not reported here.
    writePng (reference, artifactFolder().getChildFile (pngName (name, "-expected")));
    const auto diffFile = artifactFolder().getChildFile (pngName (name, "-diff"));
    writePng (diff, diffFile);

    return testing::AssertionFailure() << "snapshot " << name << ": " << differing << " pixels differ by more than "
                                       << tolerance.perChannel << " (allowed " << tolerance.allowedPixels
                                       << "), the largest by " << worst << ", the first at (" << firstDifference.x
                                       << ", " << firstDifference.y << "); see " << diffFile.getFullPathName() << ".";
}
} // namespace murok::test
