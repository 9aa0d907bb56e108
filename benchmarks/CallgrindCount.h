#pragma once

// Counting a benchmark's instructions: the program runs itself again under callgrind, which counts
// only inside the named function.

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace murok::bench
{
inline bool valgrindAvailable() { return std::system ("valgrind --version > /dev/null 2>&1") == 0; }

// Instructions spent in `function` when `program` runs with `arguments`; -1 when the run failed.
inline double callgrindInstructions (const std::string& program, const std::string& function,
                                     const std::string& arguments)
{
    const juce::File out = juce::File::createTempFile (".callgrind");
    const std::string command = "valgrind --tool=callgrind --callgrind-out-file='" + out.getFullPathName().toStdString()
                                + "' --toggle-collect='*" + function + "*' '" + program + "' " + arguments
                                + " > /dev/null 2>&1";
    double result = -1.0;

    if (std::system (command.c_str()) == 0)
    {
        std::ifstream file (out.getFullPathName().toStdString());
        for (std::string line; std::getline (file, line);)
            if (line.rfind ("summary:", 0) == 0 || line.rfind ("totals:", 0) == 0)
                result = std::atof (line.c_str() + line.find (':') + 1);
    }

    out.deleteFile();
    return result;
}
} // namespace murok::bench
