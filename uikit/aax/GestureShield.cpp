/*
 * Implements the transparent shield that catches AAX automation clicks over the editor. hitTest
 * claims a point only while the live keys form an automation click, no modal component is up and a
 * tagged control lies below. mouseDown then records that control's parameter for the wrapper's
 * query. Component-listener callbacks keep the shield sized to the editor and in front of its
 * children.
 */
#include "uikit/aax/GestureShield.h"

#include "uikit/aax/AaxModifierState.h"
#include "uikit/aax/ParameterHitTest.h"
#include "uikit/aax/ParameterTag.h"

namespace vrkAaxAutomation
{
Editor::GestureShield::GestureShield (Editor& ownerToUse) : owner (ownerToUse)
{
    // The shield takes clicks but no keyboard focus and stays out of accessibility, so keyboard
    // and screen-reader use pass it by.
    setInterceptsMouseClicks (true, false);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setAccessible (false);

    owner.addAndMakeVisible (this);
    setBounds (owner.getLocalBounds());
    owner.addComponentListener (this);
}

Editor::GestureShield::~GestureShield() { owner.removeComponentListener (this); }

bool Editor::GestureShield::hitTest (int x, int y)
{
    // While searching, owner.getComponentAt reaches this shield again; returning false here makes
    // that lookup find what lies below.
    if (searching || ! readPhysicalKeys().leftButton || aaxModifierState() == 0
        || juce::Component::getCurrentlyModalComponent() != nullptr)
        return false;

    return findParameterAt ({ x, y }).found;
}

void Editor::GestureShield::mouseDown (const juce::MouseEvent& event)
{
    // This is reset first, so a click that doesn't qualify never leaves an earlier index for the
    // wrapper to read.
    recordedIndex = -1;

    if (aaxModifierState() == 0)
        return;

    const auto& mods = event.mods;

    if (! mods.isLeftButtonDown() || mods.isRightButtonDown() || mods.isMiddleButtonDown())
        return;

    recordedIndex = findParameterAt (event.getPosition()).index;
}

Editor::GestureShield::ParameterHit Editor::GestureShield::findParameterAt (juce::Point<int> point)
{
    const juce::ScopedValueSetter<bool> lookingBelow (searching, true);

    const auto editorPoint = owner.getLocalPoint (this, point);
    auto* hit = owner.getComponentAt (editorPoint);

    if (hit == nullptr)
        return {};

    // Typing fields are never taken over.
    for (auto* c = hit; c != nullptr && c != &owner; c = c->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
            return {};

    // The walk goes up from the hit component to the editor, so a click on an inner part of a
    // tagged control still finds the tag. The nearest tag or ParameterHitTest wins, and a disabled
    // component or parent on the way ends the search with nothing.
    for (auto* c = hit; c != nullptr && c != &owner; c = c->getParentComponent())
    {
        auto* parent = c->getParentComponent();

        if (! c->isEnabled() || (parent != nullptr && ! parent->isEnabled()))
            return {};

        int index = -1;
        bool found = false;

        if (auto* multi = dynamic_cast<ParameterHitTest*> (c))
        {
            found = true;
            index = multi->getParameterIndexAt (c->getLocalPoint (&owner, editorPoint));
        }
        else if (const auto* tag = c->getProperties().getVarPointer (parameterPropertyId()))
        {
            found = true;
            index = static_cast<int> (*tag);
        }

        if (found)
        {
            const auto& parameters = owner.processor.getParameters();
            const bool automatable =
                index >= 0 && index < parameters.size() && parameters.getUnchecked (index)->isAutomatable();
            return { true, automatable ? index : -1 };
        }
    }

    return {};
}

void Editor::GestureShield::componentMovedOrResized (juce::Component& component, bool, bool)
{
    if (&component == &owner)
        setBounds (owner.getLocalBounds());
}

void Editor::GestureShield::componentChildrenChanged (juce::Component& component)
{
    if (&component != &owner || restacking)
        return;

    const juce::ScopedValueSetter<bool> bringingForward (restacking, true);
    // Bringing the shield forward reorders the owner's children, which notifies this listener
    // again; the restacking flag ends that loop.
    toFront (false);
}
} // namespace vrkAaxAutomation
