// What a user sees against what the snapshot tests check: the host harness loads the built VST3
// as a DAW does, opens its editor in a real window on a private X display and grabs the window
// from the X server; the same editor, made by createEditor in this process and painted without a
// window, must give the same picture at 100 % and at 200 %.
//
// Both sides show the whole rescale wrapper (its interface-size button included) on a processor
// that has played no audio, so the meters rest at their floor in both. The harness parks the
// pointer outside its window, so no control shows a hover look. Nothing is masked.
//
// In a debug build the hosted plug-in also reports JUCE assertions: none may come from our own
// sources while JUCE's VST3 wrapper builds the editor on the host's thread and tears it down.

#include "engine/processor/MuROKAudioProcessor.h"
#include "support/ComponentSnapshots.h"
#include "support/EditorAtRest.h"
#include "uikit/rescale/Editor.h"
#include "uikit/rescale/SizeSettings.h"

#include <gtest/gtest.h>

#ifndef MUROK_HOST_TOOL
#error "MUROK_HOST_TOOL must name the built murok-host"
#endif
#ifndef MUROK_XVFB_RUNNER
#error "MUROK_XVFB_RUNNER must name support/run-under-xvfb.sh"
#endif

namespace
{
using namespace murok::test;

// Room for the 200 % window (1600 x 960) with the screen's edges and a taskbar's worth to spare.
constexpr const char* screen = "2200x1400x24";

struct HarnessRun
{
    bool finished = false;
    juce::uint32 exitCode = 0;
    juce::String output;
};

HarnessRun runHarnessScreenshots (const juce::File& home, const juce::File& outDir, const juce::String& sizes)
{
    // A HOME of its own: the harness installs the factory presets there as on a first start, and
    // writes the interface size it opens at.
    const juce::StringArray command { "env",
                                      "HOME=" + home.getFullPathName(),
                                      juce::String ("MUROK_XVFB_SCREEN=") + screen,
                                      MUROK_XVFB_RUNNER,
                                      MUROK_HOST_TOOL,
                                      "screenshot",
                                      "--sizes",
                                      sizes,
                                      "--settle",
                                      "1000",
                                      "--out-dir",
                                      outDir.getFullPathName() };
    HarnessRun run;
    juce::ChildProcess child;

    if (! child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return run;

    run.output = child.readAllProcessOutput();
    run.finished = child.waitForProcessToFinish (60000);
    run.exitCode = child.getExitCode();
    return run;
}

// The assertion lines that name one of our source files (JUCE's own are named juce_*.cpp).
juce::StringArray assertionsInOurCode (const juce::String& output)
{
    juce::StringArray ours;

    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.startsWith ("JUCE Assertion failure in ")
            && ! line.fromFirstOccurrenceOf ("failure in ", false, false).startsWith ("juce_"))
            ours.add (line);

    return ours;
}

// The editor as the host gets it from createEditor, at the given interface size, once every fade
// and first-tick animation has run out; painted over black, as JUCE's plug-in wrapper fills the
// window behind it.
juce::Image paintEditorInProcess (int percent)
{
    EXPECT_TRUE (vrkRescale::writeStoredPercent ("Rescale-muROK", percent));

    MuROKAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto& product = static_cast<vrkRescale::Editor&> (*editor).getWrappedEditor();
    EXPECT_TRUE (settleEditor (processor, static_cast<MuROKAudioProcessorEditor&> (product)));
    return paintComponent (*editor, 1.0f, juce::Colours::black);
}

class HarnessScreenshots : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (home.createDirectory());
        run = runHarnessScreenshots (home, outDir, "100,200");
    }

    void TearDown() override { work.deleteRecursively(); }

    juce::File work = juce::File::createTempFile ("murok-harness-screenshots");
    juce::File home = work.getChildFile ("home");
    juce::File outDir = work.getChildFile ("pictures");
    HarnessRun run;
};

TEST_F (HarnessScreenshots, MatchTheEditorPaintedInProcessAtEachSize)
{
    ASSERT_TRUE (run.finished) << run.output;
    ASSERT_EQ (run.exitCode, 0u) << run.output;
    EXPECT_EQ (assertionsInOurCode (run.output).joinIntoString ("\n"), "");

    struct Size
    {
        int percent, width, height;
    };

    for (const auto& size : { Size { 100, 800, 480 }, Size { 200, 1600, 960 } })
    {
        SCOPED_TRACE (size.percent);
        const auto picture = outDir.getChildFile ("editor-" + juce::String (size.percent) + ".png");
        const auto hosted = juce::ImageFileFormat::loadFrom (picture).convertedToFormat (juce::Image::ARGB);
        ASSERT_TRUE (hosted.isValid()) << picture.getFullPathName() << "\n" << run.output;
        EXPECT_EQ (hosted.getBounds(), juce::Rectangle<int> (size.width, size.height));

        const auto inProcess = paintEditorInProcess (size.percent);
        keepArtifact (inProcess, "InProcessEditor-" + juce::String (size.percent));

        // Same renderer, fonts and pictures on both sides; a little room for anti-aliasing.
        EXPECT_TRUE (matchesImage (hosted, inProcess, "HarnessScreenshot-" + juce::String (size.percent), { 2, 0 }));
    }
}
} // namespace
