// The side and info panels under JUCE's real mouse dispatch: reopening a panel while its fade-out
// still runs leaves it open, with its button and (for the info panel) its dismiss layer in step,
// and the top bar still answers clicks.

#include "engine/parameters/ParameterIds.h"
#include "support/EditorAtRest.h"
#include "support/EditorWindowFixture.h"

namespace
{
using namespace murok::test;

class EditorPanelsInAWindow : public EditorInAWindow
{
protected:
    void click (juce::Point<int> at)
    {
        // The X pointer goes there too, as a user's would: JUCE reads its live position to tell
        // whether the mouse is still over a button.
        juce::Desktop::setMousePosition (peer->localToGlobal (at));
        ASSERT_TRUE (pumpPostedMessages());

        for (const auto flags : { juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys::noModifiers })
        {
            // Real times: JUCE's own fake mouse moves (after a component appears) carry the clock's
            // time, and an event older than those reads as a long press.
            time = juce::jmax (time + 1, juce::Time::currentTimeMillis());
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(),
                                    juce::ModifierKeys (flags), juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, time);
            ASSERT_TRUE (pumpPostedMessages());
        }
    }

    // A panel's fade-out shows a picture of it in its place; true once that is part of the way faded.
    bool partlyFadedOut (juce::Component& panel)
    {
        if (! editor.panelAnimator.isAnimating (&panel))
            return false;

        for (auto* child : panel.getParentComponent()->getChildren())
            if (child != &panel && child->getBounds() == panel.getBounds() && child->getAlpha() > 0.0f
                && child->getAlpha() < 0.99f)
                return true;

        return false;
    }

    // Closes the panel and clicks its button again while the fade-out runs; false when, on a loaded
    // machine, the fade ended before the click landed.
    bool reopenDuringTheFadeOut (juce::Component& panel, juce::Button& toggle)
    {
        struct FadeAtClick : juce::Button::Listener
        {
            std::function<bool()> fading;
            bool wasFading = false;
            void buttonClicked (juce::Button*) override { wasFading = fading(); }
        } atClick;
        atClick.fading = [this, &panel] { return partlyFadedOut (panel); };

        const auto at = toggle.getBounds().getCentre();
        click (at);
        EXPECT_FALSE (panel.isVisible());

        if (! pumpUntil ([&] { return partlyFadedOut (panel) || ! editor.panelAnimator.isAnimating(); }))
            return false;

        toggle.addListener (&atClick);
        click (at);
        toggle.removeListener (&atClick);
        return atClick.wasFading;
    }

    bool bypassOn() const { return processor.apvts.getRawParameterValue (murok::ids::bypassOn)->load() > 0.5f; }

    juce::int64 time = juce::Time::currentTimeMillis();
};

TEST_F (EditorPanelsInAWindow, APanelReopenedDuringItsFadeOutStaysOpenAndTheBarStillAnswers)
{
    struct Case
    {
        const char* name;
        juce::Component& panel;
        juce::Button& toggle;
        bool closesOnAClickElsewhere;
    };

    const Case cases[] = { { "side panel", editor.sidePanel, editor.sidePanelButton, false },
                           { "info panel", editor.infoPanel, editor.infoToggleButton, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto toggle = c.toggle.getBounds().getCentre();
        const auto bypass = editor.bypassButton.getBounds().getCentre();

        click (toggle);
        ASSERT_TRUE (settleEditor (processor, editor));
        ASSERT_TRUE (c.panel.isVisible());

        bool interrupted = false;

        for (int attempt = 0; attempt < 5 && ! interrupted; ++attempt)
        {
            interrupted = reopenDuringTheFadeOut (c.panel, c.toggle);

            if (! interrupted)
            {
                ASSERT_TRUE (settleEditor (processor, editor));
                if (! c.panel.isVisible())
                    click (toggle);
                ASSERT_TRUE (settleEditor (processor, editor));
            }
        }

        ASSERT_TRUE (interrupted) << "no click landed during the fade-out";

        // Past the end of the fade-out that the reopening interrupted.
        ASSERT_TRUE (settleEditor (processor, editor));
        EXPECT_TRUE (c.panel.isVisible());
        EXPECT_GT (c.panel.getAlpha(), 0.99f);
        EXPECT_EQ (editor.sidePanelButton.getButtonText(), &c.panel == &editor.sidePanel ? "-" : "+");
        EXPECT_EQ (editor.infoDismissLayer.isVisible(), &c.panel == &editor.infoPanel);

        // Over the open info panel's dismiss layer, the first click only closes the panel.
        if (c.closesOnAClickElsewhere)
        {
            click (bypass);
            ASSERT_TRUE (settleEditor (processor, editor));
            EXPECT_FALSE (c.panel.isVisible());
            EXPECT_FALSE (editor.infoDismissLayer.isVisible());
            EXPECT_FALSE (bypassOn());
        }

        click (bypass);
        EXPECT_TRUE (pumpUntil ([this] { return bypassOn(); })) << "BYP does not answer";
        click (bypass);
        EXPECT_TRUE (pumpUntil ([this] { return ! bypassOn(); }));

        if (c.panel.isVisible())
            click (toggle);
        ASSERT_TRUE (settleEditor (processor, editor));
    }
}
} // namespace
