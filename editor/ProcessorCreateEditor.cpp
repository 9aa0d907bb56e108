// The processor's editor, defined beside the editor so that the engine includes nothing of the
// interface.
#include "editor/MuROKAudioProcessorEditor.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "uikit/controls/Typefaces.h"
#include "uikit/rescale/Editor.h"

juce::AudioProcessorEditor* MuROKAudioProcessor::createEditor()
{
    // The host sees the rescale wrapper; it shows the editor at the user's interface size.
    const auto menuFont = VrkUI::montserratMediumFont (18.0f);
    return new vrkRescale::Editor (*this, std::make_unique<MuROKAudioProcessorEditor> (*this), JucePlugin_Name,
                                   menuFont);
}
