#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <array>

// Where the product editor puts its controls, in pixels of its fixed 800 x 480 window; the controls
// of the side, developer and info panels in their panel's own pixels; and where inside them the
// thumbs, the knob pointer and the LEDs go. The editor lays itself out from these, and
// tools/artwork draws the background's scales, frames and logo under the same places, so this
// header needs nothing but JUCE's graphics.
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

// The level sliders' thumb pictures, as large as they are drawn. A thumb's centre sits thumbOffsetX
// right of its slider's middle and travels from half a thumb above the slider's bottom to half a
// thumb below its top.
inline constexpr int gainThumbWidth = 72;
inline constexpr int clampThumbWidth = 40;
inline constexpr int thumbHeight = 40;
inline constexpr int thumbOffsetX = 3;

// The release knob's sweep, 0 pointing up, clockwise (JUCE's default).
inline constexpr float releaseStartAngle = juce::MathConstants<float>::pi * 1.2f;
inline constexpr float releaseEndAngle = juce::MathConstants<float>::pi * 2.8f;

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

// Inside a meter: two columns of fifteen round LEDs, ledSize across with ledGap between them, in a
// 1 px margin; a meter too short for them scales them down and every meter centres them.
inline constexpr int ledsPerColumn = 15;
inline constexpr float ledSize = 17.0f;
inline constexpr float ledGap = 1.5f;
inline constexpr float ledColumnHeight = (float) ledsPerColumn * ledSize + (float) (ledsPerColumn - 1) * ledGap;
inline constexpr float ledDiscInset = 0.08f; // the disc drawn in an LED's cell, on every side

struct LedColumns
{
    float led, gap; // an LED's cell size and the space between cells
    float left, top; // the left column's x and the top row's y, in the meter
};

constexpr LedColumns ledColumns (int meterWidth, int meterHeight) noexcept
{
    const float available = (float) std::max (meterHeight - 2, 0);
    const float scale = std::min (available / ledColumnHeight, 1.0f);
    const float led = ledSize * scale;
    const float gap = ledGap * scale;
    return { led, gap, ((float) std::max (meterWidth - 2, 0) - (2.0f * led + gap)) / 2.0f + 1.0f,
             (available - ((float) (ledsPerColumn - 1) * gap + (float) ledsPerColumn * led)) / 2.0f + 1.0f };
}

// The row, counted from the top, of LED index in a column; and, as the mapping is its own
// inverse, the LED in a row.
constexpr int ledRow (int index, bool lowestAtBottom) noexcept
{
    return lowestAtBottom ? ledsPerColumn - 1 - index : index;
}

// What each meter's LEDs stand for: LED i is fully lit once the shown value reaches threshold i.
// The level meter rises from the bottom; LEDs from firstPinkLevelLed on are pink, and the last red.
using LedThresholds = std::array<float, (size_t) ledsPerColumn>;

inline constexpr LedThresholds levelThresholdsDb { -65.0f, -50.0f, -45.0f, -40.0f, -35.0f, -30.0f, -26.0f, -22.0f,
                                                   -18.0f, -15.0f, -12.0f, -10.0f, -7.0f,  -3.0f,  -0.5f };
inline constexpr bool levelLowestAtBottom = true;
inline constexpr int firstPinkLevelLed = 11;
inline constexpr int redLevelLed = ledsPerColumn - 1;

// The gain-reduction meter grows down from the top, in dB of gain (so below 0).
inline constexpr LedThresholds reductionThresholdsDb { -0.5f,  -1.0f,  -2.0f,  -3.0f,  -4.0f,  -5.0f,  -6.0f, -8.0f,
                                                       -10.0f, -12.0f, -14.0f, -16.0f, -18.0f, -20.0f, -24.0f };
inline constexpr bool reductionLowestAtBottom = false;
} // namespace EditorLayout
