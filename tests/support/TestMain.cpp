// Test entry point: every test process gets a fresh, empty HOME, so per-user files (presets,
// settings) are written into a temporary folder and never into the developer's own. These tests
// run without a display, whatever DISPLAY says: with no DISPLAY this JUCE would otherwise open
// ":0", which may be a window test's Xvfb that vanishes mid-test (and takes the process with it).

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main (int argc, char** argv)
{
    std::string home = "/tmp/murok-test-home-XXXXXX";

    if (mkdtemp (home.data()) == nullptr)
        return 1;

    setenv ("HOME", home.c_str(), 1);
    setenv ("DISPLAY", "no-display", 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    juce::File (home).deleteRecursively();
    return result;
}
