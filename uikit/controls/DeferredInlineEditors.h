#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace VrkUI
{
// Finished in-place entry labels are still inside their own editor-closing code when they report
// back, so they cannot be deleted there. They are handed over here and deleted on the next message.
class DeferredInlineEditors : private juce::AsyncUpdater
{
public:
    DeferredInlineEditors() = default;
    ~DeferredInlineEditors() override;

    void retire (std::unique_ptr<juce::Component> editor);

    // Deletes everything retired so far; normally run as the asynchronous update.
    void handleAsyncUpdate() override;

    size_t size() const noexcept { return retired.size(); }

private:
    std::vector<std::unique_ptr<juce::Component>> retired;

    JUCE_DECLARE_NON_COPYABLE (DeferredInlineEditors)
};
} // namespace VrkUI
