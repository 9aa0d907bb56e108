// The rescale wrapper in a host window on a real (Xvfb, 1280 x 1024) display, inside the test
// stand-in for the AAX wrapper: sizes confirmed by the host window, the size menu driven by real
// clicks, hosts that refuse a size, a screen too small for the stored size, and the AAX
// automation click on a tagged control.

#include "support/AaxWrapperStandIn.h"
#include "support/AutomationEditorFixture.h"
#include "support/ComponentSnapshots.h"
#include "support/WrappedEditorFixture.h"
#include "uikit/rescale/InterfaceSizes.h"
#include "uikit/rescale/SizeSettings.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;
using SizePolicy = AaxWrapperStandIn::SizePolicy;

// Settings name passed to every vrkRescale call here; SetUp and TearDown delete its file, so each
// test starts with no stored size and leaves none behind.
const juce::String settingsName = "Rescale-muROK";

// Gives a void var while no settings file exists, otherwise what readStoredPercent returns, so the
// tests use isInt() to tell "nothing saved" from a saved percent.
juce::var storedPercentInFile()
{
    const auto file = vrkRescale::getSettingsFile (settingsName);

    if (! file.existsAsFile())
        return {};

    return vrkRescale::readStoredPercent (settingsName);
}

void sendMouse (AaxWrapperStandIn& host, juce::Point<int> at, juce::ModifierKeys mods)
{
    // One counter shared by every call in every test and moved 30 ms forward per event, so event
    // times always increase however fast the events are sent.
    static juce::int64 time = juce::Time::currentTimeMillis();
    time += 30;
    // Goes to the host window's peer, so the event takes JUCE's whole dispatch (hit-testing, modal
    // state, listeners); at is in host-window coordinates.
    host.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), mods,
                                      juce::MouseInputSource::defaultPressure,
                                      juce::MouseInputSource::defaultOrientation, time);
}

void click (AaxWrapperStandIn& host, juce::Component& target, juce::ModifierKeys held = {})
{
    const auto at = host.getLocalPoint (&target, target.getLocalBounds().getCentre());
    // Move, press, then release, all with the same held modifiers; only the press adds the left
    // button.
    sendMouse (host, at, held);
    sendMouse (host, at, held.withFlags (juce::ModifierKeys::leftButtonModifier));
    // Posted messages run between press and release, so whatever the press posts happens before
    // the release arrives; a failed ASSERT here returns from click only, and the calling test goes
    // on with the failure recorded.
    ASSERT_TRUE (pumpPostedMessages());
    sendMouse (host, at, held);
}

class RescaleWindow : public testing::Test
{
protected:
    // No stored size, so the editor opens at 100 % in the tests below.
    void SetUp() override { vrkRescale::getSettingsFile (settingsName).deleteFile(); }

    void TearDown() override
    {
        // The host and the editor it owns go first, so anything written while they close is
        // deleted along with the file.
        host.reset();
        vrkRescale::getSettingsFile (settingsName).deleteFile();
    }

    // Builds the rescale wrapper around processor, gives it to a new host window with the given
    // size policy, opens the window and waits until the surface shows; the returned reference
    // stays valid while host owns the editor.
    vrkRescale::Editor& open (SizePolicy policy)
    {
        auto editor = makeRescaleWrapper (processor);
        // Taken before the move, because editor is empty once the host holds it.
        auto& wrapper = *editor;
        host = std::make_unique<AaxWrapperStandIn> (std::move (editor), policy);
        host->openWindow();
        EXPECT_TRUE (pumpUntil ([&] { return wrapper.getSurface().isShowing(); }));
        return wrapper;
    }

    static bool waitForSize (vrkRescale::Editor& wrapper, int percent)
    {
        auto& surface = wrapper.getSurface();
        // Settled means percent is current and no request is pending (0); the current percent
        // alone can match while another request still waits on the host.
        return pumpUntil ([&] { return surface.getCurrentPercent() == percent && surface.getPendingPercent() == 0; });
    }

    MuROKAudioProcessor processor;
    std::unique_ptr<AaxWrapperStandIn> host;
};

TEST_F (RescaleWindow, AChosenSizeIsSavedOnceTheHostWindowShowsIt)
{
    auto& wrapper = open (SizePolicy::follow);
    auto& surface = wrapper.getSurface();
    ASSERT_TRUE (waitForSize (wrapper, 100));
    EXPECT_FALSE (storedPercentInFile().isInt()); // opening at the stored size writes nothing

    click (*host, surface.getResizeButton());
    ASSERT_TRUE (pumpUntil ([&] { return surface.getMenuState() == vrkRescale::Surface::menuIsOpen; }));

    // 200 % (1600 x 960) does not fit on this screen.
    auto& rows = surface.getMenu()->getRows();
    // Only three rows, for the reason given above; while the editor sits at 100 %, the current
    // mark is on rows[1].
    ASSERT_EQ (rows.size(), 3u);
    EXPECT_EQ (rows[2]->getButtonText(), "150%");
    EXPECT_TRUE (rows[1]->getCurrent());
    EXPECT_TRUE (matchesReference (paintComponent (wrapper), "RescaleWrapper-MenuOnScreen"));

    click (*host, *rows[2]);
    // Straight after the click the choice is only pending, and the menu is already fading out.
    EXPECT_EQ (surface.getPendingPercent(), 150);
    EXPECT_EQ (surface.getMenuState(), vrkRescale::Surface::menuClosing);

    ASSERT_TRUE (waitForSize (wrapper, 150));
    EXPECT_EQ (storedPercentInFile(), juce::var (150));
    // 150 % of the 800 x 480 editor: 800 x 1.5 = 1200 and 480 x 1.5 = 720.
    EXPECT_EQ (host->getBounds().getWidth(), 1200);
    EXPECT_EQ (host->getBounds().getHeight(), 720);
    EXPECT_TRUE (pumpUntil ([&] { return surface.getMenuBox() == nullptr; }));
    EXPECT_FALSE (juce::Component::getCurrentlyModalComponent() != nullptr);
}

TEST_F (RescaleWindow, ClickOutsideTheMenuClosesItWithoutChoosing)
{
    auto& wrapper = open (SizePolicy::follow);
    auto& surface = wrapper.getSurface();
    ASSERT_TRUE (waitForSize (wrapper, 100));

    click (*host, surface.getResizeButton());
    ASSERT_TRUE (pumpUntil ([&] { return surface.getMenuState() == vrkRescale::Surface::menuIsOpen; }));

    // A press and release at (100, 100) in the host window, away from the menu, starting with a
    // move that holds no button.
    sendMouse (*host, { 100, 100 }, {});
    sendMouse (*host, { 100, 100 }, juce::ModifierKeys::leftButtonModifier);
    sendMouse (*host, { 100, 100 }, {});
    EXPECT_TRUE (pumpUntil ([&] { return surface.getMenuState() == vrkRescale::Surface::menuClosed; }));

    // The corner button opens it again, and its release after a press elsewhere clicks nothing.
    click (*host, surface.getResizeButton());
    EXPECT_TRUE (pumpUntil ([&] { return surface.getMenuState() == vrkRescale::Surface::menuIsOpen; }));
    click (*host, surface.getResizeButton());
    EXPECT_TRUE (pumpUntil ([&] { return surface.getMenuState() == vrkRescale::Surface::menuClosed; }));
    EXPECT_EQ (wrapper.getWidth(), 800);
    EXPECT_FALSE (storedPercentInFile().isInt());
}

TEST_F (RescaleWindow, EscapeFadesTheMenuOutWithoutSaving)
{
    auto& wrapper = open (SizePolicy::follow);
    auto& surface = wrapper.getSurface();
    ASSERT_TRUE (waitForSize (wrapper, 100));

    click (*host, surface.getResizeButton());
    ASSERT_TRUE (pumpUntil ([&] { return surface.getMenuState() == vrkRescale::Surface::menuIsOpen; }));
    auto* box = surface.getMenuBox();
    // The open menu box holds the keyboard focus, so the Escape sent to the peer reaches it.
    EXPECT_TRUE (box->hasKeyboardFocus (true));

    host->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    // The state changes within handleKeyPress, with no messages pumped, and the corner button
    // already reports the menu as closed.
    EXPECT_EQ (surface.getMenuState(), vrkRescale::Surface::menuClosing);
    EXPECT_FALSE (surface.getResizeButton().isMenuOpen());

    // Still there while it fades, but no longer modal once the posted close has run.
    ASSERT_TRUE (pumpUntil ([&] { return ! box->isCurrentlyModal (false); }));
    EXPECT_EQ (surface.getMenuBox(), box);

    EXPECT_TRUE (pumpUntil ([&] { return surface.getMenuBox() == nullptr; }));
    EXPECT_EQ (surface.getMenuState(), vrkRescale::Surface::menuClosed);
    EXPECT_EQ (wrapper.getWidth(), 800);
    EXPECT_FALSE (storedPercentInFile().isInt());
}

TEST_F (RescaleWindow, CornerButtonTogglesTheMenuAndReopensAFadingOneInPlace)
{
    auto& wrapper = open (SizePolicy::follow);
    auto& surface = wrapper.getSurface();
    auto& button = surface.getResizeButton();
    ASSERT_TRUE (waitForSize (wrapper, 100));

    button.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return surface.getMenuState() == vrkRescale::Surface::menuOpening; }));
    auto* box = surface.getMenuBox();

    button.triggerClick();
    // A second click during the fade-in turns it into a fade-out without waiting for the menu to
    // open fully.
    ASSERT_TRUE (pumpUntil ([&] { return surface.getMenuState() == vrkRescale::Surface::menuClosing; }));

    // Clicked again while it fades out: the same box fades back in.
    button.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return surface.getMenuState() == vrkRescale::Surface::menuOpening; }));
    EXPECT_EQ (surface.getMenuBox(), box);
    EXPECT_TRUE (pumpUntil ([&] { return surface.getMenuState() == vrkRescale::Surface::menuIsOpen; }));
    EXPECT_TRUE (box->isCurrentlyModal (false));
    EXPECT_EQ (box->getAlpha(), 1.0f);
}

TEST_F (RescaleWindow, TheCornerButtonShowsItsTooltipWhenTheMouseRestsOnIt)
{
    auto& wrapper = open (SizePolicy::follow);
    auto& button = wrapper.getSurface().getResizeButton();
    ASSERT_TRUE (waitForSize (wrapper, 100));

    // Looks only among the wrapper's direct children for a visible TooltipWindow, so the tip must
    // live inside the editor.
    auto shownTooltip = [&]() -> juce::TooltipWindow* {
        for (auto* child : wrapper.getChildren())
            if (auto* tip = dynamic_cast<juce::TooltipWindow*> (child); tip != nullptr && tip->isVisible())
                return tip;

        return nullptr;
    };

    // JUCE shows tooltips only while one of the process's windows is active.
    host->getPeer()->grabFocus();
    ASSERT_TRUE (pumpUntil ([&] { return juce::Process::isForegroundProcess(); }));

    EXPECT_EQ (shownTooltip(), nullptr);
    // A move with no button held, a few pixels off the button's centre, so the mouse comes to rest
    // over the button.
    sendMouse (*host, host->getLocalPoint (&button, button.getLocalBounds().getCentre() + juce::Point<int> (3, 2)), {});

    ASSERT_TRUE (pumpUntil ([&] { return shownTooltip() != nullptr; }));
    auto* tip = shownTooltip();
    EXPECT_EQ (tip->getTipFor (button), "Interface size");
    EXPECT_TRUE (wrapper.getLocalBounds().contains (tip->getBounds()));
    EXPECT_EQ (wrapper.getChildren().getLast(), tip); // above the editor
}

TEST_F (RescaleWindow, AHostThatRefusesTheSizeLeavesTheSettingsUntouched)
{
    // A stored 100 makes the file exist, so the last check shows that it kept 100, not merely that
    // no file exists.
    vrkRescale::writeStoredPercent (settingsName, 100);
    auto& wrapper = open (SizePolicy::follow);
    auto& surface = wrapper.getSurface();
    ASSERT_TRUE (waitForSize (wrapper, 100));

    // Switched only after opening, so the first 100 % size was accepted and confirmed.
    host->setSizePolicy (SizePolicy::refuse);
    click (*host, surface.getResizeButton());
    ASSERT_TRUE (pumpUntil ([&] { return surface.getMenuState() == vrkRescale::Surface::menuIsOpen; }));
    click (*host, *surface.getMenu()->getRows()[2]);
    EXPECT_EQ (surface.getPendingPercent(), 150);

    // Given up after 1.5 s; the last confirmed size is asked for once more.
    ASSERT_TRUE (pumpUntil ([&] { return surface.getPendingPercent() == 0; }));
    EXPECT_EQ (surface.getCurrentPercent(), 100);
    EXPECT_EQ (wrapper.getWidth(), 800);
    EXPECT_EQ (wrapper.getHeight(), 480);
    EXPECT_EQ (storedPercentInFile(), juce::var (100));
}

TEST_F (RescaleWindow, AMenuChoiceTheHostTakesBackWithinItsFadeIsNeverSaved)
{
    vrkRescale::writeStoredPercent (settingsName, 100);
    auto& wrapper = open (SizePolicy::follow);
    auto& surface = wrapper.getSurface();
    ASSERT_TRUE (waitForSize (wrapper, 100));

    click (*host, surface.getResizeButton());
    ASSERT_TRUE (pumpUntil ([&] { return surface.getMenuState() == vrkRescale::Surface::menuIsOpen; }));
    click (*host, *surface.getMenu()->getRows()[2]);
    // The host window already has the width of 150 %, while the surface still waits for the size
    // to settle.
    ASSERT_EQ (host->getWidth(), 1200);

    // The window shows 150 % while the menu fades out (its ticks come every 16 ms; the first one that
    // dims the menu sees the size too), then the host takes the size back.
    ASSERT_TRUE (pumpUntil ([&] {
        auto* menu = surface.getMenuBox();
        return menu == nullptr || menu->getAlpha() < 1.0f;
    }));
    // From here the host refuses requests, and it is set back to 800 x 480, the size of 100 %.
    host->setSizePolicy (SizePolicy::refuse);
    host->setSize (800, 480);

    ASSERT_TRUE (pumpUntil ([&] { return surface.getPendingPercent() == 0; }));
    EXPECT_EQ (surface.getCurrentPercent(), 100);
    EXPECT_EQ (wrapper.getWidth(), 800);
    // Stays 100: the 150 % the window showed during the fade was taken back before it could be
    // saved.
    EXPECT_EQ (storedPercentInFile(), juce::var (100));
}

TEST_F (RescaleWindow, AHostThatAltersTheSizeGetsTheLastConfirmedSizeBack)
{
    auto& wrapper = open (SizePolicy::follow);
    auto& surface = wrapper.getSurface();
    ASSERT_TRUE (waitForSize (wrapper, 100));

    host->setSizePolicy (SizePolicy::alter); // 700 x 400 whatever is asked
    surface.applyPercent (150, true);
    // The wrapper takes at once what the host gives: 700 wide, neither 800 nor 1200.
    EXPECT_EQ (wrapper.getWidth(), 700);

    ASSERT_TRUE (pumpUntil ([&] { return surface.getPendingPercent() == 0; }));
    EXPECT_EQ (surface.getCurrentPercent(), 100);
    // More than one request: after the altered answer, the surface asked once more for its last
    // confirmed size.
    EXPECT_GT (host->getSizeRequestCount(), 1);
    EXPECT_FALSE (storedPercentInFile().isInt());
}

TEST_F (RescaleWindow, AScreenTooSmallForTheStoredSizeShrinksTheEditorWithoutSaving)
{
    // 200 % means 1600 x 960, wider than the 1280-pixel screen.
    vrkRescale::writeStoredPercent (settingsName, 200);
    auto& wrapper = open (SizePolicy::follow);

    // Opened at 1600 x 960 before it could see the 1280 x 1024 screen.
    ASSERT_TRUE (waitForSize (wrapper, 150));
    EXPECT_EQ (wrapper.getWidth(), 1200);
    EXPECT_EQ (wrapper.getHeight(), 720);
    EXPECT_EQ (host->getWidth(), 1200);
    EXPECT_EQ (storedPercentInFile(), juce::var (200));

    // It stays there: 500 ms hold two of the surface's 200 ms idle ticks, which would move it.
    pumpMessages (500);
    EXPECT_EQ (wrapper.getSurface().getCurrentPercent(), 150);
}

TEST (AaxAutomationWindow, AutomationClickOnATaggedSliderGoesToTheHostNotTheSlider)
{
    auto processor = makeProcessorAs (juce::AudioProcessor::wrapperType_AAX);
    auto product = std::make_unique<AutomationEditorFixture> (*processor);
    auto& editor = *product;
    // The host owns the wrapper and the wrapper owns the product editor, so the editor reference
    // stays valid while host lives.
    AaxWrapperStandIn host (std::make_unique<vrkRescale::Editor> (*processor, std::move (product), "muROK",
                                                                  VrkUI::montserratMediumFont (18.0f)));
    host.openWindow();
    ASSERT_TRUE (pumpUntil ([&] { return editor.isShowing(); }));

    const auto ceilingIndex = parameterIndexOf (*processor, "clampCeilDb");
    const auto at = host.getLocalPoint (&editor.ceiling, editor.ceiling.getLocalBounds().getCentre());
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    const auto ctrlLeft = ctrl.withFlags (juce::ModifierKeys::leftButtonModifier);

    {
        // The keys from automationClickKeys are held as physical keys only inside this block; the
        // mouse events below carry just Ctrl in their modifiers.
        ScopedPhysicalKeys held (automationClickKeys());
        sendMouse (host, at, ctrl);
        sendMouse (host, at, ctrlLeft);
        sendMouse (host, at + juce::Point<int> (40, 0), ctrlLeft);
        sendMouse (host, at + juce::Point<int> (40, 0), ctrl);
    }

    const auto index = juce::String (ceilingIndex);
    // Each step reaches the host as a gesture on the ceiling's parameter index, e.g. "down 3, drag
    // 3, up 3" if that index were 3.
    EXPECT_EQ (host.getGestureLog().joinIntoString (", "), "down " + index + ", drag " + index + ", up " + index);
    // The drag left the slider at 0.25; the plain click below must move it off that value.
    EXPECT_EQ (editor.ceiling.getValue(), 0.25);

    // The same click without the Windows key reaches the slider, and the host hears nothing.
    host.clearGestureLog();
    click (host, editor.ceiling, ctrl);
    EXPECT_NE (editor.ceiling.getValue(), 0.25);
    EXPECT_TRUE (host.getGestureLog().isEmpty());
}
} // namespace
