// A host may send NaN or an infinity for any parameter. The parameter takes its default instead,
// so that its text, the saved host state and the compare baselines never see the bad value.

#include "engine/processor/MuROKAudioProcessor.h"
#include "engine/parameters/ParameterIds.h"

#include "support/ProcessorDriving.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
using namespace murok;
using namespace murok::test;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

struct Delivery
{
    const char* how;
    std::function<void (juce::RangedAudioParameter&, float)> send;
};

const Delivery deliveries[] {
    // The VST3 wrapper sets the value and then tells the listeners, from process().
    { "host setValue",
      [] (juce::RangedAudioParameter& p, float v) {
          static_cast<juce::AudioProcessorParameter&> (p).setValue (v);
          p.sendValueChangedMessageToListeners (v);
      } },
    { "setValueNotifyingHost", [] (juce::RangedAudioParameter& p, float v) { p.setValueNotifyingHost (v); } },
};

// NaN takes the default. An infinity passes through JUCE's range clamp as the end of the range,
// except on a switch, which would keep it as it comes and so takes its default as well. A choice
// never holds either: JUCE rounds whatever it gets to one of its choices before any code of ours
// could see it.
TEST (NonFiniteParameterValues, EveryParameterTakesItsDefaultInsteadOrALegalValue)
{
    for (const auto& delivery : deliveries)
    {
        for (auto* id : ids::rawParamOrder)
        {
            for (float bad : { nan, inf, -inf })
            {
                MuROKAudioProcessor processor;
                auto& parameter = *processor.apvts.getParameter (id);
                SCOPED_TRACE (juce::String (delivery.how) + ", " + id + " = " + juce::String (bad));

                // Away from the default first, so that taking the default is a change.
                parameter.setValueNotifyingHost (parameter.getDefaultValue() < 0.5f ? 1.0f : 0.0f);
                delivery.send (parameter, bad);

                const auto raw = processor.apvts.getRawParameterValue (id)->load();
                EXPECT_EQ (raw, parameter.convertFrom0to1 (parameter.getValue()));

                if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
                {
                    EXPECT_TRUE (choice->choices.contains (parameter.getCurrentValueAsText()));
                    EXPECT_TRUE (raw >= 0.0f && raw < (float) choice->choices.size());
                    continue;
                }

                const bool isSwitch = dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr;
                const float expected =
                    std::isnan (bad) || isSwitch ? parameter.getDefaultValue() : (bad > 0.0f ? 1.0f : 0.0f);

                EXPECT_EQ (parameter.getValue(), expected);
                EXPECT_EQ (parameter.getCurrentValueAsText(), parameter.getText (expected, 1024));
            }
        }
    }
}

TEST (NonFiniteParameterValues, HostValuesOutsideZeroToOneAreClampedOnEveryParameter)
{
    for (const auto& delivery : deliveries)
    {
        for (auto* id : ids::rawParamOrder)
        {
            // 6.8e22 is "Safe" read as a float, which a fuzzer once sent as a host value.
            for (float outside : { 6.79962254e22f, 1.5f, -0.25f, -3.0e38f })
            {
                MuROKAudioProcessor processor;
                auto& parameter = *processor.apvts.getParameter (id);
                SCOPED_TRACE (juce::String (delivery.how) + ", " + id + " = " + juce::String (outside));

                delivery.send (parameter, outside);
                EXPECT_EQ (parameter.getValue(), outside > 0.0f ? 1.0f : 0.0f);
            }
        }
    }
}

TEST (NonFiniteParameterValues, AStateTreeValueOfNanRestoresTheDefault)
{
    MuROKAudioProcessor processor;
    setParameter (processor, ids::outGainDb, 4.5f);
    setParameter (processor, ids::releaseMs, 900.0f);

    auto tree = processor.apvts.copyState();
    tree.getChildWithProperty ("id", ids::outGainDb).setProperty ("value", "nan", nullptr);
    tree.getChildWithProperty ("id", ids::releaseMs).setProperty ("value", nan, nullptr);
    processor.apvts.replaceState (tree);

    for (auto* id : { ids::outGainDb, ids::releaseMs })
    {
        auto& parameter = *processor.apvts.getParameter (id);
        EXPECT_EQ (parameter.getValue(), parameter.getDefaultValue()) << id;
        EXPECT_TRUE (std::isfinite ((float) processor.apvts.copyState().getChildWithProperty ("id", id)["value"]))
            << id;
    }
}

TEST (NonFiniteParameterValues, ANanFromTheHostNeverCostsCompareStateA)
{
    MuROKAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    setParameter (processor, ids::clampCeilDb, -4.0f);
    processor.switchToStateB();
    setParameter (processor, ids::clampCeilDb, -9.0f);
    processor.switchToStateA();
    ASSERT_FLOAT_EQ (processor.apvts.getRawParameterValue (ids::clampCeilDb)->load(), -4.0f);

    auto& output = *processor.apvts.getParameter (ids::outGainDb);
    static_cast<juce::AudioProcessorParameter&> (output).setValue (nan);
    output.sendValueChangedMessageToListeners (nan);
    EXPECT_EQ (output.getCurrentValueAsText(), "0.00 dB");

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    MuROKAudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_TRUE (restored.isStateA.load());
    EXPECT_FLOAT_EQ (restored.apvts.getRawParameterValue (ids::clampCeilDb)->load(), -4.0f);
    EXPECT_FLOAT_EQ (restored.apvts.getRawParameterValue (ids::outGainDb)->load(), 0.0f);
}

TEST (NonFiniteParameterValues, TypedTextAlwaysGivesAFiniteValueInRange)
{
    MuROKAudioProcessor processor;

    for (auto* id : ids::rawParamOrder)
    {
        auto& parameter = *processor.apvts.getParameter (id);

        for (auto* text : { "9999999999999999999999999999999999999999", "-9999999999999999999999999999999999999999 dB",
                            "9999999999999999999999999999999999999 s", "99999999999999999999999999999999999999999 kHz",
                            "nan", "inf" })
        {
            const auto value = parameter.getValueForText (text);
            EXPECT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f)
                << id << " '" << text << "': " << value;
        }
    }
}
} // namespace
