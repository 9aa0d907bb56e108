#pragma once

#include "editor/looks/AnimatedMuRokTextButton.h"
#include "editor/layout/EditorLayout.h"
#include "editor/looks/GritBackgroundLayer.h"
#include "editor/panels/InfoPanelDismissLayer.h"
#include "editor/panels/InfoPanelToggleButton.h"
#include "editor/looks/MuRokButtonLAF.h"
#include "editor/meters/MuRokGRBar.h"
#include "editor/looks/MuRokKnobLAF.h"
#include "editor/meters/MuRokLEDBar.h"
#include "editor/looks/MuRokLookAndFeel.h"
#include "editor/looks/MuRokSmallWhiteKnobLAF.h"
#include "editor/looks/MuRokThumbLAF.h"
#include "editor/looks/TransparentCalloutLaf_Global.h"
#include "editor/looks/VarnokHitboxLNF.h"
#include "editor/panels/WebLinks.h"
#include "engine/processor/MessageThreadPoller.h"
#include "presets/PresetListModel.h"
#include "presets/PresetListSnapshot.h"
#include "uikit/aax/AutomationEditor.h"
#include "uikit/controls/BarButton.h"
#include "uikit/controls/EphemeralOverlay.h"
#include "uikit/controls/InfoPanel.h"
#include "uikit/controls/InteractiveSlider.h"
#include "uikit/dialog/DialogStack.h"
#include "uikit/dialog/ModalTransitionHost.h"
#include "uikit/rescale/JoinedUnderlay.h"
#include "uikit/shortcuts/ShortcutSubscription.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class MuROKAudioProcessor;
class PresetStore;

// The product window: a fixed 800 x 480 component holding every control of the plug-in. The host
// never sees it directly: createEditor hands it to the rescale wrapper, which shows it scaled.
class MuROKAudioProcessorEditor : public vrkAaxAutomation::Editor,
                                  public juce::ComponentListener,
                                  public juce::Button::Listener,
                                  public juce::ChangeListener,
                                  public juce::AudioProcessorValueTreeState::Listener,
                                  public juce::AsyncUpdater,
                                  public VrkDialog::DialogStack
{
public:
    using MuRokLEDBar = ::MuRokLEDBar;
    using MuRokGRBar = ::MuRokGRBar;

    static constexpr int editorWidth = EditorLayout::width;
    static constexpr int editorHeight = EditorLayout::height;

    explicit MuROKAudioProcessorEditor (MuROKAudioProcessor& processor);
    ~MuROKAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    void componentVisibilityChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;

    // The dialog stack: hosts shown over the whole window, newest on top.
    Varnok::ui::ModalTransitionHost*
        pushEmbeddedDialog (std::unique_ptr<Varnok::ui::ModalTransitionHost> host) override;
    void closeEmbeddedDialog (Varnok::ui::ModalTransitionHost* host) override;

    // A question or notice (an empty cancel caption hides CANCEL): 1 for the confirm button, 0 for cancel.
    void showConfirmDialog (const juce::String& title, const juce::String& message, const juce::String& okText,
                            const juce::String& cancelText, std::function<void (int)> onResult);
    // The name prompt: the code and the text in the field when it was answered.
    void showPresetNameDialog (const juce::String& title, const juce::String& message, const juce::String& initialText,
                               std::function<void (int, const juce::String&)> onResult);

    // Panels and the z-order pass.
    void setBarButtonColours (BarButton& button, juce::Colour fill, juce::Colour caption, juce::Colour accent);
    void refreshModeButton (int value);
    void refreshSafeModeButton (int value);
    void refreshLinkModeButton();
    void refreshStageButton (BarButton& button, const juce::String& prefix, int value);
    void refreshSvButton();
    void refreshShortcutsButton();
    void toggleSidePanel();
    void toggleInfoPanel();
    void updateDeveloperPanelVisibility();
    void restackOverlays();

    bool isTextEditorFocused() const;

    // Preset display, browser and state menu hooks.
    void refreshPresetList();
    void refreshPresetDisplay();
    void stepPreset (int direction);
    void togglePresetBrowser();
    void closePresetBrowser();
    void dismissStateMenu();
    void showStateMenu (int slot, BarButton& button);
    void flashSlotButton (int slot);
    void loadPreset (const juce::String& key);

    // Save and delete flows started from the preset menu.
    void showSavePresetDialog();
    void deleteCurrentPreset();
    void releaseMenuHoverLock();
    void onShortcutPreferenceChanged();

    // A/B state menu, state clipboard and preset menu.
    bool copySlotState (int slot);
    bool pasteStateIntoSlot (int slot);
    bool clipboardHoldsPasteableState() const;
    void showPresetBrowser();
    // The listed preset key written exactly as key, else one that differs in letter case alone,
    // else empty.
    juce::String listedPresetKey (const juce::String& key) const;
    // The file a load of key reads: key resolved as the list spells it.
    juce::File presetFileOfKey (const juce::String& key) const;
    void listenToCallout (juce::CallOutBox& callout);
    void stopListeningToCallouts();
    // Made on the message thread at construction: other threads only copy it.
    const juce::Component::SafePointer<MuROKAudioProcessorEditor> weakThis { this };
    std::vector<juce::Component::SafePointer<juce::CallOutBox>> launchedCallouts;
    // The reopen guard's millisecond counter; tests put a clock of their own here.
    juce::uint32 (*browserClock)() = juce::Time::getMillisecondCounter;

    // The rest of the save and delete flows (EditorPresetFlows.cpp): the answers of their dialogs
    // and the save itself, which reloads what it wrote.
    void onPresetNameEntered (int code, const juce::String& text);
    void saveUserPreset (const juce::String& name);
    void onDeleteConfirmed (int code);

    // Keyboard shortcuts (EditorShortcuts.cpp): a key becomes an EditorCommand code, carried out at once.
    bool keyPressed (const juce::KeyPress& key) override;
    void handleCommandMessage (int commandId) override;

    // What MANUAL and WEBSITE open an address with; tests put their own here.
    murok::links::Launcher openWebLink = murok::links::defaultBrowserLauncher();

    //==============================================================================
    Varnok::rt::MessageThreadPoller updatePoller;
    // Shown in a window, the processor's poller (and this editor's with it) ticks on the window's
    // frames, in the wake-up that paints.
    juce::VBlankAttachment frameTicks;
    std::vector<std::unique_ptr<Varnok::ui::ModalTransitionHost>> dialogStack;
    std::atomic<int> openDialogCount { 0 };
    juce::Component::SafePointer<juce::Component> currentDialog;
    PresetStore* presetStore = nullptr;
    std::vector<PresetListEntry> presetList;
    bool presetListReady = false;
    std::shared_ptr<const PresetListSnapshot> presetListSnapshot; // what presetList was taken from
    std::map<juce::String, bool> folderOpenStates;
    juce::uint32 browserReopenGuardMs = 0;
    juce::Component::SafePointer<juce::CallOutBox> presetBrowser;
    juce::Component::SafePointer<juce::CallOutBox> stateMenuCallout;
    std::unique_ptr<TransparentCalloutLaf_Global> calloutLookAndFeel;
    std::atomic<bool> isBeingDestroyed { false };
    MuROKAudioProcessor& processorRef;
    juce::Image bgImage; // only once shown other than at 100 %
    juce::Image bgShownImage;
    juce::Image bgGritImage; // once decoded
    bool paintedOnce = false, gritDecodeAsked = false;
    juce::uint32 firstPaintMs = 0;
    juce::Image knobWhiteImage;
    juce::Image sliderWhiteImage;
    juce::Image sliderPinkImage;
    std::unique_ptr<GritBackgroundLayer> gritLayer;
    vrkUiShortcuts::Subscription shortcutSubscription;
    std::atomic<bool> pendingBypassChange { false }, pendingBypassOn { false }, pendingGritChange { false },
        pendingGritOn { false }, pendingLinkModeChange { false }, pendingModeChange { false },
        pendingSafeModeChange { false };
    int lastStateRevision = -1;
    BarButton prevPresetButton;
    BarButton nextPresetButton;
    BarButton presetDisplayButton;
    BarButton slotAButton;
    BarButton slotBButton;
    BarButton sidePanelButton;
    BarButton bypassButton;
    InfoPanel sidePanel;
    InfoPanel developerPanel;
    BarButton modeButton;
    BarButton safeModeButton;
    BarButton linkModeButton;
    BarButton stageOneButton;
    BarButton stageTwoButton;
    BarButton svButton;
    BarButton manualButton;
    BarButton websiteButton;
    BarButton shortcutsButton;
    juce::Label versionLabel;
    juce::ComponentAnimator panelAnimator;
    std::unique_ptr<VarnokHitboxLNF> hitboxLookAndFeel;
    InfoPanelDismissLayer infoDismissLayer;
    InfoPanel infoPanel;
    InfoPanelToggleButton infoToggleButton;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> inGainAttachment, outGainAttachment,
        clampCeilAttachment, releaseAttachment, inputHpfAttachment, inputLpfAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> warmAttachment, trafoAttachment,
        tubeAttachment, claraAttachment, gritAttachment, fxAttachment, bypassAttachment;
    MuRokButtonLAF toggleLookAndFeel;
    AnimatedMuRokTextButton warmButton { "warm" }, trafoButton { "trafo" }, tubeButton { "tube" },
        claraButton { "clara" }, gritButton { "grit" }, fxButton { "fx" };
    InteractiveSlider inGainSlider, outGainSlider, clampSlider;
    InteractiveSlider releaseKnob;
    InteractiveSlider hpfKnob, lpfKnob;
    juce::Label inLabel, clampLabel, outLabel;
    juce::Label hpfLabel, lpfLabel;
    std::unique_ptr<MuRokThumbLAF> thumbWhiteLookAndFeel;
    std::unique_ptr<MuRokThumbLAF> thumbPinkLookAndFeel;
    std::unique_ptr<MuRokKnobLAF> knobLookAndFeel;
    std::unique_ptr<MuRokSmallWhiteKnobLAF> smallKnobLookAndFeel;
    bool developerPanelVisible = false;
    MuRokLEDBar ledBar;
    MuRokGRBar grBar;
    MuRokLookAndFeel mainLookAndFeel;
    EphemeralOverlay bypassOverlay;
    EphemeralOverlay presetDisplayFlash;
    EphemeralOverlay pressFlash;
    EphemeralOverlay warmFlash, trafoFlash, tubeFlash, claraFlash, gritFlash, fxFlash;
    bool bypassShown = false;
    vrkRescale::JoinedUnderlay joinedUnderlay;

private:
    void addTopBarButton (BarButton& button, bool clickingTogglesState);
    void setUpToggleButton (juce::TextButton& toggle);
    void attachToggleFlash (juce::Button& toggle, EphemeralOverlay& overlay);
    void setUpLevelSlider (InteractiveSlider& slider, juce::LookAndFeel& look);
    void setUpFilterKnob (InteractiveSlider& knob);
    void setUpFilterLabel (juce::Label& label, const juce::String& text);
    void setUpSliderNameLabel (juce::Label& label, juce::Colour colour);
    void makeSliderAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                               InteractiveSlider& slider,
                               std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment);
    void subscribeToShortcutPreference();
    void showGritBackground (bool on, bool animate);
    const juce::Image& fullBackground();
    void applyGritTextColours (bool on);
    void setChoiceParameter (const juce::String& parameterId, int newIndex);
    int currentChoiceIndex (const juce::String& parameterId) const;
    void fadeOutPanel (juce::Component& panel);
    void fadeInPanel (juce::Component& panel);
    juce::Rectangle<int> meterAreaUnderSidePanel (const juce::Component& meter) const;
    void cancelOwnAnimations();
    void detachCallbacks();
    void releaseParameterAttachments();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuROKAudioProcessorEditor)
};
