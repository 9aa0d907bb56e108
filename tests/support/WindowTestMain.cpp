// Entry point of the window tests: the tests run on a real X display (ctest starts them under
// support/run-under-xvfb.sh), each test process in a fresh, empty HOME.
//
// Why this is set up as an application: this JUCE installs its X error handlers and switches on
// Xlib's thread support only when the process is an application (JUCEApplicationBase::
// isStandaloneApp, true once createInstance is set); without them the first window on Xvfb takes
// a bare ScopedJuceInitialiser_GUI process down. The application object exists for the whole run
// but its own dispatch loop is never entered: the tests run straight from main on the message
// thread and pump the loop themselves (murok::test::pumpMessages). Leaving JUCE's outer loop by
// posting a quit message proved unreliable under load, so nothing here depends on it.

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
class WindowTestApplication final : public juce::JUCEApplicationBase
{
public:
    const juce::String getApplicationName() override { return "murok_window_tests"; }
    const juce::String getApplicationVersion() override { return "1"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise (const juce::String&) override {}
    void shutdown() override {}
    void anotherInstanceStarted (const juce::String&) override {}
    void systemRequestedQuit() override {}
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

    int result = 0;
    {
        juce::JUCEApplicationBase::createInstance = &createWindowTestApplication;
        juce::ScopedJuceInitialiser_GUI juce;
        const std::unique_ptr<juce::JUCEApplicationBase> application (juce::JUCEApplicationBase::createInstance());
        result = RUN_ALL_TESTS();
    }

    juce::File (home).deleteRecursively();
    return result;
}
