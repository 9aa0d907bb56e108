// The tree text inside a host chunk: any bytes as the parameter tree of compare state A (and as a
// state blob loaded into B), wrapped as the chunk writer wraps them.

#include "fuzz/FuzzProcessor.h"

#include "engine/MemoryBlockText.h"

namespace
{
juce::MemoryBlock xmlChunkOf (const void* text, size_t size)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) size);
    out.write (text, size);
    out.writeByte (0);
    return out.getMemoryBlock();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = murok::fuzz::preparedProcessor();
    const auto tree = xmlChunkOf (data, size);

    const auto text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MuROKState isStateA=\"1\"><STATE_A>"
                      + murok::encodeMemoryBlockText (tree) + "</STATE_A></MuROKState>";
    const auto chunk = xmlChunkOf (text.toRawUTF8(), text.getNumBytesAsUTF8());

    const auto revision = processor.stateRevision.load();
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    const auto loaded = processor.loadStateBlob (1, tree);
    murok::fuzz::processShortly (processor);

    if (loaded || processor.stateRevision.load() != revision)
        murok::fuzz::checkAcceptedState (processor);

    return 0;
}
