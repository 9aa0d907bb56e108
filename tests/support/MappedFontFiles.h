#pragma once

// The font files this process has mapped. FreeType maps a font that it opens by path (FT_New_Face),
// as JUCE's own font list opens every font it scans and keeps its default faces; a mapped file that
// is emptied in place afterwards faults at the next read (SIGBUS). The product reads the fonts it
// doesn't own through its checked stream only, so tests expect none here.

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

namespace murok::test
{
// The paths as /proc/self/maps lists them (raw bytes, not necessarily UTF-8), each once.
inline std::vector<std::string> mappedFontFiles()
{
    static const char* const endings[] = { ".ttf", ".otf", ".ttc", ".pfb" };
    std::vector<std::string> files;
    std::ifstream maps ("/proc/self/maps");

    for (std::string line; std::getline (maps, line);)
    {
        const auto slash = line.find ('/');

        if (slash == std::string::npos)
            continue;

        auto path = line.substr (slash);
        const std::string deleted = " (deleted)";

        if (path.size() > deleted.size() && path.compare (path.size() - deleted.size(), deleted.size(), deleted) == 0)
            path.resize (path.size() - deleted.size());

        auto lower = path;
        std::transform (lower.begin(), lower.end(), lower.begin(),
                        [] (unsigned char c) { return (char) std::tolower (c); });

        const auto isFont = std::any_of (std::begin (endings), std::end (endings), [&] (const std::string& ending) {
            return lower.size() > ending.size()
                   && lower.compare (lower.size() - ending.size(), ending.size(), ending) == 0;
        });

        if (isFont && std::find (files.begin(), files.end(), path) == files.end())
            files.push_back (path);
    }

    return files;
}

// Empty when no font file is mapped, else what is, one path a line, for a failure message (in
// ASCII: any other byte of a path shows as '?').
inline std::string describeMappedFontFiles()
{
    std::string text;

    for (auto file : mappedFontFiles())
    {
        std::replace_if (
            file.begin(), file.end(), [] (unsigned char c) { return c < 0x20 || c > 0x7E; }, '?');
        text += (text.empty() ? "" : "\n") + file;
    }

    return text.empty() ? std::string() : "font files mapped:\n" + text;
}
} // namespace murok::test
