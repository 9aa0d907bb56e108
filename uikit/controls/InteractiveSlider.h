#pragma once

#include "uikit/controls/DeferredInlineEditors.h"
#include "uikit/controls/InlineInputCapsule.h"
#include "uikit/controls/SensitivityScaledDrag.h"
#include "uikit/controls/SliderValueText.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The slider of every continuous control: a fixed drag rate with a fine rate on Shift, the value
// shown while the control is touched (cross-faded into its name label, or painted over the slider
// when it has none), and double-click entry of a typed value. The component property
// SliderTextRules::filterProperty (a filter parameter's identifier) gives a filter knob its off texts.
class InteractiveSlider : public juce::Slider, public juce::Timer
{
public:
    // The in-place entry field of a slider without a name label.
    class InlineEditLabel : public juce::Label
    {
    public:
        InlineEditLabel (juce::Colour textColour, float fontHeight, const juce::String& fontFamily, int fontStyle);

    protected:
        juce::TextEditor* createEditorComponent() override;

    private:
        const juce::Colour textColour;
        const float fontHeight;
        const juce::String fontFamily;
        const int fontStyle;
    };

    InteractiveSlider();
    ~InteractiveSlider() override;

    // The label shows the control's name and, while the control is touched, its value. It stays
    // owned by the caller; pass nullptr before deleting it.
    void setNameLabel (juce::Label* label);
    void setValueFont (const juce::String& family, int styleFlags);
    void setValueFontHeight (float height);
    void setDecimals (int decimals);
    void setIntegerDisplay (bool shouldRoundToIntegers);
    void setDrawsValueText (bool shouldDraw);

    // Closes any open entry at once, without committing it and without any of its callbacks.
    void dismissInlineEditors();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void valueChanged() override;
    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;
    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    // What the control shows, for its owner and for tests.
    float getValueShown() const noexcept { return valueShown; }
    int getLabelState() const noexcept { return labelState; }
    bool isInlineEditorOpen() const noexcept { return inlineEditorOpen; }
    InlineInputCapsule* getCapsule() const noexcept { return capsule.getComponent(); }
    InlineEditLabel* getInlineEditLabel() const noexcept;
    size_t getRetiredEditorCount() const noexcept { return retiredEditors.size(); }

    static constexpr int normalDragPixels = 500;
    static constexpr int fineDragPixels = 4000;

protected:
    // The clocks the fades run on; tests replace them.
    virtual juce::uint32 millisecondCounter() const;
    virtual juce::int64 wallClockMillis() const;

private:
    void startNameToValueFade();
    void showOwnValueText();
    void restoreNameLabel();
    void tickLabelCrossFade();
    void tickOwnValueFade();
    void enterLabelState (int newState);
    juce::String valueText();
    juce::Font valueTextFont() const;
    VrkUI::SliderTextRules textRules() const;
    bool dragFollowsSensitivity (const juce::ModifierKeys& mods) const;
    void openCapsule();
    void openInlineEditLabel();
    void commitCapsuleText (const juce::String& text);
    void commitInlineLabelText (InlineEditLabel* label);
    void setValueFromEntry (const juce::String& text);

    bool drawsValueText = true;
    bool ownFadeRunning = false;
    juce::int64 ownFadeStart = 0;
    float valueShown = 0.0f;
    VrkUI::DeferredInlineEditors retiredEditors;
    bool inlineEditorOpen = false;
    int dragPixels = normalDragPixels;
    int fineDragPixelCount = fineDragPixels;
    int decimals = 2;
    bool integerDisplay = false;
    float valueFontHeight = 26.0f;
    juce::String valueFontFamily { "Jost" };
    int valueFontStyle = juce::Font::bold;
    juce::Component::SafePointer<juce::Label> nameLabel;
    juce::String nameText;
    int labelState = 0;
    juce::uint32 stateStart = 0;
    bool released = false;
    int nameFadeOutMs = 100;
    int valueFadeInMs = 50;
    int holdMs = 2500;
    int valueFadeOutMs = 100;
    int nameFadeInMs = 50;
    juce::Component::SafePointer<InlineInputCapsule> capsule;
    VrkUI::SensitivityScaledDrag scaledDrag;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InteractiveSlider)
};
