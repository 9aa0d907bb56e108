// What an open editor costs the message thread. The editor the host sees (the rescale wrapper around
// the product editor) is made headless, inside a window of our own whose peer paints into an image
// exactly the areas the components asked to repaint, as a real window does once per frame. The meters
// are fed a moving reading and ticked as the 16 ms ticker does. It prints, per case, wall time per tick
// and, where valgrind is installed, callgrind's instructions per tick and per open, and the heap that
// each further open editor holds. Not a test: run by hand (README.md, Benchmark).
//
//   murok_editor_benchmarks [--no-callgrind]
//   murok_editor_benchmarks --profile CASE --ticks N      (only ticks one case, for a profiler)
//   murok_editor_benchmarks --profile-open first|warm     (only opens, for a profiler)
//       [--percent P]          (at the interface size P, stored as a user's choice before opening)
//       [--user-presets N]     (with N user presets on disk)
//       [--time-open]          (prints the message thread's CPU milliseconds per warm open)

#include "CallgrindCount.h"
#include "ScratchHome.h"
#include "engine/parameters/ParameterIds.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "editor/window/MuROKAudioProcessorEditor.h"
#include "uikit/controls/VrkUiTicker.h"
#include "uikit/rescale/Editor.h"
#include "uikit/rescale/SizeSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <malloc.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr int measuredTicks = 120;
constexpr int settleTicks = 30;

// A window peer without a display: it keeps the areas asked to repaint and paints them on demand.
class RecordingPeer final : public juce::ComponentPeer
{
public:
    RecordingPeer (juce::Component& c, int flags) : juce::ComponentPeer (c, flags) {}

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& r, bool) override { bounds = r; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    using juce::ComponentPeer::globalToLocal;
    using juce::ComponentPeer::localToGlobal;
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void repaint (const juce::Rectangle<int>& area) override
    {
        pending.add (area.getIntersection (bounds.withZeroOrigin()));
    }
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return { "Software Renderer" }; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

    // Paints what is pending, as the window's next frame would; returns the pixels painted.
    juce::int64 paintPending()
    {
        if (pending.isEmpty())
            return 0;

        if (frame.getWidth() != bounds.getWidth() || frame.getHeight() != bounds.getHeight())
            frame = juce::Image (juce::Image::RGB, bounds.getWidth(), bounds.getHeight(), true);

        juce::int64 pixels = 0;
        for (const auto& r : pending)
            pixels += (juce::int64) r.getWidth() * r.getHeight();

        juce::LowLevelGraphicsSoftwareRenderer renderer (frame);
        renderer.clipToRectangleList (pending);
        pending.clear();
        handlePaint (renderer);
        return pixels;
    }

    const juce::RectangleList<int>& getPending() const noexcept { return pending; }

private:
    juce::Rectangle<int> bounds;
    juce::RectangleList<int> pending;
    juce::Image frame;
};

// The host's window around the editor it was given.
class HostWindow final : public juce::Component
{
public:
    explicit HostWindow (std::unique_ptr<juce::AudioProcessorEditor> editorToShow) : editor (std::move (editorToShow))
    {
        addAndMakeVisible (*editor);
        setSize (editor->getWidth(), editor->getHeight());
        addToDesktop (0);
        setVisible (true);
    }

    ~HostWindow() override { removeFromDesktop(); }

    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override
    {
        return new RecordingPeer (*this, styleFlags);
    }
    void childBoundsChanged (juce::Component* child) override { setSize (child->getWidth(), child->getHeight()); }

    RecordingPeer& peer() { return *static_cast<RecordingPeer*> (getPeer()); }
    vrkRescale::Editor& wrapper() { return *static_cast<vrkRescale::Editor*> (editor.get()); }

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

struct Case
{
    const char* name;
    int percent;
    bool sidePanel, grit;
};

const Case cases[] = {
    { "Meters/100", 100, false, false },          { "Meters/200", 200, false, false },
    { "Meters/100/SidePanel", 100, true, false }, { "Meters/100/Grit", 100, false, true },
    { "Meters/200/SidePanel", 200, true, false }, { "Meters/200/Grit", 200, false, true },
};

void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (1); }

// One plug-in with its editor open and playing: the readings move as a loud mix moves them.
class Session
{
public:
    explicit Session (const Case& c)
    {
        if (c.grit)
            if (auto* grit = processor.apvts.getParameter (murok::ids::grit))
                grit->setValueNotifyingHost (1.0f);

        window = std::make_unique<HostWindow> (std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor()));
        window->wrapper().getSurface().applyPercent (c.percent, false);

        // As a click on "+" opens it: the button's toggle state is what the panel follows.
        if (c.sidePanel)
        {
            auto* product = dynamic_cast<MuROKAudioProcessorEditor*> (&window->wrapper().getWrappedEditor());
            if (product != nullptr)
            {
                product->sidePanelButton.triggerClick();
                pump();
            }
            if (product == nullptr || ! product->sidePanel.isVisible())
            {
                std::fprintf (stderr, "%s: the side panel did not open\n", c.name);
                std::exit (1);
            }
        }

        // Let fades (timed on the clock, 250 ms) and the first full paint finish before counting.
        const auto settled = juce::Time::getMillisecondCounter() + 400;
        for (int i = 0; i < settleTicks || juce::Time::getMillisecondCounter() < settled; ++i)
            tick();
    }

    // One 16 ms tick: new readings from the audio thread, the processor's poll (and the editor's,
    // which moves the meters, on it), the ticker's clients, then the frame.
    juce::int64 tick()
    {
        const double t = (double) ++ticks * 0.016;
        for (int ch = 0; ch < 2; ++ch)
            processor.outputPeakDb[(size_t) ch] = (float) (-9.0 + 8.0 * std::sin (t * 5.1 + ch));
        for (size_t i = 0; i < processor.gainReductionDb.size(); ++i)
            processor.gainReductionDb[i] = (float) (-6.0 - 5.0 * std::sin (t * 3.7 + (double) i));
        processor.meterUpdateCount.fetch_add (1);

        processor.messagePoller.timerCallback();
        VrkUiTicker::getInstance().timerCallback();
        pump();
        return window->peer().paintPending();
    }

    juce::int64 steadyTick()
    {
        processor.messagePoller.timerCallback();
        VrkUiTicker::getInstance().timerCallback();
        pump();
        return window->peer().paintPending();
    }

private:
    MuROKAudioProcessor processor;
    std::unique_ptr<HostWindow> window;
    int ticks = 0;
};

// Kept out of line so that callgrind can count these alone (--toggle-collect).
__attribute__ ((noipa)) juce::int64 runTicks (Session& session, int count)
{
    juce::int64 pixels = 0;
    for (int i = 0; i < count; ++i)
        pixels += session.tick();
    return pixels;
}

__attribute__ ((noipa)) void openFirstEditor (MuROKAudioProcessor& processor)
{
    HostWindow window (std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor()));
    window.peer().paintPending();
}

__attribute__ ((noipa)) void openWarmEditor (MuROKAudioProcessor& processor)
{
    HostWindow window (std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor()));
    window.peer().paintPending();
}

double threadCpuMilliseconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1.0e3 + (double) now.tv_nsec * 1.0e-6;
}

// Copies of the Default preset as a user's own, as many as a long-time user collects.
bool fillUserPresets (int count)
{
    const auto presets =
        juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Varnok/muROK/Presets");
    juce::MemoryBlock preset;

    if (! presets.getChildFile ("Factory/Default.vrk").loadFileAsData (preset))
        return false;

    for (int i = 0; i < count; ++i)
        if (! presets.getChildFile ("User/Preset " + juce::String (i + 1).paddedLeft ('0', 5) + ".vrk")
                  .replaceWithData (preset.getData(), preset.getSize()))
            return false;

    return true;
}

// Opens as a user does: the size chosen last, presets on disk, a first open and then warm ones.
int runOpens (const std::string& which, int percent, int userPresets, bool timeOpens)
{
    if (percent != 100 && ! vrkRescale::writeStoredPercent ("Rescale-muROK", percent))
        return (std::fprintf (stderr, "the interface size could not be stored\n"), 1);

    MuROKAudioProcessor processor;

    if (userPresets > 0 && ! fillUserPresets (userPresets))
        return (std::fprintf (stderr, "the user presets could not be written\n"), 1);

    openFirstEditor (processor);

    {
        HostWindow window (std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor()));
        if (window.getWidth() != 8 * percent)
            return (std::fprintf (stderr, "the editor opened %d pixels wide\n", window.getWidth()), 1);
    }

    if (timeOpens)
    {
        std::vector<double> milliseconds;
        for (int i = 0; i < 11; ++i)
        {
            const auto start = threadCpuMilliseconds();
            openWarmEditor (processor);
            milliseconds.push_back (threadCpuMilliseconds() - start);
        }
        std::nth_element (milliseconds.begin(), milliseconds.begin() + 5, milliseconds.end());
        std::printf ("%.2f\n", milliseconds[5]);
    }
    else if (which == "warm")
    {
        for (int i = 0; i < 3; ++i)
            openWarmEditor (processor);
    }

    return 0;
}

// The median CPU milliseconds of a warm open, measured in a fresh process of its own.
double warmOpenMilliseconds (const std::string& program, const std::string& arguments)
{
    const auto command = "'" + program + "' --profile-open warm --time-open " + arguments + " 2>/dev/null";
    double result = -1.0;

    if (auto* pipe = popen (command.c_str(), "r"))
    {
        char line[64] = {};
        if (std::fgets (line, sizeof (line), pipe) != nullptr)
            result = std::atof (line);
        pclose (pipe);
    }

    return result;
}

size_t heapInUse()
{
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The heap held by each further editor open at once (the first one is left out: it also makes
// what the module shares between editors).
double megabytesPerFurtherEditor (int percent)
{
    constexpr int count = 4;
    MuROKAudioProcessor processor;
    std::vector<std::unique_ptr<HostWindow>> windows;

    auto open = [&] {
        windows.push_back (
            std::make_unique<HostWindow> (std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor())));
        windows.back()->wrapper().getSurface().applyPercent (percent, false);
        for (int i = 0; i < 20; ++i)
        {
            processor.messagePoller.timerCallback();
            VrkUiTicker::getInstance().timerCallback();
            pump();
            windows.back()->peer().paintPending();
        }
    };

    open();
    const auto before = heapInUse();
    for (int i = 0; i < count; ++i)
        open();
    const auto after = heapInUse();
    return (double) (after - before) / count / (1024.0 * 1024.0);
}

const Case* findCase (const std::string& name)
{
    for (const auto& c : cases)
        if (name == c.name)
            return &c;
    return nullptr;
}

int run (int argc, char** argv)
{
    bool countInstructions = true;
    std::string profile, profileOpen;
    int ticks = measuredTicks;
    int openPercent = 100, userPresets = 0;
    bool timeOpens = false;

    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--no-callgrind")
            countInstructions = false;
        else if (arg == "--profile" && i + 1 < argc)
            profile = argv[++i];
        else if (arg == "--ticks" && i + 1 < argc)
            ticks = std::atoi (argv[++i]);
        else if (arg == "--profile-open" && i + 1 < argc)
            profileOpen = argv[++i];
        else if (arg == "--percent" && i + 1 < argc)
            openPercent = std::atoi (argv[++i]);
        else if (arg == "--user-presets" && i + 1 < argc)
            userPresets = std::atoi (argv[++i]);
        else if (arg == "--time-open")
            timeOpens = true;
        else
            return (std::fprintf (stderr, "unknown argument %s\n", arg.c_str()), 2);
    }

    if (! profile.empty())
    {
        const auto* c = findCase (profile);
        if (c == nullptr)
            return (std::fprintf (stderr, "unknown case %s\n", profile.c_str()), 2);
        Session session (*c);
        runTicks (session, ticks);
        return 0;
    }

    if (! profileOpen.empty())
        return runOpens (profileOpen, openPercent, userPresets, timeOpens);

    const bool callgrind = countInstructions && murok::bench::valgrindAvailable();
    const std::string self =
        juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();

    std::printf ("%-26s %12s %14s %16s\n", "case", "us/tick", "pixels/tick", "instr/tick");
    for (const auto& c : cases)
    {
        double microseconds = 0.0;
        juce::int64 pixels = 0;
        {
            Session session (c);
            const auto start = juce::Time::getHighResolutionTicks();
            pixels = runTicks (session, measuredTicks);
            microseconds = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start)
                           * 1.0e6 / measuredTicks;
        }

        std::printf ("%-26s %12.1f %14lld", c.name, microseconds, (long long) (pixels / measuredTicks));
        if (callgrind)
            std::printf (" %16.0f\n",
                         murok::bench::callgrindInstructions (self, "runTicks",
                                                              std::string ("--profile '") + c.name + "' --ticks "
                                                                  + std::to_string (measuredTicks))
                             / measuredTicks);
        else
            std::printf (" %16s\n", "-");
    }

    if (callgrind)
    {
        std::printf ("\n");
        for (const int percent : { 100, 200 })
        {
            const auto size = " --percent " + std::to_string (percent);
            std::printf (
                "instructions per open at %d %%: first %.1f M, warm %.1f M\n", percent,
                murok::bench::callgrindInstructions (self, "openFirstEditor", "--profile-open first" + size) / 1.0e6,
                murok::bench::callgrindInstructions (self, "openWarmEditor", "--profile-open warm" + size) / 3.0e6);
        }
        std::printf (
            "instructions per warm open with 10,000 user presets: %.1f M\n",
            murok::bench::callgrindInstructions (self, "openWarmEditor", "--profile-open warm --user-presets 10000")
                / 3.0e6);
    }

    std::printf ("CPU per warm open: %.2f ms with no user presets, %.2f ms with 10,000\n",
                 warmOpenMilliseconds (self, ""), warmOpenMilliseconds (self, "--user-presets 10000"));

    std::printf ("heap per further open editor: %.1f MB at 100 %%, %.1f MB at 200 %%\n",
                 megabytesPerFurtherEditor (100), megabytesPerFurtherEditor (200));
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    return murok::bench::runInScratchHome ([&] { return run (argc, argv); });
}
