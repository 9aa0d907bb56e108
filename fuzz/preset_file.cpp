// A preset file from anywhere (damaged, hand-edited, shared, crafted): any bytes as a file in the
// user folder, loaded as the preset browser loads it.

#include "fuzz/FuzzProcessor.h"

#include "presets/PresetStore.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = murok::fuzz::preparedProcessor();
    auto& store = *processor.presetStore;
    static const auto file = store.userFolder.getChildFile ("Fuzzed.vrk");

    if (! file.replaceWithData (data, size))
        murok::fuzz::fail ("cannot write the preset file");

    const auto loaded = store.loadPresetFile (file);
    murok::fuzz::processShortly (processor);

    if (loaded)
        murok::fuzz::checkAcceptedState (processor);

    return 0;
}
