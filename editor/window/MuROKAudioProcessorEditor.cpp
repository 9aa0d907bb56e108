/*
 * The editor window builds every control in its constructor, binds each one to a parameter in the
 * processor's tree and tags it for host automation, then follows the processor through a poller
 * and parameter listeners. Layout is fixed: resized gives each control a rectangle from
 * EditorLayout, and only the full-window layers and the bypass veil follow the actual size. Clicks
 * on top-bar and panel buttons all arrive in buttonClicked. It either writes choice parameters,
 * flips processor atomics such as devStageOne or uiShortcutsEnabled, or steps presets and slots.
 * The grit background sits at the bottom of the stack, and the meters borrow it as their backdrop.
 * The grit picture is decoded aside half a second after the first paint. The isBeingDestroyed flag
 * guards the callbacks that can still fire while the editor is being torn down.
 */
#include "editor/window/MuROKAudioProcessorEditor.h"

#include "editor/looks/GritTextColours.h"
#include "editor/looks/ProductColours.h"
#include "editor/pictures/PictureDecodedAside.h"
#include "editor/pictures/SharedPictures.h"
#include "embedded/EmbeddedResources.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "engine/parameters/ParameterIds.h"
#include "uikit/aax/ParameterTag.h"
#include "uikit/controls/SystemGlyphFaces.h"
#include "uikit/controls/Typefaces.h"
#include "uikit/shortcuts/ShortcutPreference.h"

// Each bar button gets a starting caption and font size here. Captions such as "MODERN" or "ONE
// OFF" are replaced further down by the refresh calls, which read the current values. The update
// poller is given a callback into handleAsyncUpdate, and the meters are handed the processor so
// they can read it directly.
MuROKAudioProcessorEditor::MuROKAudioProcessorEditor (MuROKAudioProcessor& p)
    : vrkAaxAutomation::Editor (p),
      updatePoller ([this] { handleAsyncUpdate(); }),
      processorRef (p),
      prevPresetButton ("<", VrkUI::montserratMediumFont (18.0f)),
      nextPresetButton (">", VrkUI::montserratMediumFont (18.0f)),
      presetDisplayButton ("Default", VrkUI::montserratMediumFont (17.0f)),
      slotAButton ("A", VrkUI::montserratMediumFont (18.0f)),
      slotBButton ("B", VrkUI::montserratMediumFont (18.0f)),
      sidePanelButton ("+", VrkUI::montserratMediumFont (23.0f)),
      bypassButton ("BYP", VrkUI::montserratMediumFont (18.0f)),
      modeButton ("MODERN", VrkUI::montserratMediumFont (15.0f)),
      safeModeButton ("SAFE", VrkUI::montserratMediumFont (15.0f)),
      linkModeButton ("STEREO", VrkUI::montserratMediumFont (15.0f)),
      stageOneButton ("ONE OFF", VrkUI::montserratMediumFont (15.0f)),
      stageTwoButton ("TWO OFF", VrkUI::montserratMediumFont (15.0f)),
      svButton ("SV TPT", VrkUI::montserratMediumFont (15.0f)),
      manualButton ("MANUAL", VrkUI::montserratMediumFont (15.0f)),
      websiteButton ("WEBSITE", VrkUI::montserratMediumFont (15.0f)),
      shortcutsButton ("SHORTCUTS", VrkUI::montserratMediumFont (15.0f)),
      ledBar (p),
      grBar (p)
{
    namespace ids = murok::ids;
    // Every attachment, automation tag and parameter listener set up below binds to this tree.
    auto& state = processorRef.apvts;

    // An installed font that failed to load for the glyph fallback (caught mid-copy, or the host
    // short of descriptors) is tried again for each editor opened.
    VrkUI::retrySystemFacesThatFailed();

    // Follow shortcut preference changes made in other editors; tag the side panel's choice buttons
    // for host automation.
    subscribeToShortcutPreference();
    // These three buttons have no attachment. buttonClicked writes their values through
    // setChoiceParameter, so this tag is their only tie to the parameter at construction time.
    vrkAaxAutomation::tagParameterControl (modeButton, state, ids::mode);
    vrkAaxAutomation::tagParameterControl (safeModeButton, state, ids::safeLimiterMode);
    vrkAaxAutomation::tagParameterControl (linkModeButton, state, ids::clampLinkMode);

    // Size, focus and look. setSize runs resized before most members are set up, so resized guards
    // what it touches.
    setSize (editorWidth, editorHeight);
    // The editor is a focus container that takes key focus itself. Most buttons below turn their
    // own focus off, so keys keep going to the editor after a click.
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    setWantsKeyboardFocus (true);
    setLookAndFeel (&mainLookAndFeel);

    // The callouts' look; the processor's change broadcasts, from its current state revision on; its
    // preset store.
    calloutLookAndFeel = std::make_unique<TransparentCalloutLaf_Global>();
    processorRef.addChangeListener (this);
    lastStateRevision = processorRef.stateRevision.load();
    presetStore = processorRef.presetStore.get();

    // The shared pictures at the sizes they are drawn, and the looks that draw them. The full
    // background picture is fetched only once the window is shown other than at 100 % (see below),
    // the grit picture aside once the window is painted (see showGritBackground).
    knobWhiteImage = SharedPictures::releaseKnob();
    sliderWhiteImage = SharedPictures::whiteThumb();
    sliderPinkImage = SharedPictures::pinkThumb();

    // Each thumb look is given its picture and the rectangle it is drawn at. Both thumbs share
    // thumbHeight but differ in width: the white one is for the clamp slider, the pink one for the
    // in and out gain sliders (see the setUpLevelSlider calls).
    thumbWhiteLookAndFeel = std::make_unique<MuRokThumbLAF> (
        sliderWhiteImage, juce::Rectangle<int> (EditorLayout::clampThumbWidth, EditorLayout::thumbHeight));
    thumbPinkLookAndFeel = std::make_unique<MuRokThumbLAF> (
        sliderPinkImage, juce::Rectangle<int> (EditorLayout::gainThumbWidth, EditorLayout::thumbHeight));
    knobLookAndFeel = std::make_unique<MuRokKnobLAF> (knobWhiteImage);
    smallKnobLookAndFeel = std::make_unique<MuRokSmallWhiteKnobLAF>();

    // The background picture and its grit variant, behind everything. At 100 % the background comes
    // already composed at the window's size.
    gritLayer = std::make_unique<GritBackgroundLayer>();
    // The layer paints every pixel and lets clicks pass through, so nothing behind it needs
    // painting and clicks reach the controls.
    gritLayer->setOpaque (true);
    gritLayer->setInterceptsMouseClicks (false, false);
    bgShownImage = SharedPictures::backgroundAsShown();
    // The layer gets the as-shown picture now and only a getter for the full one, so
    // fullBackground loads it the first time the layer asks.
    gritLayer->setBackgroundImages (bgShownImage, [this] { return fullBackground(); });
    gritLayer->repaint();
    gritLayer->setBounds (0, 0, editorWidth, editorHeight);
    addAndMakeVisible (*gritLayer);
    // Moving it to the back keeps it below everything in the z-order, including anything added
    // earlier.
    gritLayer->toBack();

    // The top bar: preset stepping and name, A/B slots, side panel and bypass, as joined menu-row buttons.
    addTopBarButton (prevPresetButton, false);
    addTopBarButton (nextPresetButton, false);
    prevPresetButton.setBrightText (true);
    nextPresetButton.setBrightText (true);
    addTopBarButton (presetDisplayButton, false);
    presetDisplayButton.setJustification (juce::Justification::centred);
    presetDisplayButton.setBrightText (true);
    // Focus is turned off on all of these so a click never pulls keyboard focus away from the
    // editor. Some of these buttons have not been added yet; the setting still takes effect.
    for (juce::Component* c :
         { (juce::Component*) &prevPresetButton, (juce::Component*) &nextPresetButton,
           (juce::Component*) &presetDisplayButton, (juce::Component*) &slotAButton, (juce::Component*) &slotBButton,
           (juce::Component*) &sidePanelButton, (juce::Component*) &bypassButton, (juce::Component*) &modeButton,
           (juce::Component*) &safeModeButton, (juce::Component*) &linkModeButton, (juce::Component*) &manualButton,
           (juce::Component*) &websiteButton, (juce::Component*) &shortcutsButton, (juce::Component*) &warmButton,
           (juce::Component*) &trafoButton, (juce::Component*) &tubeButton, (juce::Component*) &claraButton,
           (juce::Component*) &gritButton, (juce::Component*) &fxButton })
        c->setWantsKeyboardFocus (false);
    // The preset browser opens on mouse press rather than on release.
    presetDisplayButton.setTriggeredOnMouseDown (true);
    presetDisplayButton.getProperties().set ("isPresetDisplay", true);

    addTopBarButton (slotAButton, false);
    addTopBarButton (slotBButton, false);
    // A right click opens the state menu for slot index 0 or 1, anchored to the button that was
    // clicked.
    slotAButton.onRightClick = [this] (const juce::MouseEvent&) { showStateMenu (0, slotAButton); };
    slotBButton.onRightClick = [this] (const juce::MouseEvent&) { showStateMenu (1, slotBButton); };
    // The slot lights follow the processor's isStateA, and B is its complement, so exactly one
    // slot is lit when the editor opens.
    slotAButton.setSelected (processorRef.isStateA.load());
    slotBButton.setSelected (! processorRef.isStateA.load());

    // Only the side panel and bypass buttons toggle their state when clicked. The bypass
    // attachment relies on that toggle state to write the parameter.
    addTopBarButton (sidePanelButton, true);
    addTopBarButton (bypassButton, true);

    for (auto* b : { &prevPresetButton, &presetDisplayButton, &nextPresetButton, &slotAButton, &slotBButton,
                     &sidePanelButton, &bypassButton })
    {
        b->hideOutline();
        b->setMenuRowStyle (true);
        b->setCornerRadius (12.0f);
    }
    // The arguments are the radius, then flags for top-left, top-right, bottom-left and
    // bottom-right, the same order buttonClicked reads them in. Prev and A round their left
    // corners, next and B their right ones, and the square preset display sits between its
    // neighbours.
    prevPresetButton.setCorners (12.0f, true, false, true, false);
    slotAButton.setCorners (12.0f, true, false, true, false);
    nextPresetButton.setCorners (12.0f, false, true, false, true);
    slotBButton.setCorners (12.0f, false, true, false, true);
    presetDisplayButton.setCornerRadius (0.0f);

    // The bypass button, attached to its parameter.
    bypassAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, ids::bypassOn, bypassButton);
    vrkAaxAutomation::tagParameterControl (bypassButton, state, ids::bypassOn);

    // The bypass veil and the flash shown over the preset name after a load.
    addChildComponent (bypassOverlay);
    bypassOverlay.setVisible (false);
    bypassOverlay.setInterceptsMouseClicks (false, false);
    bypassOverlay.setWantsKeyboardFocus (true);
    bypassOverlay.setFillColour (juce::Colours::black);
    bypassOverlay.setCornerRadius (0.0f);
    addChildComponent (presetDisplayFlash);
    presetDisplayFlash.setFillColour (juce::Colour (murok::colours::white));
    presetDisplayFlash.setCornerRadius (0.0f);

    // Side and developer panels and their controls.
    sidePanelButton.onClick = [this] { toggleSidePanel(); };
    // Both panels start hidden and see-through. toggleSidePanel is what shows the side panel.
    for (auto* panel : { &sidePanel, &developerPanel })
    {
        addChildComponent (*panel);
        panel->setOpaque (false);
        panel->setVisible (false);
    }
    // The side panel holds the mode, safe and link buttons, the filter knobs and their captions.
    // The developer panel holds the stage and SV buttons.
    for (juce::Component* c :
         { (juce::Component*) &modeButton, (juce::Component*) &safeModeButton, (juce::Component*) &linkModeButton,
           (juce::Component*) &hpfKnob, (juce::Component*) &lpfKnob, (juce::Component*) &hpfLabel,
           (juce::Component*) &lpfLabel })
        sidePanel.addAndMakeVisible (c);
    for (auto* b : { &stageOneButton, &stageTwoButton, &svButton })
        developerPanel.addAndMakeVisible (b);
    // The editor listens to all six buttons, and buttonClicked cycles their values by hand.
    for (auto* b : { &modeButton, &safeModeButton, &linkModeButton, &stageOneButton, &stageTwoButton, &svButton })
    {
        b->addListener (this);
        b->hideOutline();
        b->setCornerRadius (12.0f);
        b->setSolidStyle();
    }

    // Info panel, its dismiss layer and the logo area that opens it.
    addChildComponent (infoPanel);
    infoPanel.setOpaque (false);
    addChildComponent (infoDismissLayer);
    // The dismiss layer covers the whole editor (see resized). Its click closes the info panel
    // only while the panel is visible and the editor is not being torn down.
    infoDismissLayer.infoPanel = &infoPanel;
    infoDismissLayer.onClick = [this] {
        if (infoPanel.isVisible() && ! isBeingDestroyed.load())
            toggleInfoPanel();
    };
    addAndMakeVisible (infoToggleButton);
    infoToggleButton.setButtonText ({});
    // All four colours are transparent, so the button is an invisible hit area over the logo. It
    // is drawn by the hitbox look.
    for (auto id : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
                     juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
        infoToggleButton.setColour (id, juce::Colours::transparentBlack);
    infoToggleButton.setWantsKeyboardFocus (false);
    hitboxLookAndFeel = std::make_unique<VarnokHitboxLNF>();
    infoToggleButton.setLookAndFeel (hitboxLookAndFeel.get());
    infoToggleButton.onClick = [this] { toggleInfoPanel(); };

    // The info panel's link buttons and the shortcuts switch.
    for (auto* b : { &manualButton, &websiteButton, &shortcutsButton })
    {
        infoPanel.addAndMakeVisible (b);
        b->addListener (this);
        b->hideOutline();
        b->setCornerRadius (12.0f);
        b->setSolidStyle();
        b->setBrightText (false);
    }
    manualButton.setButtonText ("MANUAL");
    websiteButton.setButtonText ("WEBSITE");
    shortcutsButton.setButtonText ("SHORTCUTS");
    // Manual and website get a dark grey fill, white text and a grey hover colour. The shortcuts
    // button's colours come from refreshShortcutsButton.
    for (auto* b : { &manualButton, &websiteButton })
        setBarButtonColours (*b, juce::Colour (murok::colours::darkGrey), juce::Colour (murok::colours::white),
                             juce::Colour (murok::colours::hoverGrey));
    refreshShortcutsButton();

    // Panel button captions and colours from the current values.
    if (auto* mode = state.getRawParameterValue (ids::mode))
        refreshModeButton (mode->load() > 0.5f ? 1 : 0);
    if (auto* safe = state.getRawParameterValue (ids::safeLimiterMode))
        refreshSafeModeButton ((int) safe->load());
    refreshLinkModeButton();
    refreshStageButton (stageOneButton, "ONE", processorRef.devStageOne.load());
    refreshStageButton (stageTwoButton, "TWO", processorRef.devStageTwo.load());
    refreshSvButton();
    updateDeveloperPanelVisibility();

    // Version line on the side panel.
    sidePanel.addAndMakeVisible (versionLabel);
    // The two build macros are joined with " v" by literal concatenation, giving a caption such as
    // "Name v1.2.3".
    versionLabel.setText (juce::String (JucePlugin_Name " v" JucePlugin_VersionString), juce::dontSendNotification);
    versionLabel.setFont (VrkUI::montserratBoldFont (16.0f));
    versionLabel.setColour (juce::Label::textColourId, juce::Colour (murok::colours::pink));
    versionLabel.setJustificationType (juce::Justification::centred);
    versionLabel.setInterceptsMouseClicks (false, false);

    // Meters. They draw the background behind them themselves, and blend the side panel over
    // themselves while it lies over them, so that a tick repaints their own pixels alone.
    addAndMakeVisible (ledBar);
    addAndMakeVisible (grBar);
    // The backdrop shifts the origin by minus the meter's position, so the grit layer paints in
    // editor coordinates. For a meter at (40, 100), background pixel (40, 100) lands at the
    // meter's (0, 0).
    for (LedMeterBar* meter : { (LedMeterBar*) &ledBar, (LedMeterBar*) &grBar })
    {
        meter->setBackdrop ([this, meter] (juce::Graphics& g) {
            g.setOrigin (-meter->getPosition());
            gritLayer->paint (g);
        });
        // A meter clear of the side panel gets an empty overlay. Otherwise it gets the panel's
        // layers at the given scale, with the panel's offset from the meter.
        meter->setOverlay ([this, meter] (float scale) {
            if (meterAreaUnderSidePanel (*meter).isEmpty())
                return LedMeterImage::Overlay {};
            return LedMeterImage::Overlay { sidePanel.getLayers (scale),
                                            sidePanel.getPosition() - meter->getPosition() };
        });
    }
    // The meters move on the editor's poll of the processor, so that they cost no wake-up of their
    // own; dark meters on silence only look at the block counter.
    updatePoller.onEveryTick = [this] {
        ledBar.poll();
        grBar.poll();

        // Half a second after the window was first painted (so the open, and the frames that follow
        // it, share the machine with nothing), the grit picture is decoded aside for the first switch.
        if (paintedOnce && ! gritDecodeAsked && juce::Time::getMillisecondCounter() - firstPaintMs >= 500)
        {
            gritDecodeAsked = true;
            SharedPictures::gritBackgroundDecode().decodeAside();
        }
    };
    // Subtracting the panel's position turns each meter's covered area from editor coordinates
    // into the side panel's own coordinates.
    sidePanel.areasBlendedBelow = [this] {
        juce::RectangleList<int> areas;
        for (const juce::Component* meter : { (juce::Component*) &ledBar, (juce::Component*) &grBar })
            areas.add (meterAreaUnderSidePanel (*meter) - sidePanel.getPosition());
        return areas;
    };
    // When the background layer changes, for instance when grit fades in or out, both meters are
    // told that their backdrop is stale.
    gritLayer->onChange = [this] {
        ledBar.backdropChanged();
        grBar.backdropChanged();
    };

    // Character toggles, their parameters and click flashes.
    AnimatedMuRokTextButton* toggles[] = {
        &warmButton, &trafoButton, &tubeButton, &claraButton, &gritButton, &fxButton
    };
    const char* toggleIds[] = { ids::warm, ids::trafo, ids::tube, ids::clara, ids::grit, ids::fx };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>* toggleAttachments[] = {
        &warmAttachment, &trafoAttachment, &tubeAttachment, &claraAttachment, &gritAttachment, &fxAttachment
    };
    EphemeralOverlay* toggleFlashes[] = { &warmFlash, &trafoFlash, &tubeFlash, &claraFlash, &gritFlash, &fxFlash };
    for (auto* t : toggles)
        setUpToggleButton (*t);
    // Each toggle is set to toggle on click before its attachment is made. The attachment then
    // keeps the toggle state and the parameter in step in both directions.
    for (size_t i = 0; i < 6; ++i)
    {
        *toggleAttachments[i] =
            std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, toggleIds[i], *toggles[i]);
        vrkAaxAutomation::tagParameterControl (*toggles[i], state, toggleIds[i]);
    }
    // The flashes are attached last. attachToggleFlash wraps whatever onClick the toggle already
    // has, so any earlier handler keeps running.
    for (size_t i = 0; i < 6; ++i)
        attachToggleFlash (*toggles[i], *toggleFlashes[i]);

    // Level sliders, release knob and filter knobs.
    setUpLevelSlider (inGainSlider, *thumbPinkLookAndFeel);
    setUpLevelSlider (clampSlider, *thumbWhiteLookAndFeel);
    setUpLevelSlider (outGainSlider, *thumbPinkLookAndFeel);
    for (auto* s : { &inGainSlider, &clampSlider, &outGainSlider })
        s->setDrawsValueText (false);
    for (auto* s : { &inGainSlider, &clampSlider, &outGainSlider, &releaseKnob })
        s->setWantsKeyboardFocus (false);

    releaseKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // The final argument stops the knob at its end angles instead of wrapping around when dragged
    // past them.
    releaseKnob.setRotaryParameters (EditorLayout::releaseStartAngle, EditorLayout::releaseEndAngle, true);
    releaseKnob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    releaseKnob.setLookAndFeel (knobLookAndFeel.get());
    releaseKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    releaseKnob.setNumDecimalPlacesToDisplay (2);
    releaseKnob.setValueFontHeight (18.0f);
    addAndMakeVisible (releaseKnob);
    releaseKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (murok::colours::darkGrey));
    releaseKnob.setValueFont ("Jost", 1);
    releaseKnob.setValueFontHeight (21.0f);

    setUpFilterKnob (hpfKnob);
    setUpFilterKnob (lpfKnob);
    // Each filter knob stores its parameter id under the filter property of the slider text rules.
    hpfKnob.getProperties().set (VrkUI::SliderTextRules::filterProperty, murok::ids::inputHpf);
    lpfKnob.getProperties().set (VrkUI::SliderTextRules::filterProperty, murok::ids::inputLpf);

    // Slider and knob parameters.
    inGainAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, ids::inGainDb, inGainSlider);
    vrkAaxAutomation::tagParameterControl (inGainSlider, state, ids::inGainDb);
    clampCeilAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, ids::clampCeilDb, clampSlider);
    vrkAaxAutomation::tagParameterControl (clampSlider, state, ids::clampCeilDb);
    makeSliderAttachment (state, ids::outGainDb, outGainSlider, outGainAttachment);
    makeSliderAttachment (state, ids::releaseMs, releaseKnob, releaseAttachment);
    makeSliderAttachment (state, ids::inputHpf, hpfKnob, inputHpfAttachment);
    makeSliderAttachment (state, ids::inputLpf, lpfKnob, inputLpfAttachment);

    // Filter captions and the level sliders' name labels.
    setUpFilterLabel (hpfLabel, "hpf");
    setUpFilterLabel (lpfLabel, "lpf");
    // setUpSliderNameLabel leaves these labels empty, transparent and hidden. The lines after it
    // give them text, show them at full alpha and colour the clamp label pink.
    for (auto* l : { &inLabel, &clampLabel, &outLabel })
        setUpSliderNameLabel (*l, juce::Colour (murok::colours::darkGrey));
    inLabel.setText ("IN", juce::dontSendNotification);
    clampLabel.setText ("CLAMP", juce::dontSendNotification);
    outLabel.setText ("OUT", juce::dontSendNotification);
    clampLabel.setColour (juce::Label::textColourId, juce::Colour (murok::colours::pink));
    for (auto* l : { &inLabel, &clampLabel, &outLabel })
    {
        l->setAlpha (1.0f);
        l->setVisible (true);
    }
    inGainSlider.setNameLabel (&inLabel);
    clampSlider.setNameLabel (&clampLabel);
    outGainSlider.setNameLabel (&outLabel);

    // Preset list and name.
    if (! presetListReady)
        refreshPresetList();
    refreshPresetDisplay();

    // The bypass veil for the current bypass state, at once, without a fade.
    if (auto* bypass = state.getParameter (ids::bypassOn))
    {
        // A normalised value above 0.5 counts as bypassed. The veil is then shown at 0.8 alpha
        // straight away and raised to the front without taking focus.
        bypassShown = bypass->getValue() > 0.5f;
        if (bypassShown)
        {
            bypassOverlay.setAlpha (0.8f);
            bypassOverlay.setVisible (true);
            bypassOverlay.toFront (false);
        }
        else
        {
            bypassOverlay.setAlpha (0.0f);
            bypassOverlay.setVisible (false);
        }
    }

    // From here on the editor follows the processor: poller and parameter listeners. The poller
    // ticks on the processor's own poller, which runs anyway, rather than waking the message thread
    // at times of its own; in a window, both ride on the window's frames.
    processorRef.messagePoller.addFollower (updatePoller);
    // Each display frame drives the processor's poller while this editor is attached to a screen,
    // and the editor's poller follows it.
    frameTicks = juce::VBlankAttachment (this, [this] { processorRef.messagePoller.frameTick(); });
    // Listeners are added only for ids the tree actually has, so an id in trackedParamOrder with
    // no parameter is skipped. Bypass is registered separately.
    for (auto* id : ids::trackedParamOrder)
        if (state.getParameter (id) != nullptr)
            state.addParameterListener (id, this);
    if (state.getParameter (ids::bypassOn) != nullptr)
        state.addParameterListener (ids::bypassOn, this);

    // Background and text colours for the current grit setting, without a fade.
    if (auto* grit = state.getRawParameterValue (ids::grit))
    {
        // Passing false for the animation means a window that opens with grit on decodes the grit
        // picture on the spot (see showGritBackground).
        const bool on = grit->load() > 0.5f;
        showGritBackground (on, false);
        applyGritTextColours (on);
    }

    // The strips that join the top bar's paired buttons, drawn behind them.
    joinedUnderlay.joints[0] = { &prevPresetButton, &presetDisplayButton };
    joinedUnderlay.joints[1] = { &presetDisplayButton, &nextPresetButton };
    joinedUnderlay.joints[2] = { &slotAButton, &slotBButton };
    joinedUnderlay.colour = juce::Colour (BarButton::menuRowFill);
    joinedUnderlay.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (joinedUnderlay);
    joinedUnderlay.setBounds (0, 0, editorWidth, editorHeight);
    joinedUnderlay.toBehind (&prevPresetButton);
}

// Nothing is painted here, because the opaque grit layer covers the whole window.
void MuROKAudioProcessorEditor::paint (juce::Graphics&) {}

// Every control takes a fixed rectangle from EditorLayout whatever the window's size. Only the
// full-window layers, the dismiss layer and the bypass veil use the current width and height.
void MuROKAudioProcessorEditor::resized()
{
    // setSize runs this during construction before the background layer exists.
    const int W = getWidth(), H = getHeight();

    // The underlay is a plain member and already exists when the constructor's setSize lands here,
    // so it needs no null check.
    joinedUnderlay.setBounds (0, 0, W, H);
    joinedUnderlay.repaint();
    if (gritLayer != nullptr)
        gritLayer->setBounds (0, 0, W, H);
    infoDismissLayer.setBounds (0, 0, W, H);

    prevPresetButton.setBounds (EditorLayout::prevPresetButton);
    bypassButton.setBounds (EditorLayout::bypassButton);
    sidePanelButton.setBounds (EditorLayout::sidePanelButton);
    slotBButton.setBounds (EditorLayout::slotBButton);
    slotAButton.setBounds (EditorLayout::slotAButton);
    nextPresetButton.setBounds (EditorLayout::nextPresetButton);
    presetDisplayButton.setBounds (EditorLayout::presetDisplayButton);

    sidePanel.setBounds (EditorLayout::sidePanel);
    developerPanel.setBounds (EditorLayout::developerPanel);
    modeButton.setBounds (EditorLayout::modeButton);
    linkModeButton.setBounds (EditorLayout::linkModeButton);
    safeModeButton.setBounds (EditorLayout::safeModeButton);
    hpfKnob.setBounds (EditorLayout::hpfKnob);
    lpfKnob.setBounds (EditorLayout::lpfKnob);
    hpfLabel.setBounds (EditorLayout::hpfLabel);
    lpfLabel.setBounds (EditorLayout::lpfLabel);
    versionLabel.setBounds (EditorLayout::versionLabel);
    stageOneButton.setBounds (EditorLayout::stageOneButton);
    stageTwoButton.setBounds (EditorLayout::stageTwoButton);
    svButton.setBounds (EditorLayout::svButton);

    infoToggleButton.setBounds (EditorLayout::infoToggleButton);
    infoPanel.setBounds (EditorLayout::infoPanel);
    manualButton.setBounds (EditorLayout::manualButton);
    websiteButton.setBounds (EditorLayout::websiteButton);
    shortcutsButton.setBounds (EditorLayout::shortcutsButton);

    inGainSlider.setBounds (EditorLayout::inGainSlider);
    clampSlider.setBounds (EditorLayout::clampSlider);
    outGainSlider.setBounds (EditorLayout::outGainSlider);
    inLabel.setBounds (EditorLayout::inLabel);
    clampLabel.setBounds (EditorLayout::clampLabel);
    outLabel.setBounds (EditorLayout::outLabel);
    releaseKnob.setBounds (EditorLayout::releaseKnob);

    warmButton.setBounds (EditorLayout::warmButton);
    claraButton.setBounds (EditorLayout::claraButton);
    trafoButton.setBounds (EditorLayout::trafoButton);
    tubeButton.setBounds (EditorLayout::tubeButton);
    gritButton.setBounds (EditorLayout::gritButton);
    fxButton.setBounds (EditorLayout::fxButton);
    // The flashes take their toggles' bounds here, and attachToggleFlash sets them again on each
    // click.
    warmFlash.setBounds (warmButton.getBounds());
    claraFlash.setBounds (claraButton.getBounds());
    trafoFlash.setBounds (trafoButton.getBounds());
    tubeFlash.setBounds (tubeButton.getBounds());
    gritFlash.setBounds (gritButton.getBounds());
    fxFlash.setBounds (fxButton.getBounds());

    grBar.setBounds (EditorLayout::grBar);
    ledBar.setBounds (EditorLayout::ledBar);
    // The veil covers everything below the top bar, so the bar stays usable while bypassed. jmax
    // keeps its height from going negative: with a bar height of 40 and H of 300 it spans 260
    // pixels, and with H below 40 it has zero height.
    bypassOverlay.setBounds (0, EditorLayout::topBarHeight, W, juce::jmax (0, H - EditorLayout::topBarHeight));

    restackOverlays();
}

// Clicks that arrive during teardown, or with no button, are dropped before anything is touched.
void MuROKAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (isBeingDestroyed.load() || button == nullptr)
        return;

    // Every bar button except the preset display gets the press flash. The flash copies the
    // button's corner shape and moves into the button's parent (top bar, side panel or info panel)
    // so the two share coordinates, then it pulses over the button.
    if (auto* bar = dynamic_cast<BarButton*> (button); bar != nullptr && bar != &presetDisplayButton)
    {
        pressFlash.setFillColour (juce::Colour (murok::colours::white));
        pressFlash.setCorners (bar->getCornerRadius(), bar->isTopLeftRounded(), bar->isTopRightRounded(),
                               bar->isBottomLeftRounded(), bar->isBottomRightRounded());
        // The flash is moved to a new parent only when the clicked button lives somewhere else.
        if (auto* parent = bar->getParentComponent(); parent != nullptr && pressFlash.getParentComponent() != parent)
        {
            if (auto* old = pressFlash.getParentComponent())
                old->removeChildComponent (&pressFlash);
            parent->addAndMakeVisible (pressFlash);
        }
        pressFlash.setBounds (bar->getBounds());
        pressFlash.toFront (false);
        pressFlash.pulse (60, 260, 0.4f, 1);
    }

    if (button == &slotAButton)
    {
        // The slot buttons do not toggle on click, so both selections are set by hand after the
        // processor switches. The preset name is then shown for the new slot.
        processorRef.switchToStateA();
        slotAButton.setSelected (true);
        slotBButton.setSelected (false);
        refreshPresetDisplay();
    }
    else if (button == &slotBButton)
    {
        processorRef.switchToStateB();
        slotAButton.setSelected (false);
        slotBButton.setSelected (true);
        refreshPresetDisplay();
    }
    else if (button == &prevPresetButton)
        stepPreset (-1);
    else if (button == &nextPresetButton)
        stepPreset (1);
    else if (button == &presetDisplayButton)
        togglePresetBrowser();
    else if (button == &modeButton)
    {
        // Mode flips between 0 and 1. The index is read back after the write so the caption shows
        // the stored value.
        setChoiceParameter (murok::ids::mode, currentChoiceIndex (murok::ids::mode) == 0 ? 1 : 0);
        refreshModeButton (currentChoiceIndex (murok::ids::mode));
    }
    else if (button == &safeModeButton)
    {
        // The safe limiter mode cycles 0, 1, 2 and back to 0.
        setChoiceParameter (murok::ids::safeLimiterMode, (currentChoiceIndex (murok::ids::safeLimiterMode) + 1) % 3);
        refreshSafeModeButton (currentChoiceIndex (murok::ids::safeLimiterMode));
    }
    else if (button == &linkModeButton)
    {
        // A click on the link button changes nothing while the button is disabled.
        if (linkModeButton.isEnabled())
        {
            setChoiceParameter (murok::ids::clampLinkMode, (currentChoiceIndex (murok::ids::clampLinkMode) + 1) % 2);
            refreshLinkModeButton();
        }
    }
    else if (button == &stageOneButton)
    {
        // The stage cycles 0, 1, 2. jmax stops a negative value from surviving: a stored -2 gives
        // (-2 + 1) % 3 = -1, which becomes 0.
        processorRef.devStageOne = juce::jmax (0, (processorRef.devStageOne.load() + 1) % 3);
        refreshStageButton (stageOneButton, "ONE", processorRef.devStageOne.load());
    }
    else if (button == &stageTwoButton)
    {
        processorRef.devStageTwo = juce::jmax (0, (processorRef.devStageTwo.load() + 1) % 3);
        refreshStageButton (stageTwoButton, "TWO", processorRef.devStageTwo.load());
    }
    else if (button == &svButton)
    {
        // (v + 1) % 2 flips between 0 and 1, and jlimit keeps the result within that range.
        processorRef.devSvfOff = juce::jlimit (0, 1, (processorRef.devSvfOff.load() + 1) % 2);
        refreshSvButton();
    }
    else if (button == &manualButton)
    {
        // openWebLink is an optional callback; when it is unset these buttons do nothing.
        if (openWebLink)
            openWebLink (murok::links::manualsPage);
    }
    else if (button == &websiteButton)
    {
        if (openWebLink)
            openWebLink (murok::links::productPage);
    }
    else if (button == &shortcutsButton)
    {
        auto& word = processorRef.uiShortcutsEnabled;
        // The value written is the inverse of bit 0: a word with bit 0 set writes false, and a
        // clear bit 0 writes true.
        const bool enabled = (word.load() & 1) == 0;
        vrkUiShortcuts::writePreference (word, vrkUiShortcuts::getPreferenceFile (JucePlugin_Name), enabled);
        const int wrapperType = (int) processorRef.wrapperType;
        // Only plugin builds pass the change on to other subscribers of the same name and wrapper
        // type. The standalone build just writes the preference.
        if (wrapperType != (int) juce::AudioProcessor::wrapperType_Standalone)
            vrkUiShortcuts::notifyShortcutSubscribers (&word, JucePlugin_Name, wrapperType, enabled);
        refreshShortcutsButton();
    }
}

//==============================================================================
void MuROKAudioProcessorEditor::addTopBarButton (BarButton& button, bool clickingTogglesState)
{
    // Every top-bar button reports its clicks to buttonClicked. Only the ones flagged here flip
    // their own state.
    addAndMakeVisible (button);
    button.addListener (this);
    if (clickingTogglesState)
        button.setClickingTogglesState (true);
}

void MuROKAudioProcessorEditor::setUpToggleButton (juce::TextButton& toggle)
{
    // Toggles switch state on click, which their parameter attachments depend on. The dark grey
    // fill and the on and off text colours are drawn through the shared toggle look.
    toggle.setClickingTogglesState (true);
    toggle.setColour (juce::TextButton::buttonColourId, juce::Colour (murok::colours::darkGrey));
    toggle.setColour (juce::TextButton::textColourOffId, juce::Colour (murok::colours::greyCaption));
    toggle.setColour (juce::TextButton::textColourOnId, juce::Colour (murok::colours::darkGrey));
    toggle.setLookAndFeel (&toggleLookAndFeel);
    addAndMakeVisible (toggle);
}

void MuROKAudioProcessorEditor::attachToggleFlash (juce::Button& toggle, EphemeralOverlay& overlay)
{
    addChildComponent (overlay);
    overlay.setVisible (false);
    overlay.setInterceptsMouseClicks (false, false);
    overlay.setFillColour (juce::Colour (murok::colours::white).withAlpha ((juce::uint8) 0x66));
    overlay.setCorners (12.0f, true, true, true, true);

    // The previous handler is captured by value and called first. The toggle and overlay are
    // captured as raw pointers to editor members, so they live exactly as long as the editor.
    auto previous = toggle.onClick;
    toggle.onClick = [previous, t = &toggle, o = &overlay] {
        if (previous)
            previous();
        o->setBounds (t->getBounds());
        o->toFront (false);
        o->pulse (60, 260, 0.6f, 1);
    };
}

void MuROKAudioProcessorEditor::setUpLevelSlider (InteractiveSlider& slider, juce::LookAndFeel& look)
{
    slider.setSliderStyle (juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setLookAndFeel (&look);
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (murok::colours::nearBlack));
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    slider.setNumDecimalPlacesToDisplay (2);
    slider.setValueFontHeight (18.0f);
    // Clicking on the track does not jump the value; only a drag moves it.
    slider.setSliderSnapsToMousePosition (false);
    addAndMakeVisible (slider);
}

// The knob is not added to the editor here; the constructor places both filter knobs on the side
// panel. Values are shown as whole numbers.
void MuROKAudioProcessorEditor::setUpFilterKnob (InteractiveSlider& knob)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setLookAndFeel (smallKnobLookAndFeel.get());
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (murok::colours::nearBlack));
    knob.setNumDecimalPlacesToDisplay (0);
    knob.setDecimals (0);
    knob.setIntegerDisplay (true);
    knob.setValueFont ("Montserrat", 0);
    knob.setValueFontHeight (16.0f);
    knob.setWantsKeyboardFocus (false);
}

// Only the caption's text and look are set here; the side panel adds the label.
void MuROKAudioProcessorEditor::setUpFilterLabel (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (VrkUI::montserratMediumFont (16.0f));
    label.setColour (juce::Label::textColourId, juce::Colour (murok::colours::white));
    label.setJustificationType (juce::Justification::centred);
    label.setInterceptsMouseClicks (false, false);
}

void MuROKAudioProcessorEditor::setUpSliderNameLabel (juce::Label& label, juce::Colour colour)
{
    // The label is added to the editor but starts empty, hidden and transparent, so the caller
    // decides when it appears.
    addAndMakeVisible (label);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (VrkUI::jostBlackFont (26.0f));
    label.setColour (juce::Label::textColourId, colour);
    label.setInterceptsMouseClicks (false, false);
    label.setText ({}, juce::dontSendNotification);
    label.setAlpha (0.0f);
    label.setVisible (false);
}

void MuROKAudioProcessorEditor::makeSliderAttachment (
    juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, InteractiveSlider& slider,
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment)
{
    // The attachment is stored in the caller's slot before the control is tagged with the same
    // parameter id.
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId, slider);
    vrkAaxAutomation::tagParameterControl (slider, state, parameterId);
}

void MuROKAudioProcessorEditor::subscribeToShortcutPreference()
{
    // The stored preference is read into the processor's atomic word first. The subscription then
    // calls back whenever another editor changes it.
    vrkUiShortcuts::readPreference (processorRef.uiShortcutsEnabled, JucePlugin_Name);
    shortcutSubscription.subscribe (&processorRef.uiShortcutsEnabled, JucePlugin_Name, (int) processorRef.wrapperType,
                                    [this] { onShortcutPreferenceChanged(); });
}

void MuROKAudioProcessorEditor::showGritBackground (bool on, bool animate)
{
    // The constructor calls this before the layer exists only through resized, but the guard keeps
    // any early call harmless.
    if (gritLayer == nullptr)
        return;

    // Shown at once (a window opened with grit on), the grit picture is decoded now if it must be;
    // a switch fades without waiting for it, and the layer takes it once it has been decoded aside.
    if (on && ! bgGritImage.isValid())
    {
        // Once bgGritImage is valid this branch is skipped, so the picture is fetched at most once
        // per editor. Turning grit off never touches it.
        auto& grit = SharedPictures::gritBackgroundDecode();

        if (animate)
            grit.decodeAside();

        // A switch takes the picture only if it is already decoded. An opening with grit on calls
        // get, which waits for the decode.
        bgGritImage = animate ? grit.getIfDecoded() : grit.get();

        if (bgGritImage.isValid())
            gritLayer->setGritImage (bgGritImage);
        else
            gritLayer->awaitGritImage ([this, &grit] {
                bgGritImage = grit.getIfDecoded();
                return bgGritImage;
            });
    }

    gritLayer->setGrit (on, animate);
}

void MuROKAudioProcessorEditor::paintOverChildren (juce::Graphics&)
{
    // The time of the first paint is recorded only once. It starts the 500 ms delay before the
    // grit picture is decoded aside.
    if (! paintedOnce)
        firstPaintMs = juce::Time::getMillisecondCounter();

    paintedOnce = true;
}

const juce::Image& MuROKAudioProcessorEditor::fullBackground()
{
    // The full background is fetched on the first call and cached in bgImage for every later one.
    if (! bgImage.isValid())
        bgImage = SharedPictures::background();

    return bgImage;
}

void MuROKAudioProcessorEditor::applyGritTextColours (bool on)
{
    ::applyGritTextColours (
        on, GritTextTargets { inLabel, outLabel, clampLabel, inGainSlider, outGainSlider, clampSlider });
}

int MuROKAudioProcessorEditor::currentChoiceIndex (const juce::String& parameterId) const
{
    // The raw value is truncated to an index, so 1.0 gives 1. An unknown id gives 0.
    if (auto* raw = processorRef.apvts.getRawParameterValue (parameterId))
        return (int) raw->load();
    return 0;
}

void MuROKAudioProcessorEditor::setChoiceParameter (const juce::String& parameterId, int newIndex)
{
    if (auto* param = processorRef.apvts.getParameter (parameterId))
    {
        // The begin and end gesture calls around the write let the host record one automation
        // touch. convertTo0to1 maps the index through the parameter's range: for a range of 0 to
        // 2, index 1 becomes 0.5.
        param->beginChangeGesture();
        param->setValueNotifyingHost (param->convertTo0to1 ((float) newIndex));
        param->endChangeGesture();
    }
}

void MuROKAudioProcessorEditor::onShortcutPreferenceChanged()
{
    // The subscription can call in while the editor is being destroyed, so the refresh is skipped
    // then.
    if (! isBeingDestroyed.load())
        refreshShortcutsButton();
}
