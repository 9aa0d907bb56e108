#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

// JUCE's parameters keep a NaN from the host (it passes their range clamp), and their texts, the
// saved state and the compare baselines would then carry it. These take their default instead,
// whichever way the value arrives: host, setValueNotifyingHost or a restored state tree. A switch
// would also keep any finite value outside 0..1; it is clamped.
namespace murok
{
namespace detail
{
    // JUCE's parameter classes make getValue and setValue private; their base has them public. The
    // values set here are legal, so the valueChanged that setting them leads to ends here.
    inline void takeDefaultIfNotFinite (juce::AudioProcessorParameter& parameter, bool nonFinite)
    {
        const auto value = parameter.getValue();

        if (nonFinite || ! std::isfinite (value))
            parameter.setValue (parameter.getDefaultValue());
        else if (value < 0.0f || value > 1.0f)
            parameter.setValue (juce::jlimit (0.0f, 1.0f, value)); // a switch keeps what it gets
    }

    // The host's normalised value also reaches getText unchecked (JUCE's VST3 wrapper passes it
    // straight in): NaN shows as the default, an infinity as the nearest end.
    inline float finiteNormalised (const juce::AudioProcessorParameter& parameter, float normalised)
    {
        return std::isnan (normalised) ? parameter.getDefaultValue() : juce::jlimit (0.0f, 1.0f, normalised);
    }
} // namespace detail

class FiniteParameterFloat : public juce::AudioParameterFloat
{
public:
    FiniteParameterFloat (const juce::ParameterID& parameterId, const juce::String& parameterName,
                          juce::NormalisableRange<float> valueRange, float defaultValue,
                          const juce::AudioParameterFloatAttributes& attributes)
        : juce::AudioParameterFloat (parameterId, parameterName, valueRange, defaultValue, attributes),
          valueToText (attributes.getStringFromValueFunction())
    {
        jassert (valueToText != nullptr);
    }

    juce::String getText (float normalised, int maximumLength) const override
    {
        return valueToText (convertFrom0to1 (detail::finiteNormalised (*this, normalised)), maximumLength);
    }

protected:
    void valueChanged (float newValue) override { detail::takeDefaultIfNotFinite (*this, ! std::isfinite (newValue)); }

private:
    // JUCE keeps its own copy private.
    std::function<juce::String (float, int)> valueToText;
};

class FiniteParameterBool : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

protected:
    void valueChanged (bool) override { detail::takeDefaultIfNotFinite (*this, false); }
};

class FiniteParameterChoice : public juce::AudioParameterChoice
{
public:
    using juce::AudioParameterChoice::AudioParameterChoice;

    // JUCE's own turns NaN into an index with undefined behaviour. The choices keep their names.
    juce::String getText (float normalised, int) const override
    {
        return choices[(int) getNormalisableRange().convertFrom0to1 (detail::finiteNormalised (*this, normalised))];
    }

protected:
    void valueChanged (int) override { detail::takeDefaultIfNotFinite (*this, false); }
};
} // namespace murok
