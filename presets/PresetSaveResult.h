#pragma once

#include <juce_core/juce_core.h>

// Outcome of a user-preset save. The editor decides on the code alone; the message says which step
// failed.
//   0 saved, 1 unusable name or path, 2 folder not created, 3 no write access,
//   4 temporary file not opened, 5 temporary file not written, 6 target not replaced or missing,
//   7 state not turned into XML.
struct PresetSaveResult
{
    PresetSaveResult() = default;
    PresetSaveResult (int resultCode, juce::String resultMessage)
        : code (resultCode), message (std::move (resultMessage))
    {}

    bool wasSaved() const noexcept { return code == 0; }

    int code = 0;
    juce::String message;
};
