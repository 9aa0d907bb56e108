#include "uikit/controls/DeferredInlineEditors.h"

namespace VrkUI
{
DeferredInlineEditors::~DeferredInlineEditors()
{
    cancelPendingUpdate();
    handleAsyncUpdate();
}

void DeferredInlineEditors::retire (std::unique_ptr<juce::Component> editor)
{
    if (editor == nullptr)
        return;

    retired.push_back (std::move (editor));
    triggerAsyncUpdate();
}

void DeferredInlineEditors::handleAsyncUpdate()
{
    // A label must not call back into its slider while it is being deleted.
    for (auto& editor : retired)
    {
        if (auto* label = dynamic_cast<juce::Label*> (editor.get()))
        {
            label->onEditorShow = nullptr;
            label->onEditorHide = nullptr;
        }
    }

    auto dying = std::move (retired);
    retired.clear();
}
} // namespace VrkUI
