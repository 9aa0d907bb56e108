#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace Varnok::ui
{
class ModalTransitionHost;
}

namespace VrkDialog
{
// Whatever shows dialogs over itself (the product editor): it owns the hosts it accepts, stacked
// newest on top. showDialog reaches it only through a weak reference, so a stack that has gone is
// simply not asked any more.
class DialogStack
{
public:
    virtual ~DialogStack() = default;

    // Takes the host. Returns it when it is shown, or null when the stack refused it (it is then
    // already deleted): callers go on only through the returned pointer.
    virtual Varnok::ui::ModalTransitionHost*
        pushEmbeddedDialog (std::unique_ptr<Varnok::ui::ModalTransitionHost> host) = 0;

    // Removes and deletes a host it holds; anything else is ignored.
    virtual void closeEmbeddedDialog (Varnok::ui::ModalTransitionHost* host) = 0;

protected:
    // Cleared when this base is destroyed; an implementer whose teardown runs code first may call
    // DialogStack::masterReference.clear() at its start so late closes stop reaching it earlier.
    JUCE_DECLARE_WEAK_REFERENCEABLE (DialogStack)
};
} // namespace VrkDialog
