#pragma once

#include "uikit/dialog/HoverListBox.h"
#include "uikit/dialog/ModalMessageLabel.h"
#include "uikit/dialog/PresetCalloutItem.h"

#include <functional>
#include <map>
#include <vector>

namespace VrkDialog
{
// The preset menu shown in a callout: folder headers that open and close, presets with a mark on
// the current one, a separator, Save Preset and Delete Current Preset, and a notice above the list
// while the factory presets could not be updated (the owner says so through factoryUpdateFailed,
// asked at each layout). It reports through its callbacks only and asks its owner to close the
// callout; the owner's map keeps which folders are open between showings.
class PresetCalloutContent : public juce::Component, public juce::ListBoxModel
{
public:
    using FolderStates = std::map<juce::String, bool>;

    PresetCalloutContent (std::vector<PresetCalloutItem> rows, std::function<void (const juce::String&)> onChoose,
                          std::function<void()> onSave, std::function<void()> onDelete, bool canDelete,
                          FolderStates* folderState, std::function<void()> onClose,
                          std::function<bool()> factoryUpdateFailed = {});
    ~PresetCalloutContent() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    bool isFolderOpen (const PresetCalloutItem& header) const;
    void toggleFolder (int visibleRow);
    void scrollToFolder (const juce::String& name);
    void rebuildVisibleRows();
    void updateSize();
    void closeCallout();

    const std::vector<PresetCalloutItem>& getVisibleRows() const noexcept { return visibleRows; }
    HoverListBox& getList() noexcept { return list; }
    const Varnok::ui::ModalMessageLabel& getNotice() const noexcept { return notice; }

    static constexpr int rowHeight = 28;
    static constexpr int maxVisibleRows = 14;
    static constexpr int margin = 4;
    static const char* const noticeText;

    Varnok::ui::ModalMessageLabel notice;
    std::vector<PresetCalloutItem> visibleRows;
    std::vector<PresetCalloutItem> allRows;
    FolderStates* externalFolderState = nullptr;
    FolderStates ownFolderState;
    std::function<void()> onClose;
    std::function<void (const juce::String&)> onChoose;
    std::function<void()> onSave;
    std::function<void()> onDelete;
    std::function<bool()> factoryUpdateFailed;
    bool canDelete = false;
    juce::Point<int> anchor;
    bool hasAnchor = false;
    int fixedWidth = 0;
    bool scrollToCurrentPending = false;
    HoverListBox list;

private:
    FolderStates& folderState() noexcept
    {
        return externalFolderState != nullptr ? *externalFolderState : ownFolderState;
    }
    const FolderStates& folderState() const noexcept
    {
        return externalFolderState != nullptr ? *externalFolderState : ownFolderState;
    }
    int firstVisibleCurrentRow() const;
    void selectCurrentRow();
    bool isRowActive (const PresetCalloutItem& item, bool selected) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetCalloutContent)
};
} // namespace VrkDialog
