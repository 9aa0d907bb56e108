// The seam strip behind controls that touch edge to edge, and nothing for pairs that don't.

#include "support/ComponentSnapshots.h"
#include "uikit/rescale/JoinedUnderlay.h"

#include <gtest/gtest.h>

namespace
{
using murok::test::paintComponent;
using murok::test::pixelAt;

TEST (JoinedUnderlay, FillsA2pxStripOnTheSeamOfControlsThatMeetExactly)
{
    juce::Component parent, a, b, c, d, e, f;
    parent.setSize (400, 60);
    a.setBounds (10, 10, 50, 30);
    b.setBounds (60, 10, 50, 30); // meet at x 60
    c.setBounds (150, 10, 50, 30);
    d.setBounds (201, 10, 50, 30); // 1 px apart
    e.setBounds (300, 10, 40, 30);
    f.setBounds (340, 12, 40, 28); // meet, but not on the same row

    vrkRescale::JoinedUnderlay underlay;
    EXPECT_EQ (underlay.colour.getARGB(), 0x00000000u);
    for (const auto& joint : underlay.joints)
        EXPECT_TRUE (joint.left == nullptr && joint.right == nullptr);

    for (auto* child : { &a, &b, &c, &d, &e, &f, static_cast<juce::Component*> (&underlay) })
        parent.addAndMakeVisible (child);

    underlay.setBounds (parent.getLocalBounds());
    underlay.colour = juce::Colour (0xFF383838);
    underlay.joints = { { { &a, &b }, { &c, &d }, { &e, &f } } };

    const auto image = paintComponent (underlay);
    auto painted = [&] (int x, int y) { return pixelAt (image, x, y).getARGB() == 0xFF383838u; };

    for (int y = 10; y < 40; ++y)
    {
        EXPECT_FALSE (painted (58, y));
        EXPECT_TRUE (painted (59, y));
        EXPECT_TRUE (painted (60, y));
        EXPECT_FALSE (painted (61, y));
    }
    EXPECT_FALSE (painted (59, 9));
    EXPECT_FALSE (painted (59, 40));

    int elsewhere = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 100; x < 400; ++x)
            elsewhere += painted (x, y) ? 1 : 0;
    EXPECT_EQ (elsewhere, 0) << "pairs that do not meet exactly draw nothing";

    // A joint with a missing side draws nothing either.
    underlay.joints = { { { &a, nullptr }, { nullptr, &b }, {} } };
    const auto none = paintComponent (underlay);
    EXPECT_NE (pixelAt (none, 59, 20).getARGB(), 0xFF383838u);
}
} // namespace
