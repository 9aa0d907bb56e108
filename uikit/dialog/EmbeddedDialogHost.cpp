/*
 * Hosts one VrkModalContent inside a ModalTransitionHost, which owns it, while this class keeps a
 * plain pointer for key handling and centring. Escape and Return reach the finish function through
 * callFinish, which may delete the host.
 */
#include "uikit/dialog/EmbeddedDialogHost.h"

#include "uikit/dialog/DialogResultCode.h"
#include "uikit/dialog/VrkModalContent.h"

namespace VrkDialog
{
EmbeddedDialogHost::EmbeddedDialogHost (std::unique_ptr<VrkModalContent> contentToOwn,
                                        std::function<void (int)> finishFunction)
    : ModalTransitionHost (std::unique_ptr<juce::Component> (contentToOwn.get())),
      dialogContent (contentToOwn.release()),
      finish (std::move (finishFunction))
{}

EmbeddedDialogHost::~EmbeddedDialogHost() { finish = nullptr; }

void EmbeddedDialogHost::setFinishCallback (std::function<void (int)> newFinish) { finish = std::move (newFinish); }

void EmbeddedDialogHost::callFinish (int code)
{
    // A copy: the result may close and delete this host while it runs.
    if (auto finishCopy = finish)
        finishCopy (code);
}

bool EmbeddedDialogHost::keyPressed (const juce::KeyPress& key)
{
    // While closing, every key is swallowed and answers nothing, so a dialog on its way out cannot
    // finish a second time.
    if (isClosing())
        return true;

    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        callFinish (cancel);
        return true;
    }

    if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        if (dialogContent != nullptr && (dialogContent->confirmsOnReturnKey() || key.getModifiers().isCtrlDown()))
        {
            callFinish (confirm);
            return true;
        }

        // A Return that does not confirm is left unconsumed, so it can travel on to the parent.
        return false;
    }

    return false;
}

void EmbeddedDialogHost::resized()
{
    if (dialogContent == nullptr)
        return;

    // A content that reports a zero size is centred at 480 by 180 instead.
    const int w = dialogContent->getWidth() > 0 ? dialogContent->getWidth() : fallbackWidth;
    const int h = dialogContent->getHeight() > 0 ? dialogContent->getHeight() : fallbackHeight;
    dialogContent->setBounds ((getWidth() - w) / 2, (getHeight() - h) / 2, w, h);
}
} // namespace VrkDialog
