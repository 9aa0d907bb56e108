#pragma once

// A windowless JUCE application that runs one function over its command line and quits with what
// it returns: JUCE's plug-in hosting and its windows want a running message manager.
//
//   START_JUCE_APPLICATION (murok::host::CommandLineApplication<run>)
//
// The name and version are JUCE's JUCE_APPLICATION_NAME_STRING and JUCE_APPLICATION_VERSION_STRING,
// which the target defines.

#include <juce_events/juce_events.h>

namespace murok::host
{
template <int (*runWith) (const juce::StringArray&)>
class CommandLineApplication final : public juce::JUCEApplicationBase
{
public:
    const juce::String getApplicationName() override { return JUCE_APPLICATION_NAME_STRING; }
    const juce::String getApplicationVersion() override { return JUCE_APPLICATION_VERSION_STRING; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}
    void suspended() override {}
    void resumed() override {}
    void systemRequestedQuit() override { quit(); }
    void unhandledException (const std::exception*, const juce::String&, int) override {}
    void shutdown() override {}

    void initialise (const juce::String&) override
    {
        setApplicationReturnValue (runWith (getCommandLineParameterArray()));
        quit();
    }
};
} // namespace murok::host
