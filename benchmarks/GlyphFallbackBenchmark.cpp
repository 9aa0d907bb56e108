// What characters the embedded faces lack cost when text is drawn (a preset name in CJK, typed
// text): the first draw of 1,024 distinct CJK characters, and the heap that stays after every BMP
// character has been drawn. Each case runs in a fresh process of its own, so nothing is known about
// installed faces when it starts. Not a test: run by hand (README.md, Benchmark).
//
//   murok_glyph_fallback_benchmarks [--no-callgrind]
//   murok_glyph_fallback_benchmarks --case cjk|bmp     (one case in this process, for a profiler)

#include "CallgrindCount.h"
#include "ScratchHome.h"
#include "uikit/controls/Typefaces.h"

#include <juce_graphics/juce_graphics.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace
{
constexpr float fontHeight = 18.0f;
constexpr int cjkCount = 1024;
constexpr juce::juce_wchar firstCjk = 0x4E00;
constexpr int bmpChunk = 256;

double cpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}

size_t heapInUse()
{
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Draws the text on one line into an image wide enough for every glyph.
void drawLine (const juce::String& text)
{
    const auto font = VrkUI::montserratMediumFontWithFallback (fontHeight);
    const auto width = juce::jmax (16, (int) std::ceil (font.getStringWidthFloat (text)) + 8);
    juce::Image image (juce::Image::ARGB, width, 28, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.setFont (font);
    g.drawSingleLineText (text, 4, 21);
}

// What the editor has drawn before a name with such characters turns up: the embedded face, set up.
void drawCoveredText() { drawLine ("Warm Hug 0123456789"); }

juce::String distinctCjk()
{
    juce::String text;
    text.preallocateBytes (cjkCount * 3 + 1);

    for (int i = 0; i < cjkCount; ++i)
        text += juce::String::charToString (firstCjk + (juce::juce_wchar) i);

    return text;
}

// Kept out of line so that callgrind can count it alone (--toggle-collect).
__attribute__ ((noipa)) void drawFirstCjkText (const juce::String& text) { drawLine (text); }

__attribute__ ((noipa)) void drawEveryBmpCharacter()
{
    juce::String chunk;

    for (juce::juce_wchar c = 0x20; c <= 0xFFFF; ++c)
    {
        // Surrogates are not characters; C0 and C1 controls draw nothing.
        if ((c >= 0xD800 && c <= 0xDFFF) || (c >= 0x7F && c < 0xA0))
            continue;

        chunk += juce::String::charToString (c);

        if (chunk.length() == bmpChunk || c == 0xFFFF)
        {
            drawLine (chunk);
            chunk.clear();
        }
    }
}

int runCase (const std::string& name)
{
    drawCoveredText();

    if (name == "cjk")
    {
        const auto text = distinctCjk();
        const auto start = cpuSeconds();
        drawFirstCjkText (text);
        std::printf ("%.6f\n", cpuSeconds() - start);
        return 0;
    }

    if (name == "bmp")
    {
        const auto before = heapInUse();
        const auto start = cpuSeconds();
        drawEveryBmpCharacter();
        const auto seconds = cpuSeconds() - start;
        std::printf ("%.3f %.3f\n", seconds,
                     (double) ((long long) heapInUse() - (long long) before) / (1024.0 * 1024.0));
        return 0;
    }

    std::fprintf (stderr, "unknown case %s\n", name.c_str());
    return 2;
}

// Runs one case in a fresh process of this program and returns what it printed.
std::string runFresh (const std::string& program, const std::string& caseName)
{
    const std::string command = "'" + program + "' --case " + caseName + " 2>/dev/null";
    std::string output;

    if (auto* pipe = popen (command.c_str(), "r"))
    {
        char buffer[256];
        while (std::fgets (buffer, sizeof (buffer), pipe) != nullptr)
            output += buffer;
        pclose (pipe);
    }

    return output;
}

int run (int argc, char** argv)
{
    bool countInstructions = true;

    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--no-callgrind")
            countInstructions = false;
        else if (arg == "--case" && i + 1 < argc)
            return runCase (argv[++i]);
        else
            return (std::fprintf (stderr, "unknown argument %s\n", arg.c_str()), 2);
    }

    const std::string self =
        juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();

    // The fastest of three fresh processes: the first draw happens once per process.
    double best = -1.0;
    for (int i = 0; i < 3; ++i)
    {
        const auto seconds = std::atof (runFresh (self, "cjk").c_str());
        if (seconds > 0.0 && (best < 0.0 || seconds < best))
            best = seconds;
    }

    std::printf ("first draw of %d distinct CJK characters: %.1f ms CPU", cjkCount, best * 1.0e3);
    if (countInstructions && murok::bench::valgrindAvailable())
        std::printf (", %.1f M instructions",
                     murok::bench::callgrindInstructions (self, "drawFirstCjkText", "--case cjk") / 1.0e6);
    std::printf ("\n");

    double seconds = 0.0, megabytes = 0.0;
    if (std::sscanf (runFresh (self, "bmp").c_str(), "%lf %lf", &seconds, &megabytes) == 2)
        std::printf ("every BMP character drawn (%d a line): %.1f s CPU, %.1f MB of heap stays\n", bmpChunk, seconds,
                     megabytes);
    else
        std::printf ("every BMP character drawn: failed\n");

    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    return murok::bench::runInScratchHome ([&] { return run (argc, argv); });
}
