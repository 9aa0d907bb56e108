// The component test harness itself: painting headless, sampling pixels, and comparing with a
// reference PNG that catches a changed pixel and leaves a diff image behind.

#include "support/ComponentSnapshots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace
{
using namespace murok::test;

// A blue square with a red child in its lower right quarter.
struct Swatch final : juce::Component
{
    // Fills its whole area red; the parent decides where that area is, in resized below.
    struct Corner final : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::red); }
    };

    Swatch() { addAndMakeVisible (corner); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::blue); }
    void resized() override
    {
        // Worked example: a 20 x 10 swatch trims 10 from the left and 5 from the top, so the
        // corner is (10, 5, 10, 5); painted at scale 2 it covers pixel columns 20 to 39 and rows
        // 10 to 19, which is why pixel (19, 18) stays blue and (20, 18) is red.
        corner.setBounds (getLocalBounds().withTrimmedLeft (getWidth() / 2).withTrimmedTop (getHeight() / 2));
    }

    Corner corner;
};

// Sets an environment variable (or clears it, given no value) for the life of the object.
struct ScopedVariable
{
    // Reads the variable's current value before changing it, so the destructor can put it back; a
    // null value unsets the variable instead of setting it.
    ScopedVariable (const char* n, const char* value) : name (n)
    {
        if (const char* v = std::getenv (name))
            saved = v;
        if (value != nullptr)
            setenv (name, value, 1);
        else
            unsetenv (name);
    }
    // Restores the value seen at construction, or unsets the variable if it was absent then, so no
    // case leaks its setting into the next.
    ~ScopedVariable()
    {
        if (saved)
            setenv (name, saved->c_str(), 1);
        else
            unsetenv (name);
    }
    const char* name;
    // Empty when the variable did not exist at construction.
    std::optional<std::string> saved;
};

// Clears the variable for its lifetime and restores any earlier value afterwards.
struct WithoutVariable : ScopedVariable
{
    explicit WithoutVariable (const char* n) : ScopedVariable (n, nullptr) {}
};

TEST (SnapshotHarness, PaintsComponentsWithTheirChildrenAtAScale)
{
    Swatch swatch;
    // A 20 x 10 component at scale 2 yields a 40 x 20 image.
    const auto image = paintComponent (swatch, 20, 10, 2.0f);

    ASSERT_EQ (image.getWidth(), 40);
    ASSERT_EQ (image.getHeight(), 20);
    EXPECT_EQ (pixelAt (image, 1, 1), juce::Colours::blue);
    EXPECT_EQ (pixelAt (image, 38, 18), juce::Colours::red);
    EXPECT_EQ (pixelAt (image, 19, 18), juce::Colours::blue);
    EXPECT_EQ (pixelAt (image, 20, 18), juce::Colours::red);
    // Column 40 is one past the right edge; the assertion expects transparent black there rather
    // than a failure.
    EXPECT_EQ (pixelAt (image, 40, 0), juce::Colours::transparentBlack) << "outside the image";
}

TEST (SnapshotHarness, AppliesTheComponentsOwnAlpha)
{
    Swatch swatch;
    swatch.setAlpha (0.5f);
    // At alpha 0.5 over white, blue gives a red channel of about 255 * 0.5 = 127 while blue stays
    // near 255.
    const auto image = paintComponent (swatch, 10, 10, 1.0f, juce::Colours::white);

    const auto c = pixelAt (image, 1, 1);
    EXPECT_NEAR (c.getRed(), 127, 1);
    EXPECT_NEAR (c.getBlue(), 255, 1);
}

TEST (SnapshotHarness, MatchesItsReferenceAndCatchesAChangedPixel)
{
    Swatch swatch;
    auto image = paintComponent (swatch, 24, 16);
    EXPECT_TRUE (matchesReference (image, "SnapshotHarness"));
    // A passing comparison still leaves the painted image in the artefact folder.
    EXPECT_TRUE (artifactFolder().getChildFile ("SnapshotHarness.png").existsAsFile());

    // Never take the altered image as the new reference, even when references are being updated.
    const WithoutVariable noUpdate ("MUROK_UPDATE_SNAPSHOTS");
    image.setPixelAt (3, 3, juce::Colours::green);
    const auto diff = artifactFolder().getChildFile ("SnapshotHarness-diff.png");
    // Removing any earlier diff makes the next assertion prove that this failed comparison wrote
    // it.
    diff.deleteFile();

    EXPECT_FALSE (matchesReference (image, "SnapshotHarness"));
    ASSERT_TRUE (diff.existsAsFile());
    const auto diffImage = juce::ImageFileFormat::loadFrom (diff);
    // The diff marks the changed pixel red and leaves its unchanged neighbour some other colour.
    EXPECT_EQ (pixelAt (diffImage, 3, 3), juce::Colours::red);
    EXPECT_NE (pixelAt (diffImage, 4, 3), juce::Colours::red);

    // With this tolerance, the single changed pixel no longer fails the comparison.
    EXPECT_TRUE (matchesReference (image, "SnapshotHarness", { 2, 1 })) << "one pixel allowed";

    // Redraw the true reference in the artefact folder for whoever looks at it.
    keepArtifact (paintComponent (swatch), "SnapshotHarness");
}

TEST (SnapshotHarness, AMissingReferenceFailsUnlessAnUpdateOutsideCiWritesIt)
{
    struct Case
    {
        const char* ci;
        const char* update;
        bool writes;
    };
    // Only the last case, with CI unset and updating switched on with "1", writes a missing
    // reference; a CI run or the value "0" leaves it missing and fails.
    const Case cases[] {
        { nullptr, nullptr, false }, { "true", nullptr, false }, { "true", "1", false },
        { nullptr, "0", false },     { nullptr, "1", true },
    };

    Swatch swatch;
    const auto image = paintComponent (swatch, 24, 16);
    const juce::String name ("SnapshotHarnessMissing");
    const auto reference = referenceFolder().getChildFile (name + ".png");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("CI=") + (c.ci ? c.ci : "(unset)")
                      + " MUROK_UPDATE_SNAPSHOTS=" + (c.update ? c.update : "(unset)"));
        // Each case starts with no reference file.
        ASSERT_TRUE (reference.deleteFile());
        const ScopedVariable ci ("CI", c.ci);
        const ScopedVariable update ("MUROK_UPDATE_SNAPSHOTS", c.update);

        EXPECT_EQ ((bool) matchesReference (image, name), c.writes);
        EXPECT_EQ (reference.existsAsFile(), c.writes);
        // Whatever the outcome, the painted image is kept as an artefact.
        EXPECT_TRUE (artifactFolder().getChildFile (name + ".png").existsAsFile()) << "the painted image is kept";
    }

    reference.deleteFile();
}

TEST (SnapshotHarness, PumpsTheMessageLoopUntilAPostedCallRan)
{
    bool ran = false;
    // The call is only posted, so it cannot have run until the message loop is pumped.
    juce::MessageManager::callAsync ([&ran] { ran = true; });
    EXPECT_FALSE (ran);
    // pumpUntil is expected to return true once the predicate holds.
    EXPECT_TRUE (pumpUntil ([&ran] { return ran; }));
}
} // namespace
