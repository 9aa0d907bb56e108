// The rescale wrapper without a window: sizes from the settings file, the scaling of the product
// editor and its corner button, the size menu, and what the wrapper passes on to the editor.

#include "editor/MuROKAudioProcessorEditor.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "support/AaxWrapperStandIn.h"
#include "support/ComponentSnapshots.h"
#include "support/WrappedEditorFixture.h"
#include "uikit/rescale/InterfaceSizes.h"
#include "uikit/rescale/SizeSettings.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using namespace murok::test;

// The settings file for this name is Varnok/Rescale-muROK.settings under the user application data
// folder, as the first test checks.
const juce::String settingsName = "Rescale-muROK";

// The file is deleted first, so an empty optional leaves no stored size. A value is then written,
// and a failed write fails the calling test through ASSERT_TRUE.
void storePercent (std::optional<int> percent)
{
    vrkRescale::getSettingsFile (settingsName).deleteFile();

    if (percent.has_value())
    {
        ASSERT_TRUE (vrkRescale::writeStoredPercent (settingsName, *percent));
    }
}

// A Surface on its own, at a size of the caller's choosing: it asks for sizes but, unlike inside
// the wrapper, has none pending from the start, so its menu opens without a host window.
struct BareSurface
{
    // The bounds use integer arithmetic on 800 x 480: 150 gives 1200 x 720 and 75 gives 600 x 360.
    BareSurface (juce::AudioProcessor& processor, int percent = 100)
        : surface (std::make_unique<WrappedEditorFixture> (processor), "muROK", VrkUI::montserratMediumFont (18.0f),
                   [this] (int w, int h) {
                       // Every size the surface asks its host for is recorded in order, so a test
                       // can see what a menu choice requested without any window resizing.
                       requests.push_back ({ w, h });
                   })
    {
        surface.setBounds (0, 0, 800 * percent / 100, 480 * percent / 100);
    }

    std::vector<juce::Point<int>> requests;
    vrkRescale::Surface surface;
};

class RescaleWrapper : public testing::Test
{
protected:
    // Both SetUp and TearDown delete the settings file, so no test starts from, or leaves behind,
    // another test's stored size.
    void SetUp() override { storePercent (std::nullopt); }
    void TearDown() override { storePercent (std::nullopt); }

    MuROKAudioProcessor processor;
};

TEST_F (RescaleWrapper, SettingsFileLivesInTheVarnokFolderOfTheUserData)
{
    const auto expected = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                              .getChildFile ("Varnok/Rescale-muROK.settings");
    EXPECT_EQ (vrkRescale::getSettingsFile (settingsName), expected);

    ASSERT_TRUE (vrkRescale::writeStoredPercent (settingsName, 150));
    EXPECT_EQ (vrkRescale::readStoredPercent (settingsName), 150);
}

TEST_F (RescaleWrapper, OpensAtTheStoredSize)
{
    struct Case
    {
        std::optional<int> stored;
        int width, height;
    };

    // A stored value that is not one of the interface sizes (125, 0) opens at the 800 x 480
    // default, the same as having no file.
    const Case cases[] = {
        { std::nullopt, 800, 480 },
        { 100, 800, 480 },
        { 150, 1200, 720 },
        { 75, 600, 360 },
        { 200, 1600, 960 },
        { 125, 800, 480 }, // not an interface size
        { 0, 800, 480 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored.has_value() ? juce::String (*c.stored).toStdString() : "no file");
        storePercent (c.stored);

        auto wrapper = makeRescaleWrapper (processor);
        EXPECT_EQ (wrapper->getWidth(), c.width);
        EXPECT_EQ (wrapper->getHeight(), c.height);
        EXPECT_EQ (wrapper->getSurface().getBounds(), wrapper->getLocalBounds());
        // At every stored size the product editor keeps its own 800 x 480 bounds, while the
        // surface fills the wrapper; the scaling is applied as a transform, which the next test
        // checks.
        EXPECT_EQ (wrapper->getWrappedEditor().getBounds(), juce::Rectangle<int> (0, 0, 800, 480));
    }
}

TEST_F (RescaleWrapper, ScalesTheEditorAndKeepsTheButtonInItsCorner)
{
    for (const auto percent : vrkRescale::interfaceSizes)
    {
        SCOPED_TRACE (percent);
        storePercent (percent);

        auto wrapper = makeRescaleWrapper (processor);
        auto& surface = wrapper->getSurface();
        const auto scale = (float) percent / 100.0f;

        EXPECT_EQ (wrapper->getWrappedEditor().getTransform(), juce::AffineTransform::scale (scale));
        // The button's own bounds stay in the editor's 800 x 480 space at every size. In the
        // parent they scale, so at 150 % (764, 446, 28, 28) becomes (1146, 669, 42, 42).
        EXPECT_EQ (surface.getResizeButton().getBounds(), juce::Rectangle<int> (764, 446, 28, 28));
        EXPECT_EQ (surface.getResizeButton().getBoundsInParent(),
                   juce::Rectangle<int> (764, 446, 28, 28).transformedBy (juce::AffineTransform::scale (scale)));
        EXPECT_EQ (surface.getResizeButton().getName(), "Interface size");
        EXPECT_EQ (surface.getResizeButton().getTooltip(), "Interface size");
        EXPECT_FALSE (surface.getResizeButton().getWantsKeyboardFocus());
    }
}

TEST_F (RescaleWrapper, SnapshotsAtEverySize)
{
    for (const auto percent : vrkRescale::interfaceSizes)
    {
        storePercent (percent);
        auto wrapper = makeRescaleWrapper (processor);
        EXPECT_TRUE (matchesReference (paintComponent (*wrapper), "RescaleWrapper-" + juce::String (percent)));
    }
}

// The size list is built by asking fitsInUserArea about each interface size in turn, with the 800
// x 480 base and the display scale.
TEST (InterfaceSizes, FitOnADisplayWhenTheyLeaveRoomForFrameAndTaskbar)
{
    struct Case
    {
        int width, height;
        double screenScale;
        std::vector<int> fitting;
    };

    // The boundary rows show that 32 px are kept free each way at scale 1.0: 1632 x 1032 still
    // fits 1600 x 960, and one pixel less in either direction drops 200 %. At 1.25, 200 % would
    // need 2000 px wide and 150 % on 1280 would need 1500, so both drop out.
    const Case cases[] = {
        { 1024, 768, 1.0, { 75, 100 } },
        { 1280, 800, 1.0, { 75, 100, 150 } },
        { 1680, 1050, 1.0, { 75, 100, 150, 200 } },
        { 1632, 1032, 1.0, { 75, 100, 150, 200 } }, // exactly 1600 x 960 left free
        { 1631, 1032, 1.0, { 75, 100, 150 } },
        { 1632, 1031, 1.0, { 75, 100, 150 } },
        { 1680, 1050, 1.25, { 75, 100, 150 } }, // the component is drawn larger than its size
        { 1280, 800, 1.25, { 75, 100 } },
        { 600, 400, 1.0, {} },
        { 0, 0, 1.0, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + " at " + juce::String (c.screenScale));
        std::vector<int> fitting;

        for (const auto percent : vrkRescale::interfaceSizes)
            if (vrkRescale::fitsInUserArea ({ 0, 0, c.width, c.height }, percent, 800, 480, c.screenScale))
                fitting.push_back (percent);

        EXPECT_EQ (fitting, c.fitting);
    }
}

TEST_F (RescaleWrapper, MenuListsTheSizesAndSitsAboveTheCornerButton)
{
    // A bare surface at the default 100 % has no size pending, so showMenu can open the menu here
    // with no host window.
    BareSurface bare (processor);
    auto& surface = bare.surface;

    surface.showMenu();
    auto* box = surface.getMenuBox();
    auto* menu = surface.getMenu();
    ASSERT_NE (box, nullptr);
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (surface.getMenuState(), vrkRescale::Surface::menuOpening);
    EXPECT_TRUE (surface.getResizeButton().isMenuOpen());
    EXPECT_TRUE (box->isCurrentlyModal (false));

    // Inside the product editor, so it scales with it; 8 px above its bottom edge.
    EXPECT_EQ (box->getParentComponent(), &surface.getWrappedEditor());
    // The box sits in editor coordinates, so it scales with the editor. It spans 680 to 760 across
    // and 336 to 472 down.
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (680, 336, 80, 136));
    // The height is 136 = 4 + 4 rows of 32 + 4, a 4 px margin above and below the rows.
    EXPECT_EQ (menu->getBounds(), juce::Rectangle<int> (0, 0, 80, 136));

    const juce::StringArray captions { "75%", "100%", "150%", "200%" };
    ASSERT_EQ (menu->getRows().size(), 4u);

    for (int i = 0; i < 4; ++i)
    {
        const auto& row = *menu->getRows()[(size_t) i];
        EXPECT_EQ (row.getButtonText(), captions[i]);
        EXPECT_EQ (row.getName(), captions[i]);
        // The rows stack from y 4 in steps of 32: 4, 36, 68, 100.
        EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (0, 4 + 32 * i, 80, 32));
        EXPECT_TRUE (row.isEnabled()); // no display to judge by: every size counts as fitting
    }

    // It fades in from nothing (and, off screen, closes at the next tick).
    EXPECT_EQ (box->getAlpha(), 0.0f);
}

TEST_F (RescaleWrapper, MenuSitsAtTheSamePlaceOnTheScaledEditorAtEverySize)
{
    for (const auto percent : vrkRescale::interfaceSizes)
    {
        SCOPED_TRACE (percent);
        BareSurface bare (processor, percent);
        bare.surface.showMenu();
        auto* box = bare.surface.getMenuBox();
        ASSERT_NE (box, nullptr);

        const auto scale = (float) percent / 100.0f;
        // getLocalArea maps the box back into the surface, so each size must give the 100 %
        // rectangle scaled by that size; at 200 % that is (1360, 672, 160, 272).
        EXPECT_EQ (bare.surface.getLocalArea (box, box->getLocalBounds()),
                   juce::Rectangle<int> (680, 336, 80, 136).transformedBy (juce::AffineTransform::scale (scale)));
    }
}

TEST_F (RescaleWrapper, ChoosingASizeAsksForItAndSavesNothingUntilTheHostShowsIt)
{
    BareSurface bare (processor);
    auto& surface = bare.surface;
    surface.showMenu();

    // Row 2 is the third caption, so this chooses 150 %.
    surface.getMenu()->getRows()[2]->onClick(); // 150%
    EXPECT_EQ (surface.getPendingPercent(), 150);
    ASSERT_EQ (bare.requests.size(), 1u);
    // The request is the base 800 x 480 times 1.5.
    EXPECT_EQ (bare.requests[0], juce::Point<int> (1200, 720));
    EXPECT_EQ (surface.getMenuState(), vrkRescale::Surface::menuClosing);

    // While a size is pending the corner button opens nothing.
    ASSERT_TRUE (pumpUntil ([&] { return surface.getMenuBox() == nullptr; }));
    surface.getResizeButton().triggerClick();
    ASSERT_TRUE (pumpPostedMessages()); // the click
    EXPECT_EQ (surface.getMenuBox(), nullptr);

    // Without a host window the size is never confirmed, and the menu closes off screen: 450 ms
    // hold two of the surface's 200 ms idle ticks, either of which would confirm it.
    pumpMessages (450);
    EXPECT_FALSE (vrkRescale::getSettingsFile (settingsName).exists());
    // The current percent reads 0 because the surface had no confirmed size, and the 150 % request
    // was never confirmed.
    EXPECT_EQ (surface.getCurrentPercent(), 0);
}

TEST_F (RescaleWrapper, AResizedProductEditorIsShownAtTheSameSize)
{
    storePercent (150);
    auto wrapper = makeRescaleWrapper (processor);
    // Resizing the inner editor at 150 % resizes the wrapper to 400 x 300 times 1.5. The button
    // keeps the same offsets from the editor's corner as at full size: 400 - 36 = 364 and 300 - 34
    // = 266.
    wrapper->getWrappedEditor().setSize (400, 300);

    EXPECT_EQ (wrapper->getWidth(), 600);
    EXPECT_EQ (wrapper->getHeight(), 450);
    EXPECT_EQ (wrapper->getSurface().getResizeButton().getBounds(), juce::Rectangle<int> (364, 266, 28, 28));
}

TEST_F (RescaleWrapper, PassesHostQuestionsAndContextOnToTheProductEditor)
{
    auto wrapper = makeRescaleWrapper (processor);
    auto& fixture = fixtureIn (*wrapper);

    EXPECT_EQ (wrapper->getControlParameterIndex (fixture.knob), WrappedEditorFixture::knobParameterIndex);
    // The wrapper itself is not a parameter's control, so it reports -1.
    EXPECT_EQ (wrapper->getControlParameterIndex (*wrapper), -1);

    EXPECT_FALSE (wrapper->supportsHostMIDIControllerPresence (true));
    EXPECT_TRUE (wrapper->supportsHostMIDIControllerPresence (false));
    // The answers invert the argument, and the fixture records that it was asked, so the wrapper
    // passes the question on instead of answering it itself.
    EXPECT_TRUE (fixture.midiPresenceAsked);

    // One highlight is set, and the fixture must receive exactly one, with its index, state and
    // colour intact.
    wrapper->setControlHighlight ({ 5, true, juce::Colours::red });
    ASSERT_EQ (fixture.highlights.size(), 1u);
    EXPECT_EQ (fixture.highlights[0].parameterIndex, 5);
    EXPECT_TRUE (fixture.highlights[0].isHighlighted);
    EXPECT_EQ (fixture.highlights[0].suggestedColour, juce::Colours::red);

    // This is a minimal host context; only its address is compared.
    struct HostContext : juce::AudioProcessorEditorHostContext
    {
        std::unique_ptr<juce::HostProvidedContextMenu>
            getContextMenuForParameter (const juce::AudioProcessorParameter*) const override
        {
            return {};
        }
    } context;

    wrapper->setHostContext (&context);
    // The context reaches the fixture only after messages are pumped, so the check polls. Clearing
    // it with nullptr goes the same way.
    EXPECT_TRUE (pumpUntil ([&] { return fixture.getHostContext() == &context; }));

    wrapper->setHostContext (nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return fixture.getHostContext() == nullptr; }));
}

TEST_F (RescaleWrapper, HostHighlightsReachTheProductEditor)
{
    auto wrapper = makeRescaleWrapper (processor);
    auto& fixture = fixtureIn (*wrapper);
    AaxWrapperStandIn host (std::move (wrapper));

    host.highlightControl (WrappedEditorFixture::knobParameterIndex, true, juce::Colours::orange);
    // The second call gives no colour, so only its state and index are checked.
    host.highlightControl (WrappedEditorFixture::knobParameterIndex, false);

    ASSERT_EQ (fixture.highlights.size(), 2u);
    EXPECT_TRUE (fixture.highlights[0].isHighlighted);
    EXPECT_EQ (fixture.highlights[0].suggestedColour, juce::Colours::orange);
    EXPECT_FALSE (fixture.highlights[1].isHighlighted);
    EXPECT_EQ (fixture.highlights[1].parameterIndex, WrappedEditorFixture::knobParameterIndex);
}

TEST_F (RescaleWrapper, CreateEditorHandsOutTheWrapper)
{
    storePercent (75);
    // createEditor's result is owned here. With 75 % stored, the wrapper must open at 600 x 360.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto* wrapper = dynamic_cast<vrkRescale::Editor*> (editor.get());
    ASSERT_NE (wrapper, nullptr);

    const auto& inner = wrapper->getWrappedEditor();
    EXPECT_NE (dynamic_cast<const MuROKAudioProcessorEditor*> (&inner), nullptr);
    EXPECT_EQ (wrapper->getWidth(), 600);
    EXPECT_EQ (wrapper->getHeight(), 360);
}
} // namespace
