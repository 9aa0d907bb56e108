// The grit picture, the largest to decode, is decoded on a thread of its own: the first switch to
// grit in a process waits for nothing, and the fade takes the picture up once it is there.

#include "editor/looks/GritBackgroundLayer.h"
#include "editor/pictures/PictureDecodedAside.h"
#include "editor/pictures/SharedPictures.h"
#include "editor/window/MuROKAudioProcessorEditor.h"
#include "engine/parameters/ParameterIds.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "support/MessageLoopWaits.h"
#include "support/ProcessorDriving.h"
#include "ui/TestClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

namespace
{
using namespace murok::test;

// The shared grit picture as in a process that has not decoded it, its decode held back until
// release() while the test looks at what a switch does meanwhile.
struct HeldGritDecode
{
    HeldGritDecode()
    {
        decode.forget();
        decode.beforeDecodingAside = [this, gate = released.get_future().share()] {
            started.store (true);
            gate.wait();
        };
    }

    ~HeldGritDecode()
    {
        release();
        decode.finish();
        decode.beforeDecodingAside = nullptr;
    }

    void release()
    {
        if (! isReleased.exchange (true))
            released.set_value();
    }

    PictureDecodedAside& decode = SharedPictures::gritBackgroundDecode();
    std::promise<void> released;
    std::atomic<bool> isReleased { false };
    std::atomic<bool> started { false };
};

float gritShownAt (MuROKAudioProcessorEditor& editor, juce::Point<int> where)
{
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        editor.gritLayer->paintEntireComponent (g, false);
    }
    return image.getPixelAt (where.x, where.y).getBrightness();
}

TEST (GritPictureDecode, TheFirstSwitchFadesAtOnceAndTakesThePictureOnceDecodedAside)
{
    HeldGritDecode held;
    MuROKAudioProcessor processor;
    MuROKAudioProcessorEditor editor (processor);
    testClockNow() = 1000;
    editor.gritLayer->millisecondClock = testClock; // the fade stays at its start until the clock moves

    setParameter (processor, murok::ids::grit, 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return editor.gritLayer->isFading(); })) << "the switch starts the fade";
    EXPECT_FALSE (editor.bgGritImage.isValid()) << "the switch did not wait for the picture";
    EXPECT_FALSE (held.decode.getIfDecoded().isValid()) << "nor decoded it on the message thread";
    ASSERT_TRUE (pumpUntil ([&] { return held.started.load(); })) << "it is decoded aside";

    held.release();
    ASSERT_TRUE (pumpUntil ([&] { return editor.bgGritImage.isValid(); })) << "the fade takes it up";
    EXPECT_EQ (editor.bgGritImage.getPixelData(), SharedPictures::gritBackground().getPixelData());
    EXPECT_TRUE (editor.gritLayer->isFading());

    // The fade runs on with the picture in it, to grit shown in full.
    const juce::Point<int> spot (400, 240);
    const auto before = gritShownAt (editor, spot);
    testClockNow() = 1000 + 300;
    ASSERT_TRUE (pumpUntil ([&] { return ! editor.gritLayer->isFading(); }));
    EXPECT_EQ (editor.gritLayer->getGritOpacity(), 1.0f);
    EXPECT_NE (gritShownAt (editor, spot), before) << "grit is shown";
}

// The window asks for the picture once it has been painted, before any switch.
TEST (GritPictureDecode, AnOpenWindowHasThePictureDecodedAsideBeforeAnySwitch)
{
    HeldGritDecode held;
    MuROKAudioProcessor processor;
    MuROKAudioProcessorEditor editor (processor);

    pumpMessages (50);
    EXPECT_FALSE (held.started.load()) << "not before the first paint";

    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, false);
    }
    ASSERT_TRUE (pumpUntil ([&] { return held.started.load(); }));
    held.release();
    EXPECT_TRUE (pumpUntil ([&] { return held.decode.getIfDecoded().isValid(); }));
}

// The decoding thread touches only the shared picture: an editor, or its instance too, may go while
// it runs.
TEST (GritPictureDecode, WhatGoesWhileThePictureIsDecodedIsSafe)
{
    for (const bool instanceToo : { false, true })
    {
        SCOPED_TRACE (instanceToo ? "the editor and its instance closed" : "the editor closed");
        HeldGritDecode held;
        auto processor = std::make_unique<MuROKAudioProcessor>();
        auto editor = std::make_unique<MuROKAudioProcessorEditor> (*processor);

        setParameter (*processor, murok::ids::grit, 1.0f);
        ASSERT_TRUE (pumpUntil ([&] { return held.started.load(); }));
        editor.reset();
        pumpMessages (20);

        if (instanceToo)
        {
            // The last instance waits for the decode: it is let go from elsewhere, as it would end.
            std::thread ending ([&held] { held.release(); });
            processor.reset();
            ending.join();
            EXPECT_TRUE (held.decode.getIfDecoded().isValid()) << "the decode was over when the instance went";
        }
        else
        {
            held.release();
            EXPECT_TRUE (pumpUntil ([&] { return held.decode.getIfDecoded().isValid(); }));
        }
    }
}
} // namespace
