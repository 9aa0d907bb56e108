// Preparing, releasing and resetting the processor's signal-chain state.

#include "engine/MuROKAudioProcessor.h"

void MuROKAudioProcessor::prepareToPlay (double, int)
{
}

void MuROKAudioProcessor::releaseResources()
{
    messagePoller.pending.store (false);
    cancelPendingUpdate();
}

void MuROKAudioProcessor::reset()
{
}
