#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

// Live sharing of the shortcut preference between the open editors of one product and plug-in
// format: each editor subscribes its processor's flag word, and a switch in one editor stores the
// new value into the others' words and calls them back. All on the message thread.
namespace vrkUiShortcuts
{
class Subscription
{
public:
    Subscription() = default;
    ~Subscription();

    // Registers this editor. Under the self-contained application wrapper (type 6) it stays empty:
    // a stand-alone app has no sibling editors.
    void subscribe (std::atomic<int>* flagWord, const juce::String& productName, int wrapperType,
                    std::function<void()> onChange);
    void unsubscribe();

    std::atomic<int>* getOwnerFlag() const noexcept { return ownerFlag; }
    const juce::String& getProductName() const noexcept { return productName; }
    int getWrapperType() const noexcept { return wrapperType; }
    const std::function<void()>& getCallback() const noexcept { return callback; }

private:
    std::atomic<int>* ownerFlag = nullptr;
    juce::String productName;
    int wrapperType = 0;
    std::function<void()> callback;

    JUCE_DECLARE_NON_COPYABLE (Subscription)
};

// Every registered subscription of this module; created by the first subscribe.
juce::ListenerList<Subscription>& getRegistry();

// Stores 3 (enabled) or 2 into the word of every other subscription of the same product and
// wrapper type, then calls its callback. The excluded word (the caller's own) is skipped.
void notifyShortcutSubscribers (const std::atomic<int>* excludedFlagWord, const juce::String& productName,
                                int wrapperType, bool enabled);
} // namespace vrkUiShortcuts
