// The editor a host sees, in a real window with the pointer still: once the meters have gone dark
// and every fade has ended, no timer of the editor runs that could ask anything of the window
// system or paint; a new block of audio wakes the meters, the pointer's own events bring back the
// hover looks and the tooltip, and a move of the window has the size looked at again.

#include "editor/window/MuROKAudioProcessorEditor.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "support/AaxWrapperStandIn.h"
#include "support/ComponentSnapshots.h"
#include "uikit/controls/VrkUiTicker.h"
#include "uikit/rescale/Editor.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;

void sendMouse (AaxWrapperStandIn& host, juce::Point<int> at)
{
    static juce::int64 time = juce::Time::currentTimeMillis();
    time += 30;
    juce::Desktop::setMousePosition (host.localPointToGlobal (at));
    host.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), {},
                                      juce::MouseInputSource::defaultPressure,
                                      juce::MouseInputSource::defaultOrientation, time);
}

// A block of audio as the audio thread publishes it.
void publish (MuROKAudioProcessor& processor, float levelDb, float reductionDb)
{
    processor.outputPeakDb[0] = processor.outputPeakDb[1] = levelDb;
    processor.gainReductionDb[6] = processor.gainReductionDb[7] = reductionDb;
    ++processor.meterUpdateCount;
}

class EditorAtRest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The pointer rests outside the window.
        juce::Desktop::setMousePosition ({ 1200, 1000 });
        auto editor = std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor());
        wrapper = dynamic_cast<vrkRescale::Editor*> (editor.get());
        ASSERT_NE (wrapper, nullptr);
        product = dynamic_cast<MuROKAudioProcessorEditor*> (&wrapper->getWrappedEditor());
        ASSERT_NE (product, nullptr);
        host = std::make_unique<AaxWrapperStandIn> (std::move (editor), AaxWrapperStandIn::SizePolicy::follow);
        host->openWindow ({ 20, 20 });
        ASSERT_TRUE (pumpUntil ([this] { return wrapper->getSurface().isShowing(); }));
    }

    void TearDown() override { host.reset(); }

    bool atRest() const
    {
        return ! VrkUiTicker::getInstance().isRunning() && ! product->updatePoller.isTimerRunning()
               && ! wrapper->getSurface().isFollowing() && ! wrapper->isFollowing() && product->ledBar.isResting()
               && product->grBar.isResting();
    }

    MuROKAudioProcessor processor;
    std::unique_ptr<AaxWrapperStandIn> host;
    vrkRescale::Editor* wrapper = nullptr;
    MuROKAudioProcessorEditor* product = nullptr;
};

TEST_F (EditorAtRest, NoTimerRunsOnceTheMetersAreDarkAndThePointerIsStill)
{
    EXPECT_TRUE (pumpUntil ([this] { return atRest(); }, 8000))
        << "ticker " << VrkUiTicker::getInstance().isRunning() << ", poller " << product->updatePoller.isTimerRunning()
        << ", surface " << wrapper->getSurface().isFollowing() << ", wrapper " << wrapper->isFollowing() << ", meters "
        << product->ledBar.isResting() << product->grBar.isResting();
    EXPECT_EQ (wrapper->getTooltipWindow(), nullptr) << "JUCE's tooltip window asks where the pointer is";
    EXPECT_EQ (wrapper->getSurface().getCurrentPercent(), 100) << "the size was confirmed before resting";

    // Blocks of silence keep the meters resting.
    for (int i = 0; i < 10; ++i)
    {
        publish (processor, -100.0f, 0.0f);
        pumpMessages (20);
    }
    EXPECT_TRUE (atRest());
}

TEST_F (EditorAtRest, ABlockOfAudioWakesTheMetersAndTheyRestAgainOnceItStops)
{
    ASSERT_TRUE (pumpUntil ([this] { return atRest(); }, 8000));

    EXPECT_TRUE (pumpUntil ([this] {
        publish (processor, -3.0f, -12.0f);
        return product->ledBar.getLedBrightness (0, 12) > 0.9f && product->grBar.getLedBrightness (1, 9) > 0.9f;
    })) << "the meters follow the audio again";
    EXPECT_FALSE (product->ledBar.isResting());

    // The audio stops: six ticks later the meters fall back, fade out and rest.
    EXPECT_TRUE (pumpUntil ([this] { return atRest(); }, 8000));
    EXPECT_EQ (product->ledBar.getShownDb (0), -100.0f);
    EXPECT_EQ (product->grBar.getShownDb (1), 0.0f);
}

TEST_F (EditorAtRest, ThePointersOwnEventsBringBackHoverAndTheTooltip)
{
    ASSERT_TRUE (pumpUntil ([this] { return atRest(); }, 8000));

    auto& toggle = product->warmButton;
    const auto toggleCentre = host->getLocalPoint (&toggle, toggle.getLocalBounds().getCentre());
    sendMouse (*host, toggleCentre);
    EXPECT_TRUE (pumpUntil ([&] { return ! toggle.isAnimating() && toggle.getCurrentFill() == juce::Colours::white; }))
        << "pointed at, the toggle eases to its hover colours";
    EXPECT_NE (wrapper->getTooltipWindow(), nullptr);

    auto& corner = wrapper->getSurface().getResizeButton();
    sendMouse (*host, host->getLocalPoint (&corner, corner.getLocalBounds().getCentre()));
    EXPECT_TRUE (pumpUntil ([&] { return ! toggle.isAnimating() && toggle.getCurrentFill() != juce::Colours::white; }))
        << "left, it eases back";

    // JUCE shows tooltips only while one of the process's windows is active.
    host->getPeer()->grabFocus();
    ASSERT_TRUE (pumpUntil ([] { return juce::Process::isForegroundProcess(); }));
    sendMouse (*host, host->getLocalPoint (&corner, corner.getLocalBounds().getCentre() + juce::Point<int> (2, 1)));
    ASSERT_TRUE (pumpUntil (
        [&] { return wrapper->getTooltipWindow() != nullptr && wrapper->getTooltipWindow()->isVisible(); }, 4000));
    EXPECT_EQ (wrapper->getTooltipWindow()->getTipFor (corner), "Interface size");

    // The pointer leaves the window and keeps still: everything comes to rest again.
    sendMouse (*host, { -50, -50 });
    EXPECT_TRUE (pumpUntil ([this] { return atRest() && wrapper->getTooltipWindow() == nullptr; }, 8000));
}

TEST_F (EditorAtRest, AMoveOfTheWindowHasTheSizeLookedAtAgain)
{
    ASSERT_TRUE (pumpUntil ([this] { return atRest(); }, 8000));

    // The window may have reached a screen too small for its size: the Surface looks until still again.
    host->setTopLeftPosition (host->getX() + 40, host->getY() + 30);
    EXPECT_TRUE (wrapper->getSurface().isFollowing());
    EXPECT_TRUE (pumpUntil ([this] { return atRest(); }, 8000));
    EXPECT_EQ (wrapper->getSurface().getCurrentPercent(), 100);
}
} // namespace
