// The two compare states (A and B) and the dirty tracking of the active one.

#include "engine/processor/MuROKAudioProcessor.h"

#include "engine/state/OutsideXml.h"
#include "engine/state/StateTrees.h"

namespace
{
// Window opened by suppressDirtyTracking, which applyStateTree and setStateInformation call before
// changing parameters in bulk; changes inside it do not touch the dirty bits.
constexpr int stateApplicationWindowMs = 250;
// Window opened by a slot switch; the applyStateBlob that follows pushes it out to
// stateApplicationWindowMs.
constexpr int switchWindowMs = 80;

// Deadlines are compared by signed difference so they survive the 32-bit counter wrapping (every
// 49.7 days). A deadline further ahead than this is stale, not a window.
constexpr juce::int32 longestWindowMs = 60 * 1000;

// Any value at or below 0 maps to slot 0 and any other value to slot 1, so -5 gives 0 and 7 gives
// 1.
int clampSlot (int slot) noexcept { return slot <= 0 ? 0 : 1; }

// Example across the wrap: deadline 100 and now 4294967290 give remaining 106, so the window is
// open; a deadline of 0 at now 1000 gives -1000, so it has ended.
bool isWithinWindow (juce::uint32 deadline, juce::uint32 now) noexcept
{
    const auto remaining = (juce::int32) (deadline - now);
    return remaining > 0 && remaining <= longestWindowMs;
}

std::unique_ptr<juce::XmlElement> parseBlob (const juce::MemoryBlock& blob)
{
    return murok::parseXmlChunk (blob.getData(), blob.getSize());
}

juce::MemoryBlock serialise (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;

    if (auto xml = tree.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, block);

    return block;
}
} // namespace

//==============================================================================
void MuROKAudioProcessor::notifyStateChange() noexcept
{
    // The revision rises on every call, but the message below is raised only by the first call
    // since handleAsyncUpdate last cleared the flag, so bursts of changes coalesce into one
    // broadcast.
    ++stateRevision;

    auto expected = false;

    if (changeMessagePending.compare_exchange_strong (expected, true))
        messagePoller.raise();
}

void MuROKAudioProcessor::requestDeclick() noexcept { chain.declickRequested.store (true); }

void MuROKAudioProcessor::suppressDirtyTracking() noexcept { suppressDirtyTrackingFor (stateApplicationWindowMs); }

// The length is clamped to 0..longestWindowMs, so a request of 120000 ms opens a 60000 ms window.
void MuROKAudioProcessor::suppressDirtyTrackingFor (int milliseconds) noexcept
{
    const auto now = millisecondClock();
    const auto until = now + (juce::uint32) juce::jlimit (0, (int) longestWindowMs, milliseconds);
    // On a failed compare_exchange_weak, current is reloaded and the condition is tested again. A
    // longer window set meanwhile by another thread therefore ends the loop. Example: a window
    // until 500 is running at now 300 and 80 ms is asked for; until 380 is not later, so nothing
    // is written.
    auto current = dirtySuppressUntilMs.load();

    // Only ever moves a running window forward; a window that has ended is simply replaced.
    while (! isWithinWindow (current, now) || (juce::int32) (until - current) > 0)
        if (dirtySuppressUntilMs.compare_exchange_weak (current, until))
            break;
}

bool MuROKAudioProcessor::isDirtyTrackingSuppressed() const noexcept
{
    return isWithinWindow (dirtySuppressUntilMs.load(), millisecondClock());
}

//==============================================================================
void MuROKAudioProcessor::parameterChanged (const juce::String& parameterID, float)
{
    Varnok::rt::ParameterChangeFlagGuard flags (dirtyRecomputePending, messagePoller.pending);

    // Skipping here keeps the parameter changes made by replaceState during state application from
    // marking the slot dirty.
    if (! isDirtyTrackingSuppressed())
        updateDirtyBit (parameterID);

    flags.raiseAndDisarm();
}

void MuROKAudioProcessor::updateDirtyBit (const juce::String& parameterID) noexcept
{
    // A parameter's bit is its index in trackedParamOrder: the third tracked id owns bit 2, value
    // 4. Untracked ids return at once.
    const auto& tracked = murok::ids::trackedParamOrder;
    const auto found =
        std::find_if (tracked.begin(), tracked.end(), [&] (const char* id) { return parameterID == id; });

    if (found == tracked.end())
        return;

    const auto bit = (int) std::distance (tracked.begin(), found);
    const auto slot = (size_t) clampSlot (activeStateIndex.load (std::memory_order_relaxed));

    // Without a baseline there is nothing to compare against; recomputeDirtyMask keeps such a
    // slot's mask at 0.
    if (! stateBaselineValid[slot].load (std::memory_order_relaxed))
        return;

    auto* parameter = apvts.getParameter (parameterID);

    if (parameter == nullptr)
        return;

    const auto baseline = stateBaseline[slot][(size_t) bit].load (std::memory_order_relaxed);
    const auto match = murok::valuesMatchForDirty (apvts, parameterID, parameter->getValue(), baseline);

    auto& mask = dirtyMask[slot];
    auto before = mask.load();
    int after;

    // The new mask is rebuilt from the freshest value on each retry, so concurrent updates of
    // other bits are not lost.
    do
        after = match ? (before & ~(1 << bit)) : (before | (1 << bit));
    while (! mask.compare_exchange_weak (before, after));

    // Only a change between clean (0) and dirty (non-zero) is announced; setting a second dirty
    // bit sends nothing.
    if ((before == 0) != (after == 0))
        notifyStateChange();
}

void MuROKAudioProcessor::handleAsyncUpdate()
{
    // Each flag is cleared before its work runs, so a raise that arrives during the work is
    // handled by the next call rather than lost.
    const juce::ScopedLock lock (stateLock);

    if (dirtyRecomputePending.exchange (false))
        recomputeDirtyMask (activeStateIndex.load());

    // JUCE's broadcaster gives no listener count; without listeners the message reaches nobody.
    if (changeMessagePending.exchange (false))
        sendChangeMessage();
}

//==============================================================================
void MuROKAudioProcessor::writeLiveStateBlob (juce::MemoryBlock& out)
{
    // Serialises the current live parameters with transient state removed; the block stays empty
    // if createXml fails.
    auto tree = apvts.copyState();
    murok::stripTransientState (tree);
    out = serialise (tree);
}

void MuROKAudioProcessor::captureStateBlob (juce::MemoryBlock& out)
{
    const juce::ScopedLock lock (stateLock);
    writeLiveStateBlob (out);
}

bool MuROKAudioProcessor::isValidStateBlob (const juce::MemoryBlock& blob) const
{
    // Valid means the bytes parse and the root type matches the processor's own state tree; the
    // contents are not checked further.
    auto xml = parseBlob (blob);
    return xml != nullptr && juce::ValueTree::fromXml (*xml).hasType (apvts.state.getType());
}

bool MuROKAudioProcessor::applyStateBlob (const juce::MemoryBlock& blob)
{
    const juce::ScopedLock lock (stateLock);

    auto xml = parseBlob (blob);

    if (xml == nullptr)
        return false;

    auto incoming = juce::ValueTree::fromXml (*xml);

    if (! incoming.hasType (apvts.state.getType()))
        return false;

    applyStateTree (std::move (incoming));
    return true;
}

void MuROKAudioProcessor::applyStateTree (juce::ValueTree incoming)
{
    // Suppression comes first, because replaceState below changes parameters that would otherwise
    // be compared against the old baseline.
    suppressDirtyTracking();

    const auto current = apvts.copyState();
    murok::stripTransientState (incoming);
    murok::mergeStateKeeping (current, incoming, murok::ids::bypassOn); // bypass is global, never part of a state

    apvts.replaceState (incoming);
    requestDeclick();
}

//==============================================================================
void MuROKAudioProcessor::switchToStateA() { switchToSlot (0); }
void MuROKAudioProcessor::switchToStateB() { switchToSlot (1); }

void MuROKAudioProcessor::switchToSlot (int arriving)
{
    const juce::ScopedLock lock (stateLock);
    // Only a switch away from the currently active slot goes ahead; asking for the slot that is
    // already active does nothing.
    const auto leaving = 1 - arriving;

    if (activeStateIndex.load() != leaving)
        return;

    // The order matters. The leaving slot saves the live parameters before the index flips, and
    // the arriving slot is loaded after it. Saving after the flip would store the parameters under
    // the wrong slot.
    suppressDirtyTrackingFor (switchWindowMs);

    {
        const juce::SpinLock::ScopedLockType blobLock (stateBlobSpinLock);
        writeLiveStateBlob (stateBlob[(size_t) leaving]);
    }

    isStateA.exchange (arriving == 0);
    activeStateIndex.store (arriving);

    juce::MemoryBlock incoming;
    {
        const juce::SpinLock::ScopedLockType blobLock (stateBlobSpinLock);
        incoming = stateBlob[(size_t) arriving];
    }

    // A state that never had content adopts the live parameters: the sound does not change.
    applyStateBlob (incoming);

    // A slot whose baseline was never taken gets one from the parameters just applied and so
    // starts clean; recomputeDirtyMask then rebuilds its bits.
    ensureStateBaseline (arriving);
    recomputeDirtyMask (arriving);
    notifyStateChange();
}

bool MuROKAudioProcessor::getStateBlob (int slot, juce::MemoryBlock& out)
{
    const juce::ScopedLock lock (stateLock);
    slot = clampSlot (slot);

    // An inactive slot answers with its stored copy. The active slot serialises the live
    // parameters, so unsaved edits are included.
    if (slot != activeStateIndex.load())
    {
        {
            const juce::SpinLock::ScopedLockType blobLock (stateBlobSpinLock);
            out = stateBlob[(size_t) slot];
        }
        return isValidStateBlob (out);
    }

    writeLiveStateBlob (out);
    return ! out.isEmpty() && isValidStateBlob (out);
}

bool MuROKAudioProcessor::loadStateBlob (int slot, const juce::MemoryBlock& blob)
{
    const juce::ScopedLock lock (stateLock);
    slot = clampSlot (slot);

    // stateLock is re-entered by nested calls such as applyStateBlob; the JUCE CriticalSection
    // behind ScopedLock is recursive.
    if (! isValidStateBlob (blob))
        return false;

    // The blob is parsed again and reserialised after stripTransientState, so every stored slot
    // holds the same normalised form whatever its source.
    auto tree = juce::ValueTree::fromXml (*parseBlob (blob));
    murok::stripTransientState (tree);
    const auto normalised = serialise (tree);

    if (normalised.isEmpty())
        return false;

    {
        const juce::SpinLock::ScopedLockType blobLock (stateBlobSpinLock);
        stateBlob[(size_t) slot] = normalised;
    }

    // Loading into the active slot also changes the live parameters; an inactive slot only stores
    // the bytes.
    if (slot == activeStateIndex.load())
        return applyStateBlob (normalised);

    return true;
}

void MuROKAudioProcessor::getStateBaseline (int slot, std::vector<float>& out)
{
    const juce::ScopedLock lock (stateLock);
    const auto& baseline = stateBaseline[(size_t) clampSlot (slot)];

    out.clear();

    for (const auto& value : baseline)
        out.push_back (value.load());
}

void MuROKAudioProcessor::setStateMetadata (int slot, const juce::String& key, bool dirty, bool baselineValid,
                                            const std::vector<float>& baseline)
{
    const juce::ScopedLock lock (stateLock);
    const auto s = (size_t) clampSlot (slot);

    const auto trimmed = key.trim();
    // An empty or blank key falls back to "Factory/Default", unlike setStatePresetPath, which
    // stores it as given.
    statePresetPath[s] = trimmed.isEmpty() ? juce::String ("Factory/Default") : trimmed;

    for (size_t i = 0; i < stateBaseline[s].size(); ++i)
    {
        // Missing entries become 0 and values are clamped to 0..1: 1.7 gives 1.0 and -0.2 gives 0.
        const auto value = i < baseline.size() ? baseline[i] : 0.0f;
        stateBaseline[s][i] = value > 0.0f ? juce::jmin (value, 1.0f) : 0.0f; // negative and NaN give 0
    }

    stateBaselineValid[s] = baselineValid;

    // A flag, not a bit pattern: the next recompute of that slot rebuilds the bits.
    dirtyMask[s] = dirty && baselineValid ? 1 : 0;
    notifyStateChange();
}

bool MuROKAudioProcessor::copyState (int fromSlot, int toSlot)
{
    const juce::ScopedLock lock (stateLock);
    const auto from = clampSlot (fromSlot);
    const auto to = clampSlot (toSlot);

    // Copying a slot onto itself reports success and changes nothing.
    if (from == to)
        return true;

    juce::MemoryBlock blob;

    // Source blob and baseline are both read before the target is loaded, because loading into the
    // active slot replaces the live parameters.
    if (! getStateBlob (from, blob))
        return false;

    std::vector<float> baseline;
    getStateBaseline (from, baseline);

    if (! loadStateBlob (to, blob))
        return false;

    // The target takes over the source's key, dirty flag and baseline validity; the flag becomes
    // bit pattern 1 until the next recompute.
    setStateMetadata (to, statePresetPath[(size_t) from], dirtyMask[(size_t) from].load() != 0,
                      stateBaselineValid[(size_t) from].load(), baseline);
    return true;
}

bool MuROKAudioProcessor::copyActiveStateToOther()
{
    const juce::ScopedLock lock (stateLock);
    const auto active = activeStateIndex.load();
    return copyState (active, 1 - active);
}

bool MuROKAudioProcessor::resetStateToDefaults (int slot)
{
    const juce::ScopedLock lock (stateLock);
    slot = clampSlot (slot);

    // Starting from the live tree keeps its structure; resetTreeToDefaults then replaces the
    // values.
    auto tree = apvts.copyState();
    murok::resetTreeToDefaults (tree, apvts);
    murok::stripTransientState (tree);
    const auto block = serialise (tree);

    if (block.isEmpty() || ! loadStateBlob (slot, block))
        return false;

    // For the active slot, loadStateBlob has already applied the defaults, so the baseline taken
    // here is of the default values and the slot reads clean.
    if (slot == activeStateIndex.load())
        captureBaseline (slot);
    else
        stateBaselineValid[(size_t) slot] = false; // taken when the slot next becomes active

    statePresetPath[(size_t) slot] = "Factory/Default";
    dirtyMask[(size_t) slot] = 0;
    notifyStateChange();
    return true;
}

//==============================================================================
bool MuROKAudioProcessor::hasStateBaseline (int slot) const noexcept
{
    return stateBaselineValid[(size_t) clampSlot (slot)].load();
}

bool MuROKAudioProcessor::isStateDirty (int slot) const noexcept
{
    return dirtyMask[(size_t) clampSlot (slot)].load() != 0;
}

juce::String MuROKAudioProcessor::getStatePresetPath (int slot)
{
    const juce::ScopedLock lock (stateLock);
    return statePresetPath[(size_t) clampSlot (slot)];
}

void MuROKAudioProcessor::setStatePresetPath (int slot, const juce::String& key)
{
    const juce::ScopedLock lock (stateLock);
    auto& stored = statePresetPath[(size_t) clampSlot (slot)];
    const auto trimmed = key.trim();

    // A notification is sent only when the trimmed key actually differs; an empty key is kept and
    // later filled in by ensureStateBaseline.
    if (trimmed != stored)
    {
        stored = trimmed;
        notifyStateChange();
    }
}

void MuROKAudioProcessor::notePresetLoaded (int slot, const juce::String& key)
{
    const juce::ScopedLock lock (stateLock);
    // The freshly loaded values become the slot's baseline, so the slot reads clean right after a
    // preset load.
    setStatePresetPath (slot, key);
    captureBaseline (slot);
    requestDeclick();
}

//==============================================================================
void MuROKAudioProcessor::captureBaseline (int slot)
{
    const juce::ScopedLock lock (stateLock);
    const auto s = (size_t) clampSlot (slot);

    // A tracked id with no parameter keeps its previous baseline entry. The values stored are
    // normalised 0..1 values from getValue.
    for (size_t i = 0; i < murok::ids::trackedParamOrder.size(); ++i)
        if (auto* parameter = apvts.getParameter (murok::ids::trackedParamOrder[i]))
            stateBaseline[s][i] = parameter->getValue();

    stateBaselineValid[s] = true;
    dirtyMask[s] = 0;
    notifyStateChange();
}

void MuROKAudioProcessor::ensureStateBaseline (int slot)
{
    const juce::ScopedLock lock (stateLock);
    const auto s = (size_t) clampSlot (slot);

    if (stateBaselineValid[s].load())
        return;

    // Fallback order for an empty key: "Factory/Default" if that file exists, then "Default", then
    // the first key in the store, and "Factory/Default" if none of these is found.
    if (statePresetPath[s].isEmpty())
    {
        if (presetFileExists ("Factory/Default"))
            statePresetPath[s] = "Factory/Default";
        else if (presetFileExists ("Default"))
            statePresetPath[s] = "Default";
        else if (const auto keys = presetStore != nullptr ? murok::getPresetKeys (*presetStore) : juce::StringArray();
                 ! keys.isEmpty())
            statePresetPath[s] = keys[0];
        else
            statePresetPath[s] = "Factory/Default";
    }

    captureBaseline ((int) s);
}

void MuROKAudioProcessor::recomputeDirtyMask (int slot)
{
    const juce::ScopedLock lock (stateLock);
    const auto s = (size_t) clampSlot (slot);

    if (! stateBaselineValid[s].load())
    {
        dirtyMask[s] = 0;
        return;
    }

    int mask = 0;

    for (size_t i = 0; i < murok::ids::trackedParamOrder.size(); ++i)
    {
        const juce::String id (murok::ids::trackedParamOrder[i]);

        if (auto* parameter = apvts.getParameter (id))
            if (! murok::valuesMatchForDirty (apvts, id, parameter->getValue(), stateBaseline[s][i].load()))
                mask |= 1 << i;
    }

    // Listeners hear only of an actual change in bits, not of every recompute.
    if (dirtyMask[s].exchange (mask) != mask)
        notifyStateChange();
}

bool MuROKAudioProcessor::presetFileExists (const juce::String& key) const
{
    if (presetStore == nullptr)
        return false;

    return murok::getPresetFile (*presetStore, key).existsAsFile();
}

void MuROKAudioProcessor::seedInactiveState()
{
    // Runs once. An empty inactive slot receives the live state, so the first switch finds
    // content; a slot that already has a blob is left as it is.
    if (slotsSeeded)
        return;

    const auto inactive = (size_t) (1 - activeStateIndex.load());
    const juce::SpinLock::ScopedLockType blobLock (stateBlobSpinLock);

    if (stateBlob[inactive].isEmpty())
        writeLiveStateBlob (stateBlob[inactive]);

    slotsSeeded = true;
}
