// The two compare states (A and B) and the dirty tracking of the active one.

#include "engine/MuROKAudioProcessor.h"

void MuROKAudioProcessor::parameterChanged (const juce::String&, float)
{
    Varnok::rt::ParameterChangeFlagGuard flags (dirtyRecomputePending, messagePoller.pending);
    flags.raiseAndDisarm();
}

void MuROKAudioProcessor::handleAsyncUpdate()
{
    const juce::ScopedLock lock (stateLock);

    dirtyRecomputePending.exchange (false);

    // Without listeners the broadcast reaches nobody; the flag is consumed either way.
    if (changeMessagePending.exchange (false))
        sendChangeMessage();
}
