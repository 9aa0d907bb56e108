// The host state: both compare states with their preset keys, baselines and dirty masks, the active
// state, the global bypass and the shortcut flag, as the host saves them with a project.

#include "engine/processor/MuROKAudioProcessor.h"

#include "engine/state/MemoryBlockText.h"
#include "engine/state/OutsideXml.h"
#include "engine/state/PresetStoreAccess.h"
#include "engine/state/PresetXmlValidator.h"
#include "engine/state/StateTreeNormalisation.h"
#include "engine/state/StateTrees.h"

namespace
{
constexpr auto numTracked = (size_t) murok::ids::numTrackedParameters;
// Four bytes per tracked parameter, as written by encodeBaseline and checked by decodeBaseline.
constexpr size_t baselineBytes = numTracked * sizeof (float);
// Index 0 is A and 1 is B; the letters build the tag and attribute names such as STATE_A and
// presetBPath.
const char* const slotLetters[] { "A", "B" };

// One compare state as read from a chunk, before anything of it reaches the processor.
struct StateSlotRecord
{
    // Holds the decoded chunk bytes at first; takeSlotState replaces them with the normalised
    // serialisation.
    juce::MemoryBlock blob;
    juce::ValueTree tree;
    juce::String presetPath { "Factory/Default" };
    std::array<float, numTracked> baseline {};
    int dirtyMask = 0;
    // hasState is set only after takeSlotState succeeds. hasDirtyMask is set only when a stored
    // mask comes with a decoded baseline. A default record, as returned on failure, has both false
    // and the default key.
    bool hasState = false;
    bool hasDirtyMask = false;
};

juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, const juce::String& tag)
{
    // Returns the first child whose tag matches regardless of case, or nullptr.
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;

    return nullptr;
}

// A baseline is taken only whole: 60 (or 64) bytes of finite little-endian floats.
bool decodeBaseline (const juce::XmlElement& child, std::array<float, numTracked>& baseline)
{
    juce::MemoryBlock block;

    if (! murok::decodeMemoryBlockText (child.getAllSubText(), block))
        return false;

    // The accepted longer form carries 4 trailing bytes that are never read.
    if (block.getSize() != baselineBytes && block.getSize() != baselineBytes + 4)
        return false;

    std::array<float, numTracked> values {};

    for (size_t i = 0; i < numTracked; ++i)
    {
        const auto bits = juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + i * 4);
        float value;
        std::memcpy (&value, &bits, sizeof (value));

        if (! std::isfinite (value))
            return false;

        // Values are clamped to 0..1, so 1.5 gives 1.0. They reach the caller's array only after
        // every value has passed, so a failure part-way leaves it untouched.
        values[i] = juce::jlimit (0.0f, 1.0f, value);
    }

    baseline = values;
    return true;
}

// Leading white space and a sign allowed; reading stops at the first non-digit.
int readDecimalInteger (const juce::String& text)
{
    auto p = text.getCharPointer();

    while (p.isWhitespace())
        ++p;

    const auto negative = *p == '-';

    if (*p == '-' || *p == '+')
        ++p;

    juce::int64 value = 0;

    // Digits stop being read once the value reaches INT_MAX, and the clamp below caps it. Example:
    // " -12abc" gives -12, "99999999999" gives 2147483647, and text without digits gives 0.
    while (p.isDigit() && value < (juce::int64) std::numeric_limits<int>::max())
        value = value * 10 + (p.getAndAdvance() - '0');

    value = juce::jmin (value, (juce::int64) std::numeric_limits<int>::max());
    return (int) (negative ? -value : value);
}

// The XML of a slot's compare state: in the current form the chunk's STATE_A or STATE_B block
// (whose bytes are kept in the record), in the old form the chunk itself, for both slots.
std::unique_ptr<juce::XmlElement> slotStateXml (const juce::XmlElement& chunk, bool isCurrentForm,
                                                const juce::String& letter, StateSlotRecord& record)
{
    // The old form is a bare state tree; each slot receives its own copy of it.
    if (! isCurrentForm)
        return std::make_unique<juce::XmlElement> (chunk);

    auto* child = findChildIgnoringCase (chunk, "STATE_" + letter);

    if (child == nullptr || ! murok::decodeMemoryBlockText (child->getAllSubText(), record.blob))
        return nullptr;

    return murok::parseXmlChunk (record.blob.getData(), record.blob.getSize());
}

// A state that passes the checks, normalised and rewritten as the blob the slot keeps.
bool takeSlotState (const juce::XmlElement& stateXml, juce::AudioProcessorValueTreeState& apvts,
                    StateSlotRecord& record)
{
    if (! murok::validatePresetXml (stateXml, apvts, { "Oversampling" }, {}, {}))
        return false;

    record.tree = juce::ValueTree::fromXml (stateXml);

    // A tree that fails validation or normalisation leaves the slot without a state.
    if (! murok::normaliseStateTree (record.tree, apvts, { murok::ids::bypassOn }))
        return false;

    murok::stripTransientState (record.tree);
    // The decoded bytes are dropped; the slot keeps the reserialised tree, or an empty block,
    // which counts as failure.
    record.blob.reset();

    if (auto treeXml = record.tree.createXml())
        juce::AudioProcessor::copyXmlToBinary (*treeXml, record.blob);

    return ! record.blob.isEmpty();
}

// A key longer than any preset's names none: the slot keeps the default key.
void readPresetPath (const juce::XmlElement& chunk, const juce::String& letter, StateSlotRecord& record)
{
    const auto pathAttribute = "preset" + letter + "Path";

    // A missing attribute also leaves the default key.
    if (const auto path = chunk.getStringAttribute (pathAttribute);
        chunk.hasAttribute (pathAttribute) && path.length() <= murok::maxPresetKeyLength)
        record.presetPath = path;
}

// Without a stored baseline, the state's own values are its baseline.
void baselineFromState (juce::AudioProcessorValueTreeState& apvts, StateSlotRecord& record)
{
    for (size_t i = 0; i < numTracked; ++i)
    {
        const juce::String id (murok::ids::trackedParamOrder[i]);
        const auto param = record.tree.getChildWithProperty ("id", id);
        // An absent entry counts as 0 before conversion. Through convertTo0to1 the baseline lands
        // in the same normalised range that getValue and captureBaseline use.
        const auto value = param.isValid() ? (float) (double) param.getProperty ("value") : 0.0f;

        if (auto* parameter = apvts.getParameter (id))
            record.baseline[i] = parameter->convertTo0to1 (value);
    }
}

// One compare state of a chunk, read whole before anything of it reaches the processor.
StateSlotRecord readSlotRecord (const juce::XmlElement& chunk, bool isCurrentForm, size_t slot,
                                juce::AudioProcessorValueTreeState& apvts)
{
    StateSlotRecord record;
    const juce::String letter (slotLetters[slot]);
    const auto stateXml = slotStateXml (chunk, isCurrentForm, letter, record);

    // Any failure yields a default record with hasState false; chooseActiveSlot later fills such a
    // slot from the active one.
    if (stateXml == nullptr || ! takeSlotState (*stateXml, apvts, record))
        return {};

    record.hasState = true;
    auto baselineTaken = false;

    // The old form has no key, baseline or mask, so its baseline comes from the state's own values
    // and its mask is recomputed after loading.
    if (isCurrentForm)
    {
        readPresetPath (chunk, letter, record);

        if (auto* child = findChildIgnoringCase (chunk, "BASELINE_" + letter))
            baselineTaken = decodeBaseline (*child, record.baseline);
    }

    if (! baselineTaken)
        baselineFromState (apvts, record);

    const auto maskAttribute = "dirtyMask" + letter;
    record.hasDirtyMask = isCurrentForm && baselineTaken && chunk.hasAttribute (maskAttribute);

    if (record.hasDirtyMask)
        record.dirtyMask = readDecimalInteger (chunk.getStringAttribute (maskAttribute)) & 0x7FFF;

    return record;
}

// The slot the chunk asks for, or the other when that one holds nothing; a slot without a state
// takes a copy of the active one.
int chooseActiveSlot (const juce::XmlElement& chunk, bool isCurrentForm, std::array<StateSlotRecord, 2>& records)
{
    // Only a current-form chunk that explicitly says isStateA is false asks for B; a missing
    // attribute or the old form asks for A.
    const auto wantB = isCurrentForm && chunk.hasAttribute ("isStateA") && ! chunk.getBoolAttribute ("isStateA");
    auto active = wantB ? 1 : 0;

    if (! records[(size_t) active].hasState)
        active = 1 - active;

    const auto inactive = (size_t) (1 - active);

    // Example: the chunk asks for B but B failed, so A becomes active and B receives a copy of A's
    // whole record, blob, key and baseline included.
    if (! records[inactive].hasState)
        records[inactive] = records[(size_t) active];

    return active;
}

void keepSlotKeysAndBaselines (MuROKAudioProcessor& processor, const std::array<StateSlotRecord, 2>& records)
{
    for (size_t slot = 0; slot < 2; ++slot)
    {
        const auto& record = records[slot];
        processor.statePresetPath[slot] = record.presetPath;

        for (size_t i = 0; i < numTracked; ++i)
            processor.stateBaseline[slot][i] = record.baseline[i];

        // Every record here has a baseline, either decoded or built by baselineFromState, so both
        // slots are marked valid.
        processor.stateBaselineValid[slot] = true;
        processor.dirtyMask[slot] = record.dirtyMask;
    }
}

// The per-user preference file, once it has spoken (bit 1), outranks the project.
void takeShortcutFlag (const juce::XmlElement& chunk, std::atomic<int>& uiShortcutsEnabled)
{
    // A missing attribute counts as enabled.
    const auto enabled = chunk.getBoolAttribute ("uiShortcutsEnabled", true) ? 1 : 0;
    auto word = uiShortcutsEnabled.load();

    // While bit 1 is clear, the chunk's value (0 or 1) is stored. The loop ends once the store
    // succeeds, or once another thread has set bit 1.
    while ((word & 2) == 0 && ! uiShortcutsEnabled.compare_exchange_weak (word, enabled))
    {}
}
} // namespace

juce::String MuROKAudioProcessor::encodeBaseline (int slot) const
{
    juce::MemoryBlock block (baselineBytes, true);
    const auto& baseline = stateBaseline[slot <= 0 ? 0 : 1];

    for (size_t i = 0; i < numTracked; ++i)
    {
        const auto value = baseline[i].load();
        juce::uint32 bits;
        std::memcpy (&bits, &value, sizeof (bits));
        // The bytes are written little-endian whatever the host order, matching what
        // decodeBaseline reads.
        const auto littleEndian = juce::ByteOrder::swapIfBigEndian (bits);
        block.copyFrom (&littleEndian, (int) (i * 4), 4);
    }

    return murok::encodeMemoryBlockText (block);
}

void MuROKAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock lock (stateLock);

    juce::XmlElement root ("MuROKState");
    root.setAttribute ("isStateA", isStateA.load() ? "1" : "0");
    // Only bit 0 is saved; bit 1 belongs to the preference file.
    root.setAttribute ("uiShortcutsEnabled", (uiShortcutsEnabled.load() & 1) != 0 ? "1" : "0");
    // Bypass is saved apart from the states because applyStateTree keeps it out of them.
    root.setAttribute ("globalBypassOn", rawParams[murok::ids::rawBypassOn]->load() > 0.5f ? "1" : "0");

    {
        const juce::SpinLock::ScopedLockType blobLock (stateBlobSpinLock);
        // The active slot's blob is refreshed from the live parameters first, so the saved chunk
        // includes unsaved edits.
        writeLiveStateBlob (stateBlob[(size_t) activeStateIndex.load()]);

        for (size_t slot = 0; slot < 2; ++slot)
            root.createNewChildElement (juce::String ("STATE_") + slotLetters[slot])
                ->addTextElement (murok::encodeMemoryBlockText (stateBlob[slot]));
    }

    root.setAttribute ("presetAPath", statePresetPath[0]);
    root.setAttribute ("presetBPath", statePresetPath[1]);
    root.setAttribute ("dirtyMaskA", dirtyMask[0].load());
    root.setAttribute ("dirtyMaskB", dirtyMask[1].load());

    for (int slot = 0; slot < 2; ++slot)
        root.createNewChildElement (juce::String ("BASELINE_") + slotLetters[slot])
            ->addTextElement (encodeBaseline (slot));

    root.setAttribute ("pluginVersion", JucePlugin_VersionString);

    copyXmlToBinary (root, destData);
}

void MuROKAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const juce::ScopedLock lock (stateLock);

    if (data == nullptr || sizeInBytes <= 0)
        return;

    const auto xml = murok::parseXmlChunk (data, (size_t) sizeInBytes);

    if (xml == nullptr)
        return;

    // Two forms are accepted: the current MuROKState wrapper, or a bare tree whose tag matches the
    // processor's state type.
    const auto isCurrentForm = xml->getTagName().equalsIgnoreCase ("MuROKState");

    if (! isCurrentForm && ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    std::array<StateSlotRecord, 2> records;

    // Both slots are read and checked before anything changes. A chunk where both fail returns
    // below and leaves the processor untouched.
    for (size_t slot = 0; slot < 2; ++slot)
        records[slot] = readSlotRecord (*xml, isCurrentForm, slot, apvts);

    if (! records[0].hasState && ! records[1].hasState)
        return;

    const auto active = chooseActiveSlot (*xml, isCurrentForm, records);
    const auto currentBypass = rawParams[murok::ids::rawBypassOn]->load() > 0.5f;
    // The old form carries no bypass, so the current bypass stays.
    const auto bypass = isCurrentForm ? xml->getBoolAttribute ("globalBypassOn", currentBypass) : currentBypass;

    suppressDirtyTracking();

    juce::MemoryBlock activeBlob;
    {
        const juce::SpinLock::ScopedLockType blobLock (stateBlobSpinLock);

        for (size_t slot = 0; slot < 2; ++slot)
            stateBlob[slot].swapWith (records[slot].blob);

        activeBlob = stateBlob[(size_t) active];
    }

    isStateA.exchange (active == 0);
    activeStateIndex.store (active);

    if (isCurrentForm)
        takeShortcutFlag (*xml, uiShortcutsEnabled);

    applyStateBlob (activeBlob);

    // The bypass is set after applyStateBlob because the merge in applyStateTree keeps the current
    // bypass value.
    if (auto* bypassParameter = apvts.getParameter (murok::ids::bypassOn))
        bypassParameter->setValueNotifyingHost (bypass ? 1.0f : 0.0f);

    keepSlotKeysAndBaselines (*this, records);
    // Marks the slots as seeded, so seedInactiveState will not overwrite the inactive slot just
    // loaded.
    slotsSeeded = true;

    // A stored mask is trusted as saved; without one, the active slot is compared against its
    // baseline afresh.
    if (! records[(size_t) active].hasDirtyMask)
        recomputeDirtyMask (active);

    notifyStateChange();
}
