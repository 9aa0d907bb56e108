#pragma once

// Component tests without a window: paint a component (or any drawing) into a juce::Image, sample
// its pixels, and compare it with a reference PNG kept beside the tests.
//
// References live in tests/<folder>/reference/<Name>.png (the folder is set per test executable).
// A missing reference fails the test; with MUROK_UPDATE_SNAPSHOTS=1 in the environment every
// compared image is written as the new reference (and the test says so), except under CI=true,
// where references are only ever compared. Every painted snapshot is also kept as <Name>.png in the artefact folder
// (<build folder>/tests/<folder>-artifacts/, e.g. build/test/tests/ui-artifacts/); on a mismatch
// <Name>-expected.png and <Name>-diff.png (differing pixels in red over a faded copy) are written
// beside it.
//
// Headless facts of this JUCE: components have no peer and no display, but painting, timers and
// AsyncUpdater work; a Button does not fire from synthetic mouse events without a peer (use
// triggerClick and pump the loop, or a window test). The test main never lets these processes
// open a display.

#include "support/MessageLoopWaits.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>

namespace murok::test
{
// Paints component c, laid out at width x height (its bounds are set to that at its current
// position), into an ARGB image of (width x scale) x (height x scale) pixels, children included.
// The image starts filled with background (transparent by default).
juce::Image paintComponent (juce::Component& c, int width, int height, float scale = 1.0f,
                            juce::Colour background = juce::Colours::transparentBlack);

// The same, at the component's current size.
juce::Image paintComponent (juce::Component& c, float scale = 1.0f,
                            juce::Colour background = juce::Colours::transparentBlack);

// Runs a paint routine on an image of (width x scale) x (height x scale) pixels; the routine
// draws in width x height units, as a component's paint does.
juce::Image paintImage (int width, int height, float scale, const std::function<void (juce::Graphics&)>& paint,
                        juce::Colour background = juce::Colours::transparentBlack);

// The colour of one pixel (not premultiplied); transparent black outside the image.
juce::Colour pixelAt (const juce::Image& image, int x, int y);

// True when both images are valid, of one size, and every pixel is the same.
bool samePixels (const juce::Image& a, const juce::Image& b);

// How close a snapshot must be to its reference: a pixel differs when any channel (premultiplied
// ARGB) is off by more than perChannel; the match fails when more than allowedPixels differ.
struct SnapshotTolerance
{
    int perChannel = 2;
    int allowedPixels = 0;
};

// Compares image with reference/<name>.png as described above; use with EXPECT_TRUE.
testing::AssertionResult matchesReference (const juce::Image& image, const juce::String& name,
                                           SnapshotTolerance tolerance = {});

// Compares image with expected in the same way (both must have the same size), keeping image as
// <name>.png and, on a mismatch, <name>-expected.png and <name>-diff.png in the artefact folder.
// Pixels where mask (if given) is not transparent are not compared. Use with EXPECT_TRUE.
testing::AssertionResult matchesImage (const juce::Image& image, const juce::Image& expected, const juce::String& name,
                                       SnapshotTolerance tolerance = {}, const juce::Image& mask = {});

// Writes image as <name>.png into the artefact folder (matchesReference does this too).
juce::File keepArtifact (const juce::Image& image, const juce::String& name);

juce::File referenceFolder();
juce::File artifactFolder();
} // namespace murok::test
