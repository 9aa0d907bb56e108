/*
 * Builds and runs the preset menu shown inside a callout. Every row is kept in allRows, and
 * rebuildVisibleRows filters them into visibleRows; the list box shows and indexes only
 * visibleRows. Which folders are open lives in the owner's map when one is given, else in
 * ownFolderState. Toggling a folder goes through toggleFolder, then rebuildVisibleRows, then
 * scrollToFolder, and updateSize resizes both this content and the enclosing CallOutBox from the
 * visible row count. resized lays out the optional notice and the list and does the one-time first
 * scroll to the current preset. Clicks run the owner's callbacks and then ask to close.
 */
#include "uikit/dialog/PresetCalloutContent.h"

#include "uikit/controls/ElevatedPanel.h"
#include "uikit/controls/Typefaces.h"
#include "uikit/dialog/PresetMenuIcons.h"
#include "uikit/ToolkitColours.h"

namespace VrkDialog
{
namespace
{
    // A disabled Delete row is never active, so its near-black text only ever sits on the hover
    // fill or the bare panel, never on this same near-black fill.
    const juce::Colour activeRowColour (VrkUI::colours::nearBlack);
    const juce::Colour hoverRowColour (VrkUI::colours::rowHoverGrey);
    const juce::Colour disabledActionColour (VrkUI::colours::nearBlack);
    const juce::Colour panelBase (VrkUI::colours::hoverGrey);
    constexpr float panelCornerRadius = 12.0f;

    bool isHeader (const PresetCalloutItem& item) { return item.kind == PresetCalloutItem::folderHeader; }
    bool isPreset (const PresetCalloutItem& item) { return item.kind == PresetCalloutItem::preset; }

    // Draws one line of text, centred vertically and cut short with an ellipsis when wider than
    // width. A negative height is treated as zero.
    void drawRowText (juce::Graphics& g, const juce::String& text, int x, int width, int height)
    {
        g.drawText (text, x, 0, width, juce::jmax (0, height), juce::Justification::centredLeft, true);
    }
} // namespace

// Shown above the list by resized whenever factoryUpdateFailed reports true.
const char* const PresetCalloutContent::noticeText =
    "Some factory presets couldn't be updated. If this continues, contact support.";

// visibleRows is declared before allRows, so it is built from the moved rows first and allRows
// then copies it. Swapping their declaration order would copy an empty vector.
PresetCalloutContent::PresetCalloutContent (std::vector<PresetCalloutItem> rows,
                                            std::function<void (const juce::String&)> chooseCallback,
                                            std::function<void()> saveCallback, std::function<void()> deleteCallback,
                                            bool deletingAllowed, FolderStates* ownersFolderState,
                                            std::function<void()> closeCallback,
                                            std::function<bool()> updateFailedQuery)
    : visibleRows (std::move (rows)),
      allRows (visibleRows),
      externalFolderState (ownersFolderState),
      onClose (std::move (closeCallback)),
      onChoose (std::move (chooseCallback)),
      onSave (std::move (saveCallback)),
      onDelete (std::move (deleteCallback)),
      factoryUpdateFailed (std::move (updateFailedQuery)),
      canDelete (deletingAllowed),
      list ("PresetList", this)
{
    // The panel has rounded corners, so the area outside them has to stay see-through.
    setOpaque (false);
    // Added hidden; resized decides at each layout whether the notice shows.
    addChildComponent (notice);

    addAndMakeVisible (list);
    list.setMultipleSelectionEnabled (false);
    // scrollToFolder and resized turn row indices into pixels with this same rowHeight.
    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    list.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId,
                                           juce::Colours::white.withAlpha ((juce::uint8) 0x80));
    list.getVerticalScrollBar().setColour (juce::ScrollBar::trackColourId, juce::Colour (VrkUI::colours::menuGrey));

    auto& states = folderState();

    // emplace leaves existing entries alone. A folder the owner's map already remembers keeps its
    // open or closed state, and folders seen for the first time start open.
    for (const auto& item : allRows)
        if (isHeader (item))
            states.emplace (item.folderName(), true);

    rebuildVisibleRows();

    // The current preset is found only if its folder is open. The scroll to it waits for resized
    // because the list has no size yet.
    if (firstVisibleCurrentRow() >= 0)
    {
        selectCurrentRow();
        scrollToCurrentPending = true;
    }

    setWantsKeyboardFocus (true);
}

// Detaches the model so the list, which is destroyed after this body, cannot call back into a
// half-destroyed object.
PresetCalloutContent::~PresetCalloutContent() { list.setModel (nullptr); }

int PresetCalloutContent::getNumRows() { return (int) visibleRows.size(); }

// A folder with no entry in the map counts as open.
bool PresetCalloutContent::isFolderOpen (const PresetCalloutItem& header) const
{
    const auto& states = folderState();
    const auto found = states.find (header.folderName());
    return found == states.end() || found->second;
}

// Index of the first visible preset marked current, or -1 when there is none or it is hidden in a
// closed folder.
int PresetCalloutContent::firstVisibleCurrentRow() const
{
    for (size_t i = 0; i < visibleRows.size(); ++i)
        if (isPreset (visibleRows[i]) && visibleRows[i].isCurrent)
            return (int) i;

    return -1;
}

void PresetCalloutContent::selectCurrentRow()
{
    // Selects without scrolling, since the third argument deselects others and the second skips
    // the scroll. Scrolling is handled only by resized and scrollToFolder.
    const int current = firstVisibleCurrentRow();

    if (current >= 0)
        list.selectRow (current, true, true);
    else
        list.deselectAllRows();
}

// Separators, Save and Delete rows always stay. A preset stays only if the last header above it is
// open, and presets before any header stay. For example, [A closed, a1, separator, save] becomes
// [A, separator, save]. The scroll position is saved and put back around the content update and
// resize.
void PresetCalloutContent::rebuildVisibleRows()
{
    auto* viewport = list.getViewport();
    const auto viewPosition = viewport != nullptr ? viewport->getViewPosition() : juce::Point<int>();

    visibleRows.clear();
    bool open = true;

    for (const auto& item : allRows)
    {
        if (isHeader (item))
        {
            open = isFolderOpen (item);
            visibleRows.push_back (item);
        }
        else if (! isPreset (item) || open)
        {
            visibleRows.push_back (item);
        }
    }

    list.updateContent();
    updateSize();

    if (viewport != nullptr)
        viewport->setViewPosition (viewPosition);

    // Row indices move when folders open or close, so the current preset's selection is worked out
    // again.
    selectCurrentRow();
    repaint();
}

// visibleRow is an index into visibleRows, as given by a click. A folder missing from the map was
// open, so the first toggle closes it. Afterwards the header is scrolled to the top.
void PresetCalloutContent::toggleFolder (int visibleRow)
{
    if (visibleRow < 0 || visibleRow >= (int) visibleRows.size())
        return;

    const auto name = visibleRows[(size_t) visibleRow].folderName();
    auto& states = folderState();
    const auto found = states.find (name);
    const bool wasOpen = found == states.end() || found->second;
    states[name] = ! wasOpen;

    rebuildVisibleRows();
    scrollToFolder (name);
}

// Puts the first header with this name at the top of the view. For example, a header at visible
// index 3 gives y = 3 * 28 = 84.
void PresetCalloutContent::scrollToFolder (const juce::String& name)
{
    if (name.isEmpty() || visibleRows.empty())
        return;

    for (size_t i = 0; i < visibleRows.size(); ++i)
    {
        if (isHeader (visibleRows[i]) && visibleRows[i].folderName() == name)
        {
            if (auto* viewport = list.getViewport())
                viewport->setViewPosition (viewport->getViewPositionX(), (int) i * rowHeight);

            return;
        }
    }
}

// The height shows at most 14 rows plus the margins. For example, 20 rows give 14 * 28 + 8 = 400
// and 3 rows give 92. The width is fixedWidth when it is set, else the current width.
void PresetCalloutContent::updateSize()
{
    const int shownRows = juce::jmin (maxVisibleRows, (int) visibleRows.size());
    const int newHeight = rowHeight * shownRows + 2 * margin;
    const int newWidth = fixedWidth > 0 ? fixedWidth : getWidth();

    auto* callout = findParentComponentOfClass<juce::CallOutBox>();

    // Not yet inside a callout: only this content is resized, and only when its size actually
    // changes.
    if (callout == nullptr)
    {
        if (getWidth() != newWidth || getHeight() != newHeight)
            setSize (newWidth, newHeight);

        return;
    }

    // The callout's top-left is pinned to the anchor when one is set, else to wherever the callout
    // is now.
    const auto topLeft = hasAnchor ? anchor : callout->getPosition();

    // The callout re-centres itself on its target whenever its content changes size, so it is put
    // back at the fixed top-left now and once more after that has happened.
    setSize (newWidth, newHeight);
    callout->setSize (newWidth, newHeight);
    callout->setTopLeftPosition (topLeft);

    // The callout is held through a safe pointer because it may be deleted before the delayed call
    // runs.
    juce::Timer::callAfterDelay (1, [safeCallout = juce::Component::SafePointer<juce::CallOutBox> (callout), topLeft] {
        if (safeCallout != nullptr)
            safeCallout->setTopLeftPosition (topLeft);
    });
}

void PresetCalloutContent::resized()
{
    const int innerWidth = juce::jmax (0, getWidth() - 2 * margin);
    const int innerHeight = juce::jmax (0, getHeight() - 2 * margin);
    int noticeHeight = 0;

    // Asked at every layout, so the notice appears or disappears on the next resize after the
    // owner's answer changes.
    if (factoryUpdateFailed != nullptr && factoryUpdateFailed())
    {
        // A font without a face of its own, resolved through the look the callout carries (with
        // this JUCE only the default look would be asked when drawing).
        auto face = getLookAndFeel().getTypefaceForFont (juce::Font (14.0f));
        notice.setFont (face != nullptr ? juce::Font (face).withHeight (14.0f) : juce::Font (14.0f));
        notice.setColour (juce::Label::textColourId, juce::Colours::white);
        notice.setText (noticeText, juce::dontSendNotification);
        notice.updateLayout();

        // The notice takes at most half the inner height. For example, with an inner height of 392
        // and a notice needing 40, the list gets 352.
        noticeHeight = juce::jmin (notice.getTextHeightForWidth (innerWidth), innerHeight / 2);
        notice.setBounds (margin, margin, innerWidth, noticeHeight);
        notice.setVisible (true);
    }
    else
    {
        notice.setVisible (false);
    }

    list.setBounds (margin, margin + noticeHeight, innerWidth, innerHeight - noticeHeight);

    // A one-shot flag set by the constructor. The current preset is placed one row below the top,
    // so current 5 gives y = 4 * 28 = 112 and current 0 gives 0.
    if (scrollToCurrentPending)
    {
        scrollToCurrentPending = false;
        const int current = firstVisibleCurrentRow();

        if (current >= 0)
        {
            list.selectRow (current, true, true);

            if (auto* viewport = list.getViewport())
                viewport->setViewPosition (viewport->getViewPositionX(), juce::jmax (0, current - 1) * rowHeight);
        }
    }
}

void PresetCalloutContent::paint (juce::Graphics& g)
{
    auto style = VrkUI::tintedPanelStyle (panelBase);
    style.cornerRadius = panelCornerRadius;
    VrkUI::drawElevatedPanel (g, getLocalBounds().toFloat(), style);
}

// A preset is active when it is current, whether selected or not. Save is active while selected,
// and Delete only while selected and deletable. Headers and separators never are.
bool PresetCalloutContent::isRowActive (const PresetCalloutItem& item, bool selected) const
{
    switch (item.kind)
    {
        case PresetCalloutItem::preset:
            return item.isCurrent;
        case PresetCalloutItem::savePreset:
            return selected;
        case PresetCalloutItem::deleteCurrentPreset:
            return selected && canDelete;
        default:
            return false;
    }
}

void PresetCalloutContent::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row < 0 || row >= (int) visibleRows.size())
        return;

    const auto& item = visibleRows[(size_t) row];
    // A 20 px strip on the right is kept free of text, and the folder icon sits partly inside it.
    const int textRight = juce::jmax (0, width - 20);

    if (isPreset (item) || item.kind == PresetCalloutItem::savePreset
        || item.kind == PresetCalloutItem::deleteCurrentPreset)
    {
        const bool active = isRowActive (item, selected);

        // Only presets and the two actions get a fill. Active rows win over hover.
        if (active || row == list.getHoverRow())
        {
            g.setColour (active ? activeRowColour : hoverRowColour);
            g.fillRoundedRectangle (4.0f, 2.0f, (float) juce::jmax (0, width - 8), (float) juce::jmax (0, height - 4),
                                    12.0f);
        }
    }

    switch (item.kind)
    {
        case PresetCalloutItem::folderHeader:
        {
            g.setFont (VrkUI::montserratBoldFont (18.0f));
            g.setColour (juce::Colours::white);
            // The header's text leaves 26 px before textRight for the folder icon, which starts at
            // textRight - 10 and is 20 px wide.
            drawRowText (g, item.label, 10, textRight - juce::jmin (textRight, 26), height);
            // A closed folder's icon is drawn at half the brightness of an open one's.
            drawFolderIcon (g, (float) (textRight - 10), 6.0f, 20.0f, (float) juce::jmax (0, height - 12),
                            isFolderOpen (item) ? 0.9f : 0.45f);
            break;
        }

        case PresetCalloutItem::preset:
        {
            g.setFont (VrkUI::montserratMediumFontWithFallback (17.0f));
            g.setColour (juce::Colours::white);

            if (item.isCurrent)
            {
                // The mark is at most 16 px wide. The current label starts after it, padded by two
                // spaces, while other labels start at x 10 with seven spaces.
                const int markWidth = juce::jmin (textRight, 16);
                drawCurrentPresetMark (g, 12.0f, 6.0f, (float) juce::jmax (0, markWidth - 4),
                                       (float) juce::jmax (0, height - 12));
                g.setColour (juce::Colours::white);
                drawRowText (g, "  " + item.label, markWidth + 10, textRight - markWidth, height);
            }
            else
            {
                drawRowText (g, "       " + item.label, 10, textRight, height);
            }

            break;
        }

        case PresetCalloutItem::separator:
        {
            g.setColour (juce::Colours::black);
            // A 1 px black line across the row's middle, 8 px in from each side.
            g.drawLine ((float) 8, (float) (height / 2), (float) (width - 8), (float) (height / 2), 1.0f);
            break;
        }

        case PresetCalloutItem::savePreset:
        case PresetCalloutItem::deleteCurrentPreset:
        {
            const bool isSave = item.kind == PresetCalloutItem::savePreset;
            g.setFont (VrkUI::montserratMediumFontWithFallback (17.0f));
            // Only Delete can be drawn disabled; Save is white.
            g.setColour (isSave || canDelete ? juce::Colours::white : disabledActionColour);
            drawRowText (g, isSave ? "Save Preset" : "Delete Current Preset", 10, textRight, height);
            break;
        }

        default:
            break;
    }
}

void PresetCalloutContent::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    if (row < 0 || row >= (int) visibleRows.size())
        return;

    // Callbacks are copied before they run and this content is reached afterwards only through a
    // safe pointer: any of them may close and delete the callout.
    const auto item = visibleRows[(size_t) row];
    juce::Component::SafePointer<PresetCalloutContent> safeThis (this);

    switch (item.kind)
    {
        case PresetCalloutItem::folderHeader:
            toggleFolder (row);
            list.deselectAllRows();
            break;

        case PresetCalloutItem::separator:
            list.deselectAllRows();
            break;

        case PresetCalloutItem::preset:
        {
            list.selectRow (row, true, true);
            const auto key = item.key;

            if (auto choose = onChoose)
                choose (key);

            if (safeThis != nullptr)
                safeThis->closeCallout();

            break;
        }

        case PresetCalloutItem::savePreset:
        {
            if (auto save = onSave)
                save();

            if (safeThis != nullptr)
                safeThis->closeCallout();

            break;
        }

        case PresetCalloutItem::deleteCurrentPreset:
        {
            // Without permission, Delete runs no callback but still closes the callout.
            if (canDelete)
                if (auto remove = onDelete)
                    remove();

            if (safeThis != nullptr)
                safeThis->closeCallout();

            break;
        }

        default:
            break;
    }
}

// Runs a copy of onClose, so the function object being run is not the member destroyed along with
// this content.
void PresetCalloutContent::closeCallout()
{
    if (auto close = onClose)
        close();
}
} // namespace VrkDialog
