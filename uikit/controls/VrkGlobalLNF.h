#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The maker's common base for process-wide looks; only its subclasses are ever made.
class VrkGlobalLNF : public juce::LookAndFeel_V4
{
protected:
    VrkGlobalLNF() = default;
};
