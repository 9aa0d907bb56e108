// Typed parameter text: whatever a user types into a value field (or a host passes to
// getValueForText), every parameter reads it as a finite value within its range, and the value
// texts shown afterwards are real numbers or names. The first four bytes, read as a float, also go
// to every parameter as a host's normalised value: nothing non-finite may stick.

#include "FuzzSupport.h"

#include "presets/StrictUtf8.h"

#include "engine/MuROKAudioProcessor.h"
#include "engine/ParameterIds.h"
#include "engine/ParameterMappings.h"
#include "engine/ParameterText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
[[noreturn]] void fail (const char* what, const char* id, const juce::String& text, double value)
{
    std::fprintf (stderr, "%s\nparameter: %s\ntext: '%s'\nvalue: %.9g\n", what, id, text.toRawUTF8(), value);
    std::abort();
}

bool readsAsNumberOrName (const juce::String& shown)
{
    return ! shown.containsIgnoreCase ("nan") && ! shown.containsIgnoreCase ("inf") && ! shown.contains ("2147483648");
}

void checkFreeFunctions (const juce::String& text)
{
    using namespace murok;

    for (auto [name, value] : { std::pair { "parseValueWithUnits", parseValueWithUnits (text) },
                                std::pair { "numberTextToValue", numberTextToValue (text) },
                                std::pair { "releaseTextToValue", releaseTextToValue (text) } })
        if (! std::isfinite (value))
            fail ("typed text read as a non-finite number", name, text, value);

    const auto hpf = hpfTextToValue (text);
    if (! (hpf == hpfOff || (hpf >= filterMinHz && hpf <= filterMaxHz)))
        fail ("typed text gave a high-pass value outside its legal values", "hpfTextToValue", text, hpf);

    const auto lpf = lpfTextToValue (text);
    if (! (lpf == lpfOff || (lpf >= filterMinHz && lpf <= filterMaxHz)))
        fail ("typed text gave a low-pass value outside its legal values", "lpfTextToValue", text, lpf);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    murok::fuzz::initialiseOnce();
    static auto* processor = new MuROKAudioProcessor();

    // Typed text reaches a parameter as valid UTF-8 (from a text editor or a host's UTF-16); JUCE's
    // String is not safe on anything else.
    if (! isStrictUtf8 (reinterpret_cast<const char*> (data), size))
        return 0;

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);
    checkFreeFunctions (text);

    float hostValue = 0.5f;
    if (size >= sizeof (float))
        std::memcpy (&hostValue, data, sizeof (float));

    for (auto* id : murok::ids::rawParamOrder)
    {
        auto& parameter = *processor->apvts.getParameter (id);
        const auto normalised = parameter.getValueForText (text);

        if (! (std::isfinite (normalised) && normalised >= 0.0f && normalised <= 1.0f))
            fail ("typed text gave a value outside 0..1", id, text, normalised);

        for (const float sent : { normalised, hostValue })
        {
            parameter.setValueNotifyingHost (sent);
            const auto value = parameter.getValue();
            const auto raw = processor->apvts.getRawParameterValue (id)->load();
            const auto shown = parameter.getCurrentValueAsText();

            if (! std::isfinite (value) || value < 0.0f || value > 1.0f || ! std::isfinite (raw))
                fail ("a parameter holds a value outside its range", id, text, sent);

            if (! readsAsNumberOrName (shown))
                fail ("a parameter shows a non-number", id, shown, sent);
        }
    }

    return 0;
}
