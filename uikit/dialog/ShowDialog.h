#pragma once

#include "uikit/dialog/DialogStack.h"
#include "uikit/dialog/EmbeddedDialogHost.h"
#include "uikit/dialog/VrkModalContent.h"

#include <atomic>
#include <functional>
#include <memory>

namespace VrkDialog
{
// Run by a host when its closing fade has ended: the stack removes and deletes it, if both are
// still there.
void removeHostAfterClose (const juce::WeakReference<DialogStack>& stack,
                           const juce::Component::SafePointer<Varnok::ui::ModalTransitionHost>& host);

// The one-shot answer of a dialog. Every copy shares one flag, so only the first call of any copy
// does anything: it starts the host's closing fade and hands the code to onResult at once.
template <typename ContentType>
class DialogFinish
{
public:
    using ResultCallback = std::function<void (ContentType*, int)>;

    DialogFinish (juce::WeakReference<DialogStack> stackToUse, ContentType* content, EmbeddedDialogHost* host,
                  ResultCallback resultCallback)
        : stack (std::move (stackToUse)),
          contentRef (content),
          hostRef (host),
          finished (std::make_shared<std::atomic<bool>> (false)),
          onResult (std::move (resultCallback))
    {}

    void operator() (int code) const
    {
        if (finished->exchange (true))
            return;

        // Locals only from here on: onResult may delete the host, its content and the object that
        // holds this very function.
        auto stackCopy = stack;
        auto host = hostRef;
        auto content = contentRef;
        auto resultCopy = onResult;

        if (stackCopy.get() == nullptr || host == nullptr)
            return;

        juce::Component::SafePointer<Varnok::ui::ModalTransitionHost> closingHost (host.getComponent());
        host->beginClose ([stackCopy, closingHost] { removeHostAfterClose (stackCopy, closingHost); });

        if (resultCopy && content != nullptr)
            resultCopy (content.getComponent(), code);
    }

private:
    juce::WeakReference<DialogStack> stack;
    juce::Component::SafePointer<ContentType> contentRef;
    juce::Component::SafePointer<EmbeddedDialogHost> hostRef;
    std::shared_ptr<std::atomic<bool>> finished;
    ResultCallback onResult;
};

// Shows a dialog over the stack's owner: makes the content, wraps it in a host, pushes the host,
// fades it in and lets wire connect the content's buttons to the finish function. The result
// reaches onResult at most once; nothing is shown without a stack or a content.
template <typename ContentType>
void showDialog (DialogStack* stack, const std::function<std::unique_ptr<ContentType>()>& makeContent,
                 const std::function<void (ContentType*, juce::Component*, std::function<void (int)>)>& wire,
                 const std::function<void (ContentType*, int)>& onResult)
{
    if (stack == nullptr || ! makeContent)
        return;

    auto content = makeContent();

    if (content == nullptr)
        return;

    auto* contentPtr = content.get();
    auto host = std::make_unique<EmbeddedDialogHost> (std::move (content), nullptr);
    const DialogFinish<ContentType> finish (juce::WeakReference<DialogStack> (stack), contentPtr, host.get(), onResult);
    host->setFinishCallback (finish);

    // From here the stack owns the host and may already have deleted it: only the pointer it
    // gives back is used.
    auto* shown = dynamic_cast<EmbeddedDialogHost*> (stack->pushEmbeddedDialog (std::move (host)));

    if (shown == nullptr)
        return;

    juce::Component::SafePointer<EmbeddedDialogHost> shownRef (shown);
    shown->beginOpen();

    if (wire && shownRef != nullptr)
        wire (contentPtr, shown, finish);
}
} // namespace VrkDialog
