/*
 * A self-deleting entry capsule with three states: opening, fullyOpen and closing. open adds it to
 * a parent, registers it as a global mouse listener so outside presses can dismiss it, and starts
 * a fade-in. commit and dismiss each unregister the listener, run their callback and start the
 * fade-out. Both return at once once closing has begun, so only one of them takes effect.
 * timerCallback drives both fades from the millisecond counter and, once the fade-out ends, calls
 * onClosed and deletes the capsule.
 */
#include "uikit/controls/InlineInputCapsule.h"

#include "uikit/controls/Typefaces.h"

namespace
{
constexpr float entryFontHeight = 26.0f;
constexpr int fadeTickMs = 16;

void makeFieldTransparent (juce::TextEditor& editor, juce::Colour textColour)
{
    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                     juce::TextEditor::focusedOutlineColourId, juce::TextEditor::shadowColourId,
                     juce::TextEditor::highlightColourId })
        editor.setColour (id, juce::Colours::transparentBlack);

    editor.setColour (juce::TextEditor::textColourId, textColour);
    editor.setColour (juce::CaretComponent::caretColourId, textColour);
    editor.setColour (juce::TextEditor::highlightedTextColourId, textColour);
}
} // namespace

InlineInputCapsule::InlineInputCapsule()
{
    // Hidden and fully transparent until open fades it in.
    setVisible (false);
    setAlpha (0.0f);
    setOpaque (false);
    setInterceptsMouseClicks (true, true);
    addChildComponent (editor);
}

InlineInputCapsule::~InlineInputCapsule()
{
    // Removes the global listener only if commit or dismiss has not already done so.
    if (listeningGlobally)
        juce::Desktop::getInstance().removeGlobalMouseListener (this);

    stopTimer();
}

void InlineInputCapsule::open (juce::Component* parent, juce::Rectangle<int> area, juce::Colour textColour)
{
    if (parent == nullptr)
        return;

    juce::Desktop::getInstance().addGlobalMouseListener (this);
    listeningGlobally = true;

    setVisible (true);
    parent->addAndMakeVisible (this);
    // Centred on area. Example: area (100, 40, 120, 20) gives x = 100 + 60 - 32 = 128 and y = 40 +
    // 10 - 16 = 34.
    setBounds (area.getX() + area.getWidth() / 2 - capsuleWidth / 2,
               area.getY() + area.getHeight() / 2 - capsuleHeight / 2, capsuleWidth, capsuleHeight);

    const auto fontHeight = juce::roundToInt (entryFontHeight);
    // With font height 26 the field sits at y = (32 - 26 - 2) / 2 = 2, 48 wide and 28 tall, with 8
    // pixels of margin on each side.
    editor.setBounds (8, juce::jmax ((capsuleHeight - fontHeight - 2) / 2, 0), juce::jmax (getWidth() - 16, 0),
                      fontHeight + 2);
    editor.setVisible (true);
    editor.setOpaque (false);
    editor.setJustification (juce::Justification::centred);
    editor.setMultiLine (false);
    editor.setIndents (0, 0);
    editor.setBorder ({});
    editor.setFont (VrkUI::jostBlackFont (entryFontHeight));
    makeFieldTransparent (editor, textColour);
    editor.setText ({}, false);

    // Focus is only asked for once the field is on screen.
    if (editor.isShowing())
        editor.grabKeyboardFocus();
    editor.setCaretVisible (true);

    editor.onReturnKey = [this] { commit(); };
    editor.onEscapeKey = [this] { dismiss(); };
    // Each of the three callbacks captures this. They stay valid until timerCallback deletes the
    // capsule.
    editor.onFocusLost = [this] { dismiss(); };

    state = opening;
    stateStart = juce::Time::getMillisecondCounter();
    // Fade times are measured from stateStart, not counted in ticks, so a late tick still gives
    // the right alpha.
    startTimer (fadeTickMs);
    toFront (true);
}

void InlineInputCapsule::commit()
{
    // Once closing, a second Return, Escape, focus loss or outside press changes nothing.
    if (state == closing)
        return;

    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    listeningGlobally = false;

    if (onCommit != nullptr)
    {
        // The callback may clear the capsule's own callbacks; it runs from a copy.
        auto callback = onCommit;
        // The text is trimmed before it is handed on.
        callback (editor.getText().trim());
    }

    startClosing();
}

void InlineInputCapsule::dismiss()
{
    if (state == closing)
        return;

    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    listeningGlobally = false;

    if (onDismiss != nullptr)
    {
        // Run from a copy, as in commit, in case the callback clears onDismiss.
        auto callback = onDismiss;
        callback();
    }

    startClosing();
}

void InlineInputCapsule::startClosing()
{
    // The state is set to closing before the focus moves. Losing the focus calls dismiss, which
    // then returns at once.
    state = closing;
    stateStart = juce::Time::getMillisecondCounter();
    startTimer (fadeTickMs);

    // The keys go back to where the capsule was opened (the window's shortcuts live there), unless
    // the focus has already moved on to something else.
    if (editor.hasKeyboardFocus (false))
        if (auto* parent = getParentComponent())
            parent->grabKeyboardFocus();
}

void InlineInputCapsule::mouseDown (const juce::MouseEvent& e)
{
    // Presses anywhere in the application arrive here through the global listener.
    if (! getScreenBounds().contains (e.getScreenPosition()))
        dismiss();
}

void InlineInputCapsule::timerCallback()
{
    const auto elapsed = (float) (juce::Time::getMillisecondCounter() - stateStart);

    if (state == opening)
    {
        // With fadeInMs 50, the first 16 ms tick gives alpha 0.32, and alpha reaches 1 on about
        // the fourth tick.
        const auto fraction = juce::jlimit (0.0f, 1.0f, elapsed / (float) fadeInMs);
        setAlpha (fraction);

        if (fraction >= 1.0f)
        {
            // Fully open, the timer stops and the capsule waits for commit or dismiss.
            state = fullyOpen;
            stopTimer();
        }
    }
    else if (state == closing)
    {
        const auto fraction = juce::jlimit (0.0f, 1.0f, elapsed / (float) fadeOutMs);
        setAlpha (1.0f - fraction);

        if (fraction >= 1.0f)
        {
            stopTimer();

            if (onClosed != nullptr)
            {
                auto callback = onClosed;
                callback();
            }

            // Nothing may touch the capsule's members after this, which is why onClosed ran first
            // and from a copy.
            delete this;
        }
    }
}
