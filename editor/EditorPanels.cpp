// The side, developer and info panels of the editor, their buttons' texts and colours, and the
// z-order pass that keeps overlays, panels, callouts and dialogs in order.
#include "editor/MuROKAudioProcessorEditor.h"

#include "editor/DialogFocus.h"
#include "editor/ProductColours.h"

#include "engine/processor/MuROKAudioProcessor.h"
#include "engine/parameters/ParameterIds.h"

namespace
{
struct ColourSet
{
    juce::uint32 fill, caption, accent;
};

namespace colours = murok::colours;

constexpr ColourSet toggleOff { colours::darkGrey, colours::white, colours::hoverGrey };
constexpr ColourSet toggleOn { colours::pink, colours::white, colours::pinkHover };
// Indexed by the safe-limiter choice 0 to 2: the first two entries reuse the toggle sets, and the
// third turns the colours round to a white fill with a pink caption.
constexpr ColourSet triState[3] { toggleOff, toggleOn, { colours::white, colours::pink, colours::whiteHover } };
constexpr ColourSet linkOff { colours::darkGrey, colours::white, colours::hoverGrey };
constexpr ColourSet linkOn { colours::magenta, colours::white, colours::magentaHover };
constexpr ColourSet developerLit { colours::pink, colours::darkGrey, colours::developerPinkHover };
constexpr ColourSet developerUnlit { colours::darkGrey, colours::greyCaption, colours::developerGreyHover };

// The fade length that fadeInPanel and fadeOutPanel give the animator for every panel.
constexpr int panelFadeMs = 250;

// A choice parameter's button shows the name of its choice in capitals.
juce::String choiceCaption (murok::ids::RawParam parameter, int index)
{
    // The index goes into the choices list unchecked, so each caller here clamps it first;
    // refreshSafeModeButton, for example, limits it to 0..2.
    return juce::String (murok::parameterFacts (parameter).range.choices[(size_t) index]).toUpperCase();
}
} // namespace

// The hover ring is switched off on every recolour, and the repaint makes the new colours show
// without waiting for another change.
void MuROKAudioProcessorEditor::setBarButtonColours (BarButton& button, juce::Colour fill, juce::Colour caption,
                                                     juce::Colour accent)
{
    button.setCustomColours (fill, caption);
    button.setAccentColour (accent);
    button.setHoverRing (false);
    button.repaint();
}

// The packed values turn into juce::Colour as ARGB words, and the three colours go to the editor's
// setter in the same order.
static void applyColourSet (MuROKAudioProcessorEditor& editor, BarButton& button, const ColourSet& set)
{
    editor.setBarButtonColours (button, juce::Colour (set.fill), juce::Colour (set.caption), juce::Colour (set.accent));
}

void MuROKAudioProcessorEditor::refreshModeButton (int value)
{
    // Out-of-range values clamp, so 5 shows the caption of choice 1 with the pink set. The toggle
    // state is on only for choice 0.
    const int m = juce::jlimit (0, 1, value);
    modeButton.setToggleState (m == 0, juce::dontSendNotification);
    modeButton.setButtonText (choiceCaption (murok::ids::rawMode, m));
    applyColourSet (*this, modeButton, m == 1 ? toggleOn : toggleOff);
}

void MuROKAudioProcessorEditor::refreshSafeModeButton (int value)
{
    // The clamp keeps both the choices lookup and triState[m] in range; -1 becomes 0 and shows the
    // off colours.
    const int m = juce::jlimit (0, 2, value);
    safeModeButton.setButtonText (choiceCaption (murok::ids::rawSafeLimiterMode, m));
    applyColourSet (*this, safeModeButton, triState[m]);
}

void MuROKAudioProcessorEditor::refreshLinkModeButton()
{
    // A single output channel disables the button and shows the fixed "MONO" caption in grey,
    // whatever the parameter holds.
    if (processorRef.getTotalNumOutputChannels() > 1)
    {
        linkModeButton.setEnabled (true);
        int v = 0;
        // If the parameter is not found, v stays 0. Any non-zero value is then treated as choice 1
        // for the caption, the colours and the toggle.
        if (auto* raw = processorRef.apvts.getRawParameterValue (murok::ids::clampLinkMode))
            v = (int) raw->load();
        linkModeButton.setToggleState (v != 0, juce::dontSendNotification);
        linkModeButton.setButtonText (choiceCaption (murok::ids::rawClampLinkMode, v != 0 ? 1 : 0));
        applyColourSet (*this, linkModeButton, v != 0 ? toggleOn : toggleOff);
    }
    else
    {
        linkModeButton.setEnabled (false);
        linkModeButton.fadeOutHighlight();
        linkModeButton.setToggleState (false, juce::dontSendNotification);
        linkModeButton.setButtonText ("MONO");
        linkModeButton.setHoverRing (false);
        linkModeButton.setCustomColours (juce::Colour (colours::darkGrey), juce::Colour (colours::greyCaption));
    }
}

void MuROKAudioProcessorEditor::refreshStageButton (BarButton& button, const juce::String& prefix, int value)
{
    // The value picks OFF, SOFT or ROUND after clamping; a prefix P with value 2 gives "P ROUND".
    // The button is lit for both non-zero values.
    const int v = juce::jlimit (0, 2, value);
    static const char* names[] = { "OFF", "SOFT", "ROUND" };
    button.setButtonText (prefix + " " + names[v]);
    applyColourSet (*this, button, v > 0 ? developerLit : developerUnlit);
    button.setToggleState (v > 0, juce::dontSendNotification);
}

void MuROKAudioProcessorEditor::refreshSvButton()
{
    // A devSvfOff of 0 means the stage runs: the caption is "SV TPT" and the button is lit. A
    // value of 1 or above shows "OFF", unlit, and a negative value clamps to 0.
    const int v = juce::jlimit (0, 1, processorRef.devSvfOff.load());
    svButton.setButtonText (v == 0 ? "SV TPT" : "OFF");
    applyColourSet (*this, svButton, v == 0 ? developerLit : developerUnlit);
    svButton.setToggleState (v == 0, juce::dontSendNotification);
}

void MuROKAudioProcessorEditor::refreshShortcutsButton()
{
    // Only the lowest bit counts, so a stored 2 reads as off and 3 as on.
    const bool enabled = (processorRef.uiShortcutsEnabled.load() & 1) != 0;
    applyColourSet (*this, shortcutsButton, enabled ? linkOn : linkOff);
    shortcutsButton.setToggleState (enabled, juce::dontSendNotification);
}

//==============================================================================
void MuROKAudioProcessorEditor::fadeInPanel (juce::Component& panel)
{
    // A fade-out still running would hide the panel again when it ends.
    panelAnimator.cancelAnimation (&panel, false);
    // Raising the panel before it becomes visible means it first appears above its siblings;
    // restackOverlays then sets its final place.
    panel.toFront (false);
    panel.setVisible (true);
    panelAnimator.fadeIn (&panel, panelFadeMs);
}

void MuROKAudioProcessorEditor::fadeOutPanel (juce::Component& panel)
{
    if (panel.isVisible())
        panelAnimator.fadeOut (&panel, panelFadeMs); // fades a proxy, so the panel itself hides at once
    // The panel is hidden even when it was not visible, so a second call leaves it hidden and
    // starts no fade.
    panel.setVisible (false);
}

// Where the meter blends the side panel over itself: the part of it under the panel, while the panel
// is fully shown and nothing else shown lies between them. Empty otherwise, and the panel draws there.
juce::Rectangle<int> MuROKAudioProcessorEditor::meterAreaUnderSidePanel (const juce::Component& meter) const
{
    // Child index order is z-order, with a higher index drawn on top. A component that is not a
    // child gives -1, and a panel index of -1 fails the meterIndex >= panelIndex test below.
    const int meterIndex = getIndexOfChildComponent (&meter), panelIndex = getIndexOfChildComponent (&sidePanel);

    if (! sidePanel.isVisible() || sidePanel.getAlpha() < 1.0f || ! meter.isVisible() || meterIndex < 0
        || meterIndex >= panelIndex)
        return {};

    const auto under = meter.getBounds().getIntersection (sidePanel.getBounds());

    // The children stacked strictly between meter and panel are checked. With the meter at 2 and
    // the panel at 5, a visible child at 3 that overlaps the area makes the result empty.
    for (int i = meterIndex + 1; i < panelIndex; ++i)
        if (const auto* between = getChildComponent (i);
            between->isVisible() && between->getBounds().intersects (under))
            return {};

    return under;
}

void MuROKAudioProcessorEditor::toggleSidePanel()
{
    if (isBeingDestroyed.load())
        return;

    // The button's current toggle state decides the direction: on shows "-" and fades the panel
    // in, off shows "+" and fades it out.
    if (sidePanelButton.getToggleState())
    {
        sidePanelButton.setButtonText ("-");
        fadeInPanel (sidePanel);
    }
    else
    {
        sidePanelButton.setButtonText ("+");
        fadeOutPanel (sidePanel);
    }

    // Any change of panel visibility is followed by a restack, so the panel's place among the bar
    // buttons and overlays is set again.
    restackOverlays();
}

void MuROKAudioProcessorEditor::toggleInfoPanel()
{
    if (isBeingDestroyed.load())
        return;

    if (! infoPanel.isVisible())
    {
        // The dismiss layer is sized to the whole editor on each opening, because the editor may
        // have been resized while the layer was hidden.
        infoDismissLayer.setBounds (getLocalBounds());
        infoDismissLayer.setVisible (true);
        fadeInPanel (infoPanel);
    }
    else
    {
        fadeOutPanel (infoPanel);
        infoDismissLayer.setVisible (false);
    }

    restackOverlays();
}

void MuROKAudioProcessorEditor::updateDeveloperPanelVisibility()
{
    // The developer panel switches at once, with no fade, and keeps its flag as the one source of
    // its visibility.
    developerPanel.setVisible (developerPanelVisible);
    restackOverlays();
}

// Each toFront lands above everything raised before it, so the final order from bottom to top is:
// grit layer, bypass overlay, panels, bar buttons, dismiss layer, info panel, info toggle,
// flashes, callouts, then the dialog.
void MuROKAudioProcessorEditor::restackOverlays()
{
    // Construction's setSize runs this through resized before most members are set up.
    if (openDialogCount.load() > 0)
    {
        // While any dialog is open, the bypass overlay is forced hidden and fully transparent, so
        // it cannot show through or above the dialog.
        bypassOverlay.setAlpha (0.0f);
        bypassOverlay.setVisible (false);
        bypassOverlay.fadeOut(); // stops its timer; hidden and transparent already
    }

    // The grit layer goes to the very back so every other child draws over the background.
    if (gritLayer != nullptr)
        gritLayer->toBack();

    // toFront only orders siblings, so the overlay is raised only when this editor is its parent.
    if (bypassOverlay.getParentComponent() == this && bypassOverlay.isVisible())
        bypassOverlay.toFront (false);
    // Of the panels that are visible, the developer panel ends topmost, then the side panel, then
    // the info panel.
    for (auto* panel : { &infoPanel, &sidePanel, &developerPanel })
        if (panel->isVisible())
            panel->toFront (false);

    // The bar buttons are raised every time, so they stay above the side and developer panels.
    for (auto* b : { &prevPresetButton, &presetDisplayButton, &nextPresetButton, &slotAButton, &slotBButton,
                     &sidePanelButton, &bypassButton })
        b->toFront (false);

    if (infoPanel.isVisible())
    {
        infoDismissLayer.setBounds (getLocalBounds());
        // The dismiss layer goes up first and the info panel just above it, so both cover the bar
        // buttons while the info panel is open.
        infoDismissLayer.toFront (false);
        infoPanel.toFront (false);
    }
    else
    {
        infoDismissLayer.setVisible (false);
    }

    // Raised after the info panel and its layer, so this button stays above them.
    infoToggleButton.toFront (false);

    if (presetDisplayFlash.getParentComponent() == this)
        presetDisplayFlash.toFront (false);
    if (pressFlash.getParentComponent() == this)
        pressFlash.toFront (false);
    for (auto* flash : { &warmFlash, &trafoFlash, &tubeFlash, &claraFlash, &gritFlash, &fxFlash })
        if (flash->getParentComponent() == this && flash->isVisible())
            flash->toFront (false);

    // A callout is raised only when it is visible and actually showing on screen.
    for (auto* callout : { presetBrowser.getComponent(), stateMenuCallout.getComponent() })
        if (callout != nullptr && callout->isVisible() && callout->isShowing())
            callout->toFront (false);

    if (auto* dialog = currentDialog.getComponent())
    {
        // The dialog fills the editor and is brought forward last, so it sits above everything
        // else.
        dialog->setBounds (getLocalBounds());
        bringDialogForward (*dialog);
    }
}
