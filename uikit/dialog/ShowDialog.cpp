/*
 * Removes a host whose closing fade has ended. It works only on local copies of both references
 * and does nothing if either is gone.
 */
#include "uikit/dialog/ShowDialog.h"

namespace VrkDialog
{
void removeHostAfterClose (const juce::WeakReference<DialogStack>& stack,
                           const juce::Component::SafePointer<Varnok::ui::ModalTransitionHost>& host)
{
    auto stackCopy = stack;
    auto hostCopy = host;

    if (auto* s = stackCopy.get())
        if (auto* h = hostCopy.getComponent())
            s->closeEmbeddedDialog (h);
}
} // namespace VrkDialog
