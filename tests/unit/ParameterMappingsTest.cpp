// The curves that turn the host's normalised values into release times and filter cutoffs, and the
// filters' snap rules.

#include "engine/parameters/ParameterMappings.h"
#include "engine/parameters/ParameterTable.h"

#include <gtest/gtest.h>

namespace
{
using Mapping = float (*) (float, float, float);

// One row of the shared table: a mapping, one input and the value it must give. The forward curves
// and their inverses have the same signature, so both directions fit in one table.
struct MappingCase
{
    const char* name;
    Mapping mapping;
    float input;
    float expected;
};

// Lets gtest name a failing case by its mapping and input, for example "hpfFrom0To1(0.51)",
// instead of printing the struct's raw bytes.
void PrintTo (const MappingCase& c, std::ostream* os) { *os << c.name << "(" << c.input << ")"; }

class MappingTable : public testing::TestWithParam<MappingCase>
{};

TEST_P (MappingTable, GivesTheExpectedValue)
{
    const auto& c = GetParam();
    // The range arguments are fixed at 0 and 1, so each case checks only the curve against its
    // input. The tolerance is relative plus a small absolute floor, so a case expecting exactly 0
    // still gets a band: 2000 allows about 0.02, and 0 allows 1e-6.
    EXPECT_NEAR (c.mapping (0.0f, 1.0f, c.input), c.expected, std::abs (c.expected) * 1.0e-5f + 1.0e-6f);
}

using namespace murok;

// Knob positions outside 0 to 1 must clamp to 1 ms and 2000 ms. Milliseconds at or below 1 must
// read back as 0, and those past 2000 as 1. The inverse cases reuse 150 and 612.5, so each
// direction is checked at the same points.
INSTANTIATE_TEST_SUITE_P (Release, MappingTable,
                          testing::Values (MappingCase { "releaseFrom0To1", releaseFrom0To1, -0.1f, 1.0f },
                                           MappingCase { "releaseFrom0To1", releaseFrom0To1, 0.0f, 1.0f },
                                           MappingCase { "releaseFrom0To1", releaseFrom0To1, 0.25f, 75.5f },
                                           MappingCase { "releaseFrom0To1", releaseFrom0To1, 0.5f,
                                                         150.0f }, // the default sits mid-travel
                                           MappingCase { "releaseFrom0To1", releaseFrom0To1, 0.75f, 612.5f },
                                           MappingCase { "releaseFrom0To1", releaseFrom0To1, 1.0f, 2000.0f },
                                           MappingCase { "releaseFrom0To1", releaseFrom0To1, 1.5f, 2000.0f },
                                           MappingCase { "releaseTo0To1", releaseTo0To1, 0.5f, 0.0f },
                                           MappingCase { "releaseTo0To1", releaseTo0To1, 1.0f, 0.0f },
                                           MappingCase { "releaseTo0To1", releaseTo0To1, 150.0f, 0.5f },
                                           MappingCase { "releaseTo0To1", releaseTo0To1, 612.5f, 0.75f },
                                           MappingCase { "releaseTo0To1", releaseTo0To1, 2000.0f, 1.0f },
                                           MappingCase { "releaseTo0To1", releaseTo0To1, 9000.0f, 1.0f }));

INSTANTIATE_TEST_SUITE_P (
    HighPass, MappingTable,
    testing::Values (
        MappingCase { "hpfFrom0To1", hpfFrom0To1, 0.0f, 0.0f },
        MappingCase { "hpfFrom0To1", hpfFrom0To1, 0.01f, 0.0f }, // bottom 2 % is "Off"
        MappingCase { "hpfFrom0To1", hpfFrom0To1, 0.02f, 10.0f },
        MappingCase { "hpfFrom0To1", hpfFrom0To1, 0.51f, 200.0f }, // linear half ends at the pivot
        MappingCase { "hpfFrom0To1", hpfFrom0To1, 0.755f, 2000.0f }, // logarithmic above it
        MappingCase { "hpfFrom0To1", hpfFrom0To1, 1.0f, 20000.0f }, MappingCase { "hpfTo0To1", hpfTo0To1, 9.4f, 0.0f },
        MappingCase { "hpfTo0To1", hpfTo0To1, 10.0f, 0.02f }, MappingCase { "hpfTo0To1", hpfTo0To1, 200.0f, 0.51f },
        MappingCase { "hpfTo0To1", hpfTo0To1, 2000.0f, 0.755f }, MappingCase { "hpfTo0To1", hpfTo0To1, 20000.0f, 1.0f },
        MappingCase { "hpfTo0To1", hpfTo0To1, 50000.0f, 1.0f }));

// The low-pass mirrors the high-pass. It starts at 10 Hz and uses 20001 as its off value at the
// top. Going back, 20000.6 Hz already reads as the off position 1, while 5 Hz clamps to 0.
INSTANTIATE_TEST_SUITE_P (LowPass, MappingTable,
                          testing::Values (MappingCase { "lpfFrom0To1", lpfFrom0To1, 0.0f, 10.0f },
                                           MappingCase { "lpfFrom0To1", lpfFrom0To1, 0.49f, 2000.0f },
                                           MappingCase { "lpfFrom0To1", lpfFrom0To1, 0.98f, 20000.0f },
                                           MappingCase { "lpfFrom0To1", lpfFrom0To1, 0.99f,
                                                         20001.0f }, // top 2 % is "Off"
                                           MappingCase { "lpfFrom0To1", lpfFrom0To1, 1.0f, 20001.0f },
                                           MappingCase { "lpfTo0To1", lpfTo0To1, 5.0f, 0.0f },
                                           MappingCase { "lpfTo0To1", lpfTo0To1, 10.0f, 0.0f },
                                           MappingCase { "lpfTo0To1", lpfTo0To1, 2000.0f, 0.49f },
                                           MappingCase { "lpfTo0To1", lpfTo0To1, 20000.0f, 0.98f },
                                           MappingCase { "lpfTo0To1", lpfTo0To1, 20000.6f, 1.0f },
                                           MappingCase { "lpfTo0To1", lpfTo0To1, 20001.0f, 1.0f }));

// Halves round away from zero, unlike juce::roundToInt.
INSTANTIATE_TEST_SUITE_P (Snap, MappingTable,
                          testing::Values (MappingCase { "hpfSnap", hpfSnap, 9.4f, 0.0f },
                                           MappingCase { "hpfSnap", hpfSnap, 9.5f, 10.0f },
                                           MappingCase { "hpfSnap", hpfSnap, 10.5f, 11.0f },
                                           MappingCase { "hpfSnap", hpfSnap, 120.5f, 121.0f },
                                           MappingCase { "hpfSnap", hpfSnap, 25000.0f, 20000.0f },
                                           MappingCase { "lpfSnap", lpfSnap, 3.0f, 10.0f },
                                           MappingCase { "lpfSnap", lpfSnap, 10.5f, 11.0f },
                                           MappingCase { "lpfSnap", lpfSnap, 20000.4f, 20000.0f },
                                           MappingCase { "lpfSnap", lpfSnap, 20000.5f, 20001.0f }));

// The loop steps by 7 from 10 Hz up to 20000 Hz, so it crosses both sides of the 200 Hz pivot
// without testing all twenty thousand values.
TEST (FilterMappings, EveryOnPositionMapsBackToItself)
{
    // A knob position that lands on a whole hertz value must map back to the same position, or the
    // host's automation and the editor's knob drift apart.
    for (int hz = 10; hz <= 20000; hz += 7)
    {
        const auto f = (float) hz;
        // The tolerance is 1e-4 of the frequency, so 10 Hz must come back within 0.001 Hz and
        // 20000 Hz within 2 Hz.
        EXPECT_NEAR (hpfFrom0To1 (0, 1, hpfTo0To1 (0, 1, f)), f, f * 1.0e-4f) << hz;
        EXPECT_NEAR (lpfFrom0To1 (0, 1, lpfTo0To1 (0, 1, f)), f, f * 1.0e-4f) << hz;
    }
}

// The rows come from the shared parameter table, so any new mapped parameter is covered here
// without its own case.
TEST (MappedRanges, SpanExactlyTheTableRange)
{
    // The ends of each mapped parameter's travel are the limits its table row states, so the host's
    // range, the texts and the mapping agree.
    for (const auto& facts : parameterTable)
    {
        // Only ranges of the mapped kind carry curves checked here; rows of other kinds are
        // skipped.
        if (facts.range.kind != ParameterRange::Kind::mapped)
            continue;

        const auto& r = facts.range;
        // Equality is exact, not near, so a curve that only approaches its end within rounding
        // fails. The host would then never quite reach the table's limit.
        EXPECT_EQ (r.from0To1 (r.start, r.end, 0.0f), r.start) << facts.id;
        EXPECT_EQ (r.from0To1 (r.start, r.end, 1.0f), r.end) << facts.id;
        EXPECT_EQ (r.to0To1 (r.start, r.end, r.start), 0.0f) << facts.id;
        EXPECT_EQ (r.to0To1 (r.start, r.end, r.end), 1.0f) << facts.id;
    }
}
} // namespace
