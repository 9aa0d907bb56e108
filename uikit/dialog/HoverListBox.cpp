/*
 * Tracks the row under the pointer by listening to the mouse events of the list's row container,
 * the component the viewport shows. A change of row repaints the old and the new row so the model
 * can draw the highlight. Listening starts in the constructor, or later in resized if the
 * container does not exist yet. The destructor removes the listener only if it was added.
 */
#include "uikit/dialog/HoverListBox.h"

namespace VrkDialog
{
HoverListBox::HoverListBox (const juce::String& name, juce::ListBoxModel* listModel) : juce::ListBox (name, listModel)
{
    listenToRows();
}

HoverListBox::~HoverListBox()
{
    // Removes the listener only when one was added, so a box that never found its rows touches
    // nothing.
    if (listeningToRows)
        if (auto* rows = getRowContainer())
            rows->removeMouseListener (this);
}

juce::Component* HoverListBox::getRowContainer() const
{
    if (auto* listViewport = getViewport())
        return listViewport->getViewedComponent();

    return nullptr;
}

void HoverListBox::listenToRows()
{
    if (listeningToRows)
        return;

    if (auto* rows = getRowContainer())
    {
        // Passing true also delivers events from each row component nested inside the container.
        rows->addMouseListener (this, true);
        listeningToRows = true;
    }
}

void HoverListBox::updateHoverRow (const juce::MouseEvent& e)
{
    const auto local = e.getEventRelativeTo (this).getPosition();
    const int row = getRowContainingPosition (local.x, local.y);

    if (row == hoverRow)
        return;

    const int previous = hoverRow;
    hoverRow = row;

    // Repainting the previous row clears its highlight; the new row is repainted to draw it.
    if (previous >= 0)
        repaintRow (previous);

    if (row >= 0)
        repaintRow (row);
}

void HoverListBox::mouseMove (const juce::MouseEvent& e) { updateHoverRow (e); }

void HoverListBox::mouseDrag (const juce::MouseEvent& e) { updateHoverRow (e); }

void HoverListBox::mouseExit (const juce::MouseEvent&)
{
    // Leaving clears the highlight; nothing is repainted when no row was lit.
    if (hoverRow == -1)
        return;

    const int previous = hoverRow;
    hoverRow = -1;
    repaintRow (previous);
}

void HoverListBox::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Events from the rows reach us as their listener after they have already travelled up to the
    // viewport, which scrolled for them: taking them again would scroll twice per notch.
    if (auto* rows = getRowContainer())
        if (e.eventComponent == rows || rows->isParentOf (e.eventComponent))
            return;

    juce::ListBox::mouseWheelMove (e, wheel);
}

void HoverListBox::resized()
{
    juce::ListBox::resized();
    // The row container may only exist after the list's own layout, so listening is retried on
    // each resize; once listening, this does nothing.
    listenToRows();
}
} // namespace VrkDialog
