// A host restoring a project: any bytes as the chunk given to setStateInformation, then a short
// stretch of audio; a chunk that was taken must leave finite parameters and a state that reloads.

#include "fuzz/FuzzProcessor.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = murok::fuzz::preparedProcessor();
    const auto revision = processor.stateRevision.load();

    processor.setStateInformation (data, (int) size);
    murok::fuzz::processShortly (processor);

    if (processor.stateRevision.load() != revision)
        murok::fuzz::checkAcceptedState (processor);

    return 0;
}
