// Two instances of the built VST3 in one host process, each with its editor open in a real window,
// as a DAW shows them. The host lends the plug-in its run loop, and both editors share it: closing
// one editor must leave the other's messages, timers and repaints running.
//
// The editors' pixels live in the plug-in's own X child windows, so they are read back from the X
// server; every wait polls for its condition, with room for a loaded machine.

#include "EditorScreenshots.h"
#include "PluginHost.h"
#include "support/MessageLoopWaits.h"

#include <gtest/gtest.h>

namespace
{
struct OpenEditor
{
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

OpenEditor openInWindow (juce::Point<int> topLeft)
{
    auto loaded = murok::host::loadPlugin (murok::host::defaultBundle());
    EXPECT_NE (loaded.instance, nullptr) << loaded.error;
    OpenEditor open { std::move (loaded.instance), {} };

    if (open.plugin != nullptr)
        open.editor.reset (open.plugin->createEditorIfNeeded());

    if (open.editor != nullptr)
    {
        open.editor->setTopLeftPosition (topLeft);
        open.editor->addToDesktop (0);
        open.editor->setVisible (true);
    }

    return open;
}

// Mean brightness of a window as the X server shows it, 0 to 1; -1 when it cannot be grabbed.
float brightnessOf (juce::Component& window)
{
    juce::String error;
    const auto dump =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("murok-editor", ".xwd");
    const auto image = murok::host::grabWindow (window, dump, error);
    if (! image.isValid())
    {
        ADD_FAILURE() << error;
        return -1.0f;
    }

    double sum = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            sum += image.getPixelAt (x, y).getPerceivedBrightness();

    return (float) (sum / (image.getWidth() * image.getHeight()));
}

// Pumps the host's message loop until the window's brightness meets the condition or the time is up.
template <typename Condition>
float waitForBrightness (juce::Component& window, Condition&& holds, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    auto brightness = brightnessOf (window);

    while (! holds (brightness) && brightness >= 0.0f && juce::Time::getMillisecondCounter() < end)
    {
        murok::test::pumpMessages (200); // between grabs, each of which asks the X server for the window
        brightness = brightnessOf (window);
    }

    return brightness;
}

TEST (TwoHostedEditors, ClosingOneLeavesTheOtherFollowingItsParameters)
{
    auto first = openInWindow ({ 0, 0 });
    ASSERT_NE (first.editor, nullptr);
    auto second = openInWindow ({ 0, first.editor->getBottom() + 20 });
    ASSERT_NE (second.editor, nullptr);
    ASSERT_NE (second.editor->getPeer(), nullptr) << "no display";

    // Both editors painted, not yet a black window.
    const auto painted = waitForBrightness (
        *second.editor, [] (float b) { return b > 0.1f; }, 30000);
    ASSERT_GT (painted, 0.1f);
    ASSERT_GT (waitForBrightness (
                   *first.editor, [] (float b) { return b > 0.1f; }, 30000),
               0.1f);

    first.editor.reset();
    // The close drops the first editor's run-loop handlers at once; what it posted to the host's loop
    // is delivered before the second editor is checked: it must go on following after the close.
    ASSERT_TRUE (murok::test::pumpPostedMessages());
    const auto before = waitForBrightness (
        *second.editor, [] (float b) { return b > 0.1f; }, 30000);
    ASSERT_GT (before, 0.1f);

    // Bypass lays a black overlay at 80 % over the second editor.
    ASSERT_TRUE (murok::host::setParameterNormalised (*second.plugin, "bypassOn", 1.0f));
    const auto bypassed = waitForBrightness (
        *second.editor, [before] (float b) { return b < before * 0.5f; }, 30000);
    EXPECT_LT (bypassed, before * 0.5f) << "the second editor stopped following its parameters when the first closed";

    second.editor.reset();
    ASSERT_TRUE (murok::test::pumpPostedMessages()); // before the instances go
}
} // namespace
