/*
 * Builds the gesture shield only under AAX, and answers the wrapper's parameter query only for
 * clicks that landed on that shield.
 */
#include "uikit/aax/AutomationEditor.h"

#include "uikit/aax/GestureShield.h"

namespace vrkAaxAutomation
{
Editor::Editor (juce::AudioProcessor& processorToUse) : juce::AudioProcessorEditor (processorToUse)
{
    if (processorToUse.wrapperType == juce::AudioProcessor::wrapperType_AAX)
        shield = std::make_unique<GestureShield> (*this);
}

Editor::~Editor() { shield.reset(); }

int Editor::getControlParameterIndex (juce::Component& component)
{
    // Any other component, and every component outside AAX, gets -1.
    if (shield != nullptr && &component == shield.get())
        return shield->getRecordedIndex();

    return -1;
}
} // namespace vrkAaxAutomation
