// Entry point of the window tests: the tests run inside a JUCE application, on a real X display
// (ctest starts them under support/run-under-xvfb.sh), each test process in a fresh, empty HOME.
//
// Why an application and not ScopedJuceInitialiser_GUI as in the headless tests: this JUCE installs
// its X error handlers and switches on Xlib's thread support only when the process is an
// application (JUCEApplicationBase::isStandaloneApp, true once createInstance is set). Without them
// the first window on Xvfb takes the process down. So main hands over to JUCEApplicationBase::main,
// the application runs every test from its message loop once it is up, and quits with their result.

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
class WindowTestApplication final : public juce::JUCEApplicationBase
{
public:
    const juce::String getApplicationName() override { return "murok_window_tests"; }
    const juce::String getApplicationVersion() override { return "1"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        // From inside the running loop, as a real editor lives: tests may pump it further.
        juce::MessageManager::callAsync ([this]
        {
            setApplicationReturnValue (RUN_ALL_TESTS());
            quit();
        });
    }

    void shutdown() override {}
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override { quit(); }
    void suspended() override {}
    void resumed() override {}

    void unhandledException (const std::exception* e, const juce::String& file, int line) override
    {
        ADD_FAILURE() << "unhandled exception at " << file << ":" << line << (e != nullptr ? e->what() : "");
    }
};

juce::JUCEApplicationBase* createWindowTestApplication() { return new WindowTestApplication(); }
} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    // Listing the tests needs no display and no application.
    if (testing::GTEST_FLAG (list_tests))
        return RUN_ALL_TESTS();

    std::string home = "/tmp/murok-test-home-XXXXXX";

    if (mkdtemp (home.data()) == nullptr)
        return 1;

    setenv ("HOME", home.c_str(), 1);

    juce::JUCEApplicationBase::createInstance = &createWindowTestApplication;
    const int result = juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));

    juce::File (home).deleteRecursively();
    return result;
}
