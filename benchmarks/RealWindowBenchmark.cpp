// What the built module's open editor costs a user: the editor in a real window of a JUCE host (on
// an X display; benchmarks/real-window-benchmark.sh gives it a private Xvfb one), audio played
// through the plug-in in real time or not at all. It measures the CPU time of the host's message
// thread, which runs the editor's timers and paints while the editor is open (JUCE's VST3 wrapper
// then hands its messages to the host's run loop), with the editor open and with it closed, and
// counts the X damage events the display reports (each area a window sends is one).
//
//   murok_window_benchmark [--plugin PATH] [--seconds S] [--repeats N] [--case TEXT] cases
//   murok_window_benchmark [--plugin PATH] [--user-presets N] [--opens N] [--percent P] opens
//   murok_window_benchmark [--plugin PATH] [--percent P] [--switches N] grit
//
// Needs xdotool (apt-get install xdotool) to click the side panel open and press keys as a user does.

#include "CommandLineApplication.h"
#include "EditorScreenshots.h"
#include "PluginHost.h"
#include "RealTimePlayer.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <map>
#include <poll.h>
#include <pthread.h>
#include <vector>

namespace juce
{
// JUCE's own step of its message loop (juce_events): with false it sleeps until something arrives.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
// The descriptors that loop sleeps on (juce_events' Linux run loop).
struct LinuxEventLoopInternal
{
    static std::vector<int> getRegisteredFds();
};
} // namespace juce

namespace
{
double cpuSeconds (clockid_t clock)
{
    timespec t {};
    clock_gettime (clock, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

double threadSeconds() { return cpuSeconds (CLOCK_THREAD_CPUTIME_ID); }

double threadSecondsOf (juce::Thread& thread)
{
    clockid_t clock {};
    if (! thread.isThreadRunning()
        || pthread_getcpuclockid ((pthread_t) thread.getThreadId(), &clock) != 0) // NOLINT: JUCE's id is the pthread
        return 0.0;
    return cpuSeconds (clock);
}

double nowSeconds() { return juce::Time::getMillisecondCounterHiRes() * 0.001; }

// How often the calling thread has gone to sleep and been woken: its voluntary context switches.
// Unlike CPU time, the count does not depend on how loaded the machine is.
long threadWakeUps()
{
    const auto status = juce::File ("/proc/thread-self/status").loadFileAsString();
    const auto line = status.fromFirstOccurrenceOf ("voluntary_ctxt_switches:", false, false);
    return line.upToFirstOccurrenceOf ("\n", false, false).trim().getLargeIntValue();
}

// Runs the message loop as a host's does, asleep until something arrives (JUCE's
// runDispatchLoopUntil would wake every millisecond), for the given time.
void pump (double seconds)
{
    struct Alarm final : juce::Timer
    {
        void timerCallback() override { stopTimer(); }
    } alarm;

    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    alarm.startTimer (juce::jmax (1, (int) (seconds * 1000.0)));
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        if (! alarm.isTimerRunning())
            alarm.startTimer (juce::jmax (1, (int) (end - juce::Time::getMillisecondCounterHiRes())));
        juce::dispatchNextMessageOnSystemQueue (false);
    }
}

// Counts every damage rectangle the X server reports for the root window and what lies on it, on a
// connection and a thread of its own.
class DamageCounter final : public juce::Thread
{
public:
    DamageCounter() : juce::Thread ("damage counter")
    {
        display = XOpenDisplay (nullptr);
        int errorBase = 0;
        if (display != nullptr && XDamageQueryExtension (display, &eventBase, &errorBase))
        {
            damage = XDamageCreate (display, DefaultRootWindow (display), XDamageReportRawRectangles);
            XFlush (display);
            startThread();
        }
    }

    ~DamageCounter() override
    {
        stopThread (2000);
        if (display != nullptr)
        {
            if (damage != 0)
                XDamageDestroy (display, damage);
            XCloseDisplay (display);
        }
    }

    bool works() const noexcept { return damage != 0; }
    long count() const noexcept { return events.load(); }

    // The time (nowSeconds) of the first damage event after the mark, or 0 while none has come.
    void mark() noexcept
    {
        firstAfterMark.store (0.0);
        marked.store (true);
    }
    double firstDamageAfterMark() const noexcept { return firstAfterMark.load(); }

    void run() override
    {
        pollfd connection { ConnectionNumber (display), POLLIN, 0 };

        while (! threadShouldExit())
        {
            while (XPending (display) > 0)
            {
                XEvent event;
                XNextEvent (display, &event);
                if (event.type == eventBase + XDamageNotify)
                {
                    ++events;
                    if (marked.exchange (false))
                        firstAfterMark.store (nowSeconds());
                }
            }
            poll (&connection, 1, 20);
        }
    }

private:
    Display* display = nullptr;
    Damage damage = 0;
    int eventBase = 0;
    std::atomic<long> events { 0 };
    std::atomic<bool> marked { false };
    std::atomic<double> firstAfterMark { 0.0 };
};

struct Options
{
    juce::File plugin = murok::host::defaultBundle();
    juce::String mode;
    double seconds = 5.0;
    int repeats = 3;
    int userPresets = 0;
    int opens = 5;
    juce::String onlyCase; // runs only the cases whose name holds this text (for a profiler)
    int percent = 100;
    int switches = 4;
};

// A span of time with the CPU the message thread and the rest of the process (audio and damage
// counting left out) spent in it, and the damage events the display reported.
struct Span
{
    double wall = 0, message = 0, others = 0;
    long damage = 0, wakeUps = 0;

    double messagePercent() const { return 100.0 * message / wall; }
    double wakeUpsPerSecond() const { return (double) wakeUps / wall; }
    double othersPercent() const { return 100.0 * others / wall; }
    double damagePerSecond() const { return (double) damage / wall; }
};

class Meter
{
public:
    Meter (DamageCounter& d, juce::Thread* a) : counter (d), audio (a) {}

    Span measure (double seconds)
    {
        const auto start = read();
        pump (seconds);
        const auto end = read();
        return { end.wall - start.wall, end.message - start.message, end.others - start.others,
                 end.damage - start.damage, end.wakeUps - start.wakeUps };
    }

private:
    Span read()
    {
        const auto process = cpuSeconds (CLOCK_PROCESS_CPUTIME_ID);
        const auto message = threadSeconds();
        const auto audioSeconds = audio != nullptr ? threadSecondsOf (*audio) : 0.0;
        return { nowSeconds(), message, process - message - audioSeconds - threadSecondsOf (counter), counter.count(),
                 threadWakeUps() };
    }

    DamageCounter& counter;
    juce::Thread* audio;
};

// The host's side of one open editor: a top-level window with the plug-in's view in it.
struct OpenEditor
{
    explicit OpenEditor (juce::AudioPluginInstance& plugin) : editor (plugin.createEditorIfNeeded())
    {
        if (editor == nullptr)
            return;
        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    juce::String windowId() const
    {
        auto* peer = editor != nullptr ? editor->getPeer() : nullptr;
        return peer != nullptr ? juce::String ((juce::pointer_sized_uint) peer->getNativeHandle()) : juce::String();
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// What the host's own window costs without the plug-in: a top-level JUCE window of the editor's
// size with nothing in it. Subtracted from an open editor, it leaves the plug-in's share alone.
struct BareHostWindow
{
    BareHostWindow()
    {
        window.setBounds (40, 40, 800, 480);
        window.setOpaque (true);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    juce::Component window;
};

bool runXdotool (const juce::StringArray& args)
{
    juce::ChildProcess tool;
    juce::StringArray command { "xdotool" };
    command.addArray (args);
    return tool.start (command) && tool.waitForProcessToFinish (10000) && tool.getExitCode() == 0;
}

// A click at (x, y) of the 800 x 480 editor shown at percent, then the pointer leaves the window.
bool clickAt (const OpenEditor& open, int x, int y, int percent)
{
    return runXdotool ({ "mousemove", "--sync", "--window", open.windowId(), juce::String (x * percent / 100),
                         juce::String (y * percent / 100) })
           && runXdotool ({ "click", "1" }) && runXdotool ({ "mousemove", "--sync", "0", "0" });
}

// A click on "+" (656, 15, 34 x 34 in the 800 x 480 editor).
bool openSidePanel (const OpenEditor& open, int percent) { return clickAt (open, 673, 32, percent); }

struct Case
{
    const char* name;
    int percent;
    bool audio, sidePanel;
};

const Case cases[] = {
    { "at rest, no audio, 100 %", 100, false, false }, { "at rest, no audio, 200 %", 200, false, false },
    { "meters moving, 100 %", 100, true, false },      { "meters moving, 200 %", 200, true, false },
    { "side panel open, 100 %", 100, true, true },     { "side panel open, 200 %", 200, true, true },
};

struct Player
{
    Player (juce::AudioPluginInstance& p, bool play) : plugin (p)
    {
        if (! play)
            return;
        signal = murok::host::makeSignal ("noise", 2, (int) (4.0 * 48000.0), 48000.0);
        thread = std::make_unique<murok::host::RealTimePlayer> (plugin, signal, 48000.0, 512);
        thread->startThread (juce::Thread::Priority::highest);
    }

    ~Player()
    {
        if (thread != nullptr)
            thread->stopThread (2000);
    }

    juce::AudioPluginInstance& plugin;
    juce::AudioBuffer<float> signal;
    std::unique_ptr<murok::host::RealTimePlayer> thread;
};

int runCases (juce::AudioPluginInstance& plugin, DamageCounter& damage, const Options& options)
{
    plugin.prepareToPlay (48000.0, 512);
    juce::Desktop::setMousePosition ({ 0, 0 }); // no control shows its hover look

    // Every JUCE window here has a frame timer at this rate (100 Hz when the display gives none).
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        std::printf ("  the display's refresh rate as JUCE reads it: %.0f Hz\n",
                     display->verticalFrequencyHz.value_or (0.0));

    struct Result
    {
        std::vector<double> message, others, damage, wakeUps, ownMessage, ownWakeUps;
    };
    std::map<std::string, Result> results;
    std::vector<std::string> order;

    auto add = [&] (const std::string& name, const Span& span, const Span& base, const Span& bare) {
        if (results.find (name) == results.end())
            order.push_back (name);
        auto& r = results[name];
        r.message.push_back (span.messagePercent() - base.messagePercent());
        r.others.push_back (span.othersPercent() - base.othersPercent());
        r.damage.push_back (span.damagePerSecond());
        r.wakeUps.push_back (span.wakeUpsPerSecond() - base.wakeUpsPerSecond());
        r.ownMessage.push_back (span.messagePercent() - bare.messagePercent());
        r.ownWakeUps.push_back (span.wakeUpsPerSecond() - bare.wakeUpsPerSecond());
    };

    // Once an editor has been open, JUCE's VST3 wrapper leaves its messages to the host's loop for
    // good: measure the closed editor that way too.
    {
        OpenEditor warmUp (plugin);
        pump (1.0);
    }
    pump (0.5);

    for (int repeat = 0; repeat < options.repeats; ++repeat)
    {
        Span closed[2], bare[2];
        for (const bool audio : { false, true })
        {
            Player player (plugin, audio);
            Meter meter (damage, player.thread.get());
            pump (1.0);
            closed[audio ? 1 : 0] = meter.measure (options.seconds);

            BareHostWindow window;
            pump (1.0);
            bare[audio ? 1 : 0] = meter.measure (options.seconds);
        }

        for (const auto& c : cases)
        {
            if (! juce::String (c.name).contains (options.onlyCase))
                continue;

            if (! murok::host::storeInterfaceSize (c.percent))
                return (std::fprintf (stderr, "cannot store the interface size\n"), 1);

            Player player (plugin, c.audio);
            Meter meter (damage, player.thread.get());
            OpenEditor open (plugin);
            if (open.editor == nullptr || open.windowId().isEmpty())
                return (std::fprintf (stderr, "the editor did not open in a window (is there a display?)\n"), 1);

            pump (1.5); // size confirmed, first paint, fades done
            if (c.sidePanel && ! openSidePanel (open, c.percent))
                return (std::fprintf (stderr, "xdotool could not click the side panel open\n"), 1);
            pump (1.5);

            const auto span = meter.measure (options.seconds);
            const auto& base = closed[c.audio ? 1 : 0];
            add (c.name, span, base, bare[c.audio ? 1 : 0]);

            std::printf ("  run %d  %-26s message thread %5.2f %% (closed %4.2f %%), %5.0f wake-ups/s (closed %3.0f), "
                         "rest of process %+5.2f %%, %6.1f damage events/s\n",
                         repeat + 1, c.name, span.messagePercent(), base.messagePercent(), span.wakeUpsPerSecond(),
                         base.wakeUpsPerSecond(), span.othersPercent() - base.othersPercent(), span.damagePerSecond());
            std::fflush (stdout);

            open.editor.reset();
            pump (0.3);
        }
    }

    auto range = [] (std::vector<double> v, const char* format) {
        std::sort (v.begin(), v.end());
        char text[64];
        if (v.front() == v.back() || v.size() == 1)
            std::snprintf (text, sizeof (text), format, v.front());
        else
        {
            char low[32], high[32];
            std::snprintf (low, sizeof (low), format, v.front());
            std::snprintf (high, sizeof (high), format, v.back());
            std::snprintf (text, sizeof (text), "%s-%s", low, high);
        }
        return std::string (text);
    };

    std::printf ("\n| case | message thread, open minus closed | its wake-ups/s, open minus closed | the plug-in's "
                 "share (open minus a bare host window) | its wake-ups/s | rest of the process | X damage "
                 "events/s |\n"
                 "|---|---|---|---|---|---|---|\n");
    for (const auto& name : order)
    {
        const auto& r = results[name];
        std::printf ("| %s | %s %% | %s | %s %% | %s | %s %% | %s |\n", name.c_str(), range (r.message, "%.2f").c_str(),
                     range (r.wakeUps, "%.0f").c_str(), range (r.ownMessage, "%.2f").c_str(),
                     range (r.ownWakeUps, "%.0f").c_str(), range (r.others, "%.2f").c_str(),
                     range (r.damage, "%.0f").c_str());
    }
    return 0;
}

// Until a window has been drawn since the damage count was before (at most 5 s).
void waitForFirstDraw (const DamageCounter& damage, long before)
{
    const auto deadline = nowSeconds() + 5.0;
    while (damage.count() == before && nowSeconds() < deadline)
        pump (0.005);
}

// Copies of a factory preset as a user's own presets, so that the list the editor shows is long.
bool makeUserPresets (int count)
{
    const auto presets =
        juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Varnok/muROK/Presets");
    const auto factory = presets.getChildFile ("Factory/Default.vrk");
    const auto user = presets.getChildFile ("User");
    juce::MemoryBlock content;
    if (! factory.loadFileAsData (content) || ! user.createDirectory())
        return false;

    for (int i = 0; i < count; ++i)
        if (! user.getChildFile ("Preset " + juce::String (i).paddedLeft ('0', 5) + ".vrk")
                  .replaceWithData (content.getData(), content.getSize()))
            return false;
    return true;
}

// The message thread's CPU time from asking for the editor until its window has been painted
// and the first second of it has passed, less what that second costs with the editor open.
int runOpens (juce::AudioPluginInstance& plugin, DamageCounter& damage, const Options& options)
{
    if (options.userPresets > 0 && ! makeUserPresets (options.userPresets))
        return (std::fprintf (stderr, "cannot write the user presets\n"), 1);
    if (options.percent != 100 && ! murok::host::storeInterfaceSize (options.percent))
        return (std::fprintf (stderr, "cannot store the interface size\n"), 1);

    plugin.prepareToPlay (48000.0, 512);
    juce::Desktop::setMousePosition ({ 0, 0 });
    std::vector<double> milliseconds;

    for (int i = 0; i <= options.opens; ++i)
    {
        const auto before = threadSeconds();
        const auto damageBefore = damage.count();
        OpenEditor open (plugin);
        if (open.editor == nullptr || open.windowId().isEmpty())
            return (std::fprintf (stderr, "the editor did not open in a window (is there a display?)\n"), 1);

        // Until the window has been drawn and has kept still for a moment.
        waitForFirstDraw (damage, damageBefore);
        pump (0.2);
        const auto opened = threadSeconds() - before;
        std::printf ("  %s open: %.1f ms of the message thread\n", i == 0 ? "first" : "warm", opened * 1000.0);

        if (i > 0)
            milliseconds.push_back (opened * 1000.0);

        open.editor.reset();
        pump (0.3);
    }

    std::sort (milliseconds.begin(), milliseconds.end());
    if (! milliseconds.empty())
        std::printf ("\n| opens with %d user presets | %.1f-%.1f ms (median %.1f) |\n", options.userPresets,
                     milliseconds.front(), milliseconds.back(), milliseconds[milliseconds.size() / 2]);
    return 0;
}

// The window the plug-in draws in: JUCE's VST3 host embeds the plug-in's own X window in its
// window, beside a 1 x 1 one of its own; at each level down, the largest child.
juce::String pluginWindowId (const OpenEditor& open)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    auto window = (Window) open.windowId().getLargeIntValue();
    for (;;)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0 || count == 0)
            break;

        long largest = -1;
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes {};
            if (XGetWindowAttributes (display, children[i], &attributes) != 0
                && (long) attributes.width * attributes.height > largest)
            {
                largest = (long) attributes.width * attributes.height;
                window = children[i];
            }
        }
        XFree (children);
    }
    XCloseDisplay (display);
    return juce::String ((juce::pointer_sized_uint) window);
}

// What one key press costs the message thread, from the moment it is sent until everything it
// started (the grit fade and the repaints that follow it) is over.
struct KeyCost
{
    double toScreenMs = 0; // from sending the key until the display reports the first damage
    double longestDispatchMs = 0; // the longest single step of the message loop (wall time)
    double messageMs = 0; // the message thread's CPU time over the whole span
};

// Sends the key with xdotool, as a user's key press arrives, while the loop runs on: each step of
// the loop is timed on its own, the sleep between steps left out.
KeyCost pressKey (const juce::String& window, const juce::String& key, DamageCounter& damage, double seconds)
{
    KeyCost cost;
    juce::ChildProcess tool;
    damage.mark();
    const auto start = nowSeconds();
    const auto cpuStart = threadSeconds();
    if (! tool.start (juce::StringArray { "xdotool", "key", "--window", window, key }))
        return cost;

    while (nowSeconds() - start < seconds)
    {
        std::vector<pollfd> fds;
        for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            fds.push_back ({ fd, POLLIN, 0 });
        poll (fds.data(), (nfds_t) fds.size(), 5);

        const auto before = nowSeconds();
        juce::dispatchNextMessageOnSystemQueue (true);
        cost.longestDispatchMs = juce::jmax (cost.longestDispatchMs, (nowSeconds() - before) * 1000.0);
    }

    cost.messageMs = (threadSeconds() - cpuStart) * 1000.0;
    if (const auto first = damage.firstDamageAfterMark(); first > 0.0)
        cost.toScreenMs = (first - start) * 1000.0;
    tool.waitForProcessToFinish (10000);
    return cost;
}

// The grit shortcut (M) pressed in a fresh process's editor, several times: the first switch, which
// may have to prepare what every later one finds ready, and the later ones.
int runGritSwitches (juce::AudioPluginInstance& plugin, DamageCounter& damage, const Options& options)
{
    if (! murok::host::storeInterfaceSize (options.percent))
        return (std::fprintf (stderr, "cannot store the interface size\n"), 1);

    plugin.prepareToPlay (48000.0, 512);
    juce::Desktop::setMousePosition ({ 0, 0 });

    const auto damageBefore = damage.count();
    OpenEditor open (plugin);
    if (open.editor == nullptr || open.windowId().isEmpty())
        return (std::fprintf (stderr, "the editor did not open in a window (is there a display?)\n"), 1);
    waitForFirstDraw (damage, damageBefore);
    pump (1.5); // size confirmed, first paint, whatever an open leaves to do after it

    // A click on an empty spot of the editor gives it the keyboard focus, as a user's click does.
    if (! clickAt (open, 120, 440, options.percent))
        return (std::fprintf (stderr, "xdotool could not click the editor\n"), 1);
    pump (0.5);

    const auto window = pluginWindowId (open);
    for (int i = 0; i < options.switches; ++i)
    {
        const auto cost = pressKey (window, "m", damage, 0.6);
        std::printf ("  %d %s switch (grit %s), %d %%: on screen %.1f ms after the key, longest message-loop step "
                     "%.1f ms, message thread %.1f ms\n",
                     i + 1, i == 0 ? "first" : "later", i % 2 == 0 ? "on" : "off", options.percent, cost.toScreenMs,
                     cost.longestDispatchMs, cost.messageMs);
        std::fflush (stdout);
        pump (0.3);
    }

    return 0;
}

int run (const juce::StringArray& args)
{
    Options options;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto value = [&] { return i + 1 < args.size() ? args[++i] : juce::String(); };

        if (args[i] == "--plugin")
            options.plugin = juce::File::getCurrentWorkingDirectory().getChildFile (value());
        else if (args[i] == "--seconds")
            options.seconds = value().getDoubleValue();
        else if (args[i] == "--repeats")
            options.repeats = value().getIntValue();
        else if (args[i] == "--user-presets")
            options.userPresets = value().getIntValue();
        else if (args[i] == "--opens")
            options.opens = value().getIntValue();
        else if (args[i] == "--case")
            options.onlyCase = value();
        else if (args[i] == "--percent")
            options.percent = value().getIntValue();
        else if (args[i] == "--switches")
            options.switches = value().getIntValue();
        else
            options.mode = args[i];
    }

    if ((options.mode != "cases" && options.mode != "opens" && options.mode != "grit") || options.seconds <= 0
        || options.repeats < 1 || options.percent < 50 || options.switches < 2)
        return (std::fprintf (
                    stderr, "usage: murok_window_benchmark [--plugin PATH] [--seconds S] [--repeats N] "
                            "[--case TEXT] cases | [--user-presets N] [--opens N] [--percent P] opens | [--percent P] "
                            "[--switches N] grit\n"),
                2);

    DamageCounter damage;
    if (! damage.works())
        return (std::fprintf (stderr, "no X display with the DAMAGE extension\n"), 1);

    auto loaded = murok::host::loadPlugin (options.plugin);
    if (loaded.instance == nullptr)
        return (std::fprintf (stderr, "cannot load the plug-in: %s\n", loaded.error.toRawUTF8()), 1);

    const auto result = options.mode == "cases"   ? runCases (*loaded.instance, damage, options)
                        : options.mode == "opens" ? runOpens (*loaded.instance, damage, options)
                                                  : runGritSwitches (*loaded.instance, damage, options);
    loaded.instance->releaseResources();
    return result;
}

} // namespace

START_JUCE_APPLICATION (murok::host::CommandLineApplication<run>)
