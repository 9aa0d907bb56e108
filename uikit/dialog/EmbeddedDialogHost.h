#pragma once

#include "uikit/dialog/ModalTransitionHost.h"

#include <functional>
#include <memory>

namespace VrkDialog
{
class VrkModalContent;

// The host of one dialog: centres its content, and answers Escape with 0 and Return with 1 (Return
// only where the content confirms on Return, or with Ctrl held) through its finish function.
class EmbeddedDialogHost : public Varnok::ui::ModalTransitionHost
{
public:
    EmbeddedDialogHost (std::unique_ptr<VrkModalContent> contentToOwn, std::function<void (int)> finish);
    ~EmbeddedDialogHost() override;

    // An empty function clears it.
    void setFinishCallback (std::function<void (int)> newFinish);

    VrkModalContent* getDialogContent() const noexcept { return dialogContent; }

    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    // Used for a content that has not been given a size.
    static constexpr int fallbackWidth = 480;
    static constexpr int fallbackHeight = 180;

private:
    void callFinish (int code);

    VrkModalContent* dialogContent = nullptr;
    std::function<void (int)> finish;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedDialogHost)
};
} // namespace VrkDialog
