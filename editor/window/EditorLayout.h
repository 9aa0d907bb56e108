#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the product editor puts its controls, in pixels of its fixed 800 x 480 window; the controls
// of the side, developer and info panels in their panel's own pixels. The editor lays itself out
// from these, and tools/artwork draws the background's scales, frames and logo under the same
// places, so this header needs nothing but JUCE's graphics.
namespace EditorLayout
{
inline constexpr int width = 800;
inline constexpr int height = 480;

// Everything below the top bar dims while bypassed.
inline constexpr int topBarHeight = 64;

// The top bar: "<", the preset display and ">" joined from the left; BYP, "+" and the joined "B"
// and "A" from the right edge, with the display taking what is left between them.
inline constexpr int barY = 15;
inline constexpr int barButtonSize = 34;
inline constexpr int bypassX = width - 98;
inline constexpr int sidePanelButtonX = bypassX - 46;
inline constexpr int slotBX = sidePanelButtonX - 46;
inline constexpr int slotAX = slotBX - barButtonSize;
inline constexpr int nextPresetX = slotAX - 46;
inline constexpr int presetDisplayX = 206;

inline const juce::Rectangle<int> prevPresetButton { 172, barY, barButtonSize, barButtonSize };
inline const juce::Rectangle<int> presetDisplayButton { presetDisplayX, barY, nextPresetX - presetDisplayX,
                                                        barButtonSize };
inline const juce::Rectangle<int> nextPresetButton { nextPresetX, barY, barButtonSize, barButtonSize };
inline const juce::Rectangle<int> slotAButton { slotAX, barY, barButtonSize, barButtonSize };
inline const juce::Rectangle<int> slotBButton { slotBX, barY, barButtonSize, barButtonSize };
inline const juce::Rectangle<int> sidePanelButton { sidePanelButtonX, barY, barButtonSize, barButtonSize };
inline const juce::Rectangle<int> bypassButton { bypassX, barY, 50, barButtonSize };

// The side panel and what sits on it.
inline const juce::Rectangle<int> sidePanel { width - 232, 72, 224, 280 };
inline const juce::Rectangle<int> modeButton { 48, 24, 128, 32 };
inline const juce::Rectangle<int> linkModeButton { 48, 64, 128, 32 };
inline const juce::Rectangle<int> safeModeButton { 48, 104, 128, 32 };
inline const juce::Rectangle<int> hpfKnob { 40, 148, 64, 64 };
inline const juce::Rectangle<int> lpfKnob { 120, 148, 64, 64 };
inline const juce::Rectangle<int> hpfLabel { 40, 220, 64, 16 };
inline const juce::Rectangle<int> lpfLabel { 120, 220, 64, 16 };
inline const juce::Rectangle<int> versionLabel { 16, 248, 192, 16 };

// The developer panel and its buttons.
inline const juce::Rectangle<int> developerPanel { width - 440, 164, 192, 192 };
inline const juce::Rectangle<int> stageOneButton { 32, 24, 128, 32 };
inline const juce::Rectangle<int> stageTwoButton { 32, 64, 128, 32 };
inline const juce::Rectangle<int> svButton { 32, 104, 128, 32 };

// The logo, which opens the info panel, and the panel's buttons.
inline const juce::Rectangle<int> infoToggleButton { 32, 0, 128, 64 };
inline const juce::Rectangle<int> infoPanel { 8, 72, 240, 288 };
inline const juce::Rectangle<int> manualButton { 56, 152, 128, 32 };
inline const juce::Rectangle<int> websiteButton { 56, 192, 128, 32 };
inline const juce::Rectangle<int> shortcutsButton { 56, 232, 128, 32 };

// The three level sliders with their name labels, and the release knob.
inline const juce::Rectangle<int> inGainSlider { 41, 96, 72, 336 };
inline const juce::Rectangle<int> clampSlider { 137, 96, 40, 336 };
inline const juce::Rectangle<int> outGainSlider { 201, 96, 72, 336 };
inline const juce::Rectangle<int> inLabel { 32, 412, 96, 32 };
inline const juce::Rectangle<int> clampLabel { 112, 412, 96, 32 };
inline const juce::Rectangle<int> outLabel { 192, 412, 96, 32 };
inline const juce::Rectangle<int> releaseKnob { 312, 128, 96, 96 };

// The character toggles, two columns of three.
inline const juce::Rectangle<int> warmButton { 424, 128, 64, 32 };
inline const juce::Rectangle<int> claraButton { 504, 128, 64, 32 };
inline const juce::Rectangle<int> trafoButton { 424, 176, 64, 32 };
inline const juce::Rectangle<int> tubeButton { 504, 176, 64, 32 };
inline const juce::Rectangle<int> gritButton { 424, 224, 64, 32 };
inline const juce::Rectangle<int> fxButton { 504, 224, 64, 32 };

// The gain-reduction and level meters.
inline const juce::Rectangle<int> grBar { 616, 128, 48, 272 };
inline const juce::Rectangle<int> ledBar { 696, 128, 48, 272 };
} // namespace EditorLayout
