/*
 * Keeps one process-wide list of shortcut subscriptions and forwards a preference change to the
 * others of the same product and wrapper type. getRegistry builds the list on first use, guarded
 * by an atomic state, and the list's destructor marks the registry unusable. unsubscribe and
 * notifyShortcutSubscribers do nothing once it is gone.
 */
#include "uikit/shortcuts/ShortcutSubscription.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <thread>

namespace vrkUiShortcuts
{
namespace
{
    // Fixes the value that the header calls type 6.
    static_assert (juce::AudioProcessor::wrapperType_Standalone == 6);

    enum RegistryState
    {
        none = 0,
        initialising = 1,
        ready = 2
    };
    std::atomic<int> registryState { none };

    // Destroyed when the module is unloaded; a subscription that goes later finds it not ready.
    struct RegistryStorage
    {
        ~RegistryStorage() { registryState.store (none); }
        juce::ListenerList<Subscription> list;
    };

    RegistryStorage& storage()
    {
        static RegistryStorage registry;
        return registry;
    }

    bool isRegistryReady() { return registryState.load() == ready; }
} // namespace

juce::ListenerList<Subscription>& getRegistry()
{
    auto expected = (int) none;

    // The first caller moves the state from none to initialising and builds the storage; any
    // caller arriving meanwhile spins until it reads ready.
    if (registryState.compare_exchange_strong (expected, initialising))
    {
        storage();
        registryState.store (ready);
    }
    else
    {
        while (registryState.load() != ready)
            std::this_thread::yield();
    }

    return storage().list;
}

Subscription::~Subscription() { unsubscribe(); }

void Subscription::subscribe (std::atomic<int>* flagWord, const juce::String& name, int type,
                              std::function<void()> onChange)
{
    // Under the stand-alone wrapper nothing is stored, so unsubscribe later finds no flag and does
    // nothing.
    if (type == juce::AudioProcessor::wrapperType_Standalone)
        return;

    productName = name;
    wrapperType = type;
    callback = std::move (onChange);
    ownerFlag = flagWord;
    getRegistry().add (this);
}

void Subscription::unsubscribe()
{
    // Calling it twice, or without subscribing, is harmless.
    if (ownerFlag == nullptr)
        return;

    // After the registry's destruction there is no list to remove from.
    if (isRegistryReady())
        storage().list.remove (this);

    ownerFlag = nullptr;
    callback = nullptr;
}

void notifyShortcutSubscribers (const std::atomic<int>* excludedFlagWord, const juce::String& productName,
                                int wrapperType, bool enabled)
{
    if (! isRegistryReady())
        return;

    // JUCE's ListenerList tolerates a subscription removing itself during the call.
    storage().list.call ([&] (Subscription& subscription) {
        auto* flag = subscription.getOwnerFlag();

        if (flag == nullptr || flag == excludedFlagWord || subscription.getProductName() != productName
            || subscription.getWrapperType() != wrapperType)
            return;

        // 3 is on and 2 is off, both with the preference bit set.
        flag->store (enabled ? 3 : 2);

        // A copy: the callback may unsubscribe, or delete, its own subscription.
        if (auto onChange = subscription.getCallback())
            onChange();
    });
}
} // namespace vrkUiShortcuts
