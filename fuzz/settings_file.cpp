// The interface-size settings file: it sits in the user's folder and may be edited or damaged by
// hand. Whatever it holds, reading it ends with an interface size, and the next choice is saved
// and read back.

#include "FuzzSupport.h"

#include "uikit/rescale/InterfaceSizes.h"
#include "uikit/rescale/SizeSettings.h"

#include <cstdio>
#include <cstdlib>

namespace
{
[[noreturn]] void fail (const char* what, int percent)
{
    std::fprintf (stderr, "%s: %d\n", what, percent);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    murok::fuzz::initialiseOnce();

    const juce::String settingsName ("Rescale-muROK");
    const auto file = vrkRescale::getSettingsFile (settingsName);

    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (data, size))
        fail ("could not write the settings file", 0);

    const auto inText = vrkRescale::storedPercentInText (reinterpret_cast<const char*> (data), size);
    const auto inFile = vrkRescale::readStoredPercent (settingsName);

    if (! vrkRescale::isInterfaceSize (inText) || inFile != inText)
        fail ("read something that is not the file's interface size", inFile);

    const auto chosen = vrkRescale::interfaceSizes[size % vrkRescale::interfaceSizes.size()];

    if (! vrkRescale::writeStoredPercent (settingsName, chosen)
        || vrkRescale::readStoredPercent (settingsName) != chosen)
        fail ("a chosen size was not saved", chosen);

    return 0;
}
