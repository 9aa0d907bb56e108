#include "uikit/rescale/JoinedUnderlay.h"

namespace vrkRescale
{
void JoinedUnderlay::paint (juce::Graphics& g)
{
    g.setColour (colour);

    for (const auto& joint : joints)
    {
        if (joint.left == nullptr || joint.right == nullptr)
            continue;

        // Bounds in the shared parent, drawn relative to where the underlay sits in it.
        const auto l = joint.left->getBounds() - getPosition();
        const auto r = joint.right->getBounds() - getPosition();

        // Only controls that meet exactly, on the same row and of the same height, are joined.
        if (l.getRight() == r.getX() && l.getY() == r.getY() && l.getHeight() == r.getHeight())
            g.fillRect (l.getRight() - 1, l.getY(), 2, l.getHeight());
    }
}
} // namespace vrkRescale
