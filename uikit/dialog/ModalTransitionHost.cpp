/*
 * Hosts a dialog's content, fades it in and out, and paints a dimming backdrop. Only one sibling
 * host at a time owns the backdrop. beginOpen takes the backdrop from a sibling that holds it and
 * starts the dim from that sibling's level. beginClose hands it to the topmost sibling that is not
 * closing. timerCallback drives both transitions with smoothStep over transitionMs and, at the end
 * of a close, calls the stored whenClosed.
 */
#include "uikit/dialog/ModalTransitionHost.h"

#include "uikit/controls/SmoothStep.h"

namespace Varnok::ui
{
namespace
{
    constexpr int frameMs = 16;

    // Clamps to 0 to 255 and rounds, so 0.2 becomes 51; equal bytes mean no change that would
    // show.
    juce::uint8 alphaByte (float alpha)
    {
        if (alpha <= 0.0f)
            return 0;

        if (alpha >= 1.0f)
            return 255;

        return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (alpha * 255.0f));
    }

    // Visits every other ModalTransitionHost among the parent's children, bottom to top or top to
    // bottom; the visitor stops the walk by returning true.
    template <typename Visitor>
    void forEachSiblingHost (ModalTransitionHost& self, bool topmostFirst, Visitor&& visit)
    {
        auto* parent = self.getParentComponent();

        if (parent == nullptr)
            return;

        const int count = parent->getNumChildComponents();

        for (int n = 0; n < count; ++n)
        {
            const int index = topmostFirst ? count - 1 - n : n;

            if (auto* other = dynamic_cast<ModalTransitionHost*> (parent->getChildComponent (index)))
                if (other != &self && visit (*other))
                    return;
        }
    }
} // namespace

ModalTransitionHost::ModalTransitionHost (std::unique_ptr<juce::Component> contentToOwn)
    : content (std::move (contentToOwn))
{
    setOpaque (false);
    setInterceptsMouseClicks (true, true);
    setMouseClickGrabsKeyboardFocus (false);
    setWantsKeyboardFocus (true);

    if (content != nullptr)
    {
        addAndMakeVisible (*content);
        // The content starts transparent; beginOpen's fade brings it in.
        content->setAlpha (0.0f);
    }
}

ModalTransitionHost::~ModalTransitionHost()
{
    // The timer stops first so no callback runs during teardown, and onClosed is dropped without
    // being called.
    stopTimer();
    setLookAndFeel (nullptr);
    onClosed = nullptr;
    content.reset();
}

void ModalTransitionHost::beginOpen()
{
    // Takes over the backdrop from any sibling still holding it and continues the dim from that
    // sibling's level, so the dim does not jump when a dialog opens over another.
    forEachSiblingHost (*this, false, [this] (ModalTransitionHost& other) {
        if (other.ownsBackdrop)
        {
            dimFrom = other.dimLevel;
            other.ownsBackdrop = false;
            other.repaint();
        }

        return false;
    });

    dimLevel = dimFrom;
    transitionStartMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (frameMs);
}

void ModalTransitionHost::beginClose (std::function<void()> whenClosed)
{
    // A second close is ignored and keeps the first callback.
    if (closing)
        return;

    closing = true;
    onClosed = std::move (whenClosed);
    // Fades from the content's current alpha, so closing in the middle of an open does not flash
    // to fully opaque.
    closeStartAlpha = content != nullptr ? content->getAlpha() : 0.0f;
    dimFrom = dimLevel;

    if (ownsBackdrop)
    {
        // The dialog below keeps the dim at its level instead of letting it fade out under it.
        forEachSiblingHost (*this, true, [this] (ModalTransitionHost& other) {
            if (other.closing)
                return false;

            other.ownsBackdrop = true;
            other.dimLevel = dimLevel;
            other.dimFrom = dimLevel;
            other.repaint();
            ownsBackdrop = false;
            return true;
        });
    }

    if (content != nullptr)
        content->setEnabled (false);

    transitionStartMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (frameMs);
}

void ModalTransitionHost::paint (juce::Graphics& g)
{
    if (! ownsBackdrop)
        return;

    const auto alpha = alphaByte (dimLevel * backdropOpacity);

    if (alpha == 0)
        return;

    g.fillAll (juce::Colours::black.withAlpha (alpha));
}

void ModalTransitionHost::timerCallback()
{
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - transitionStartMs;
    const auto t = (float) juce::jlimit (0.0, 1.0, elapsed / (double) transitionMs);
    const auto s = smoothStep (t);

    if (content != nullptr)
    {
        // When closing, the alpha scales down from closeStartAlpha: starting at 0.6, it is 0.3 at
        // s = 0.5.
        const auto alpha = closing ? (1.0f - s) * closeStartAlpha : s;

        // Only a change that shows is worth a repaint of the whole content.
        if (alphaByte (alpha) != alphaByte (content->getAlpha()))
            content->setAlpha (alpha);
    }

    // Opening eases from dimFrom up to 1 (from 0.4 at s = 0.5 gives 0.7); closing eases from
    // dimFrom down to 0.
    dimLevel = closing ? (1.0f - s) * dimFrom : dimFrom + (1.0f - dimFrom) * s;
    repaint();

    // t reaches exactly 1 once transitionMs has elapsed, because the jlimit above clamps it there.
    if (t >= 1.0f)
    {
        stopTimer();

        if (closing)
        {
            // Taken out first: whoever it calls may delete this host.
            auto whenClosed = std::move (onClosed);
            onClosed = nullptr;

            if (whenClosed)
                whenClosed();
        }
    }
}
} // namespace Varnok::ui
