// Notifications from any thread reach the message thread as one call per timer period, and never
// after the poller is stopped or gone; a follower is served on its leader's timer.

#include "engine/processor/MessageThreadPoller.h"
#include "support/MessageLoopWaits.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using Varnok::rt::MessageThreadPoller;
using Varnok::rt::ParameterChangeFlagGuard;

TEST (MessageThreadPoller, ManyRaisesBetweenTicksGiveOneCall)
{
    int calls = 0;
    MessageThreadPoller poller ([&] { ++calls; });

    for (int i = 0; i < 10; ++i)
        poller.raise();

    poller.timerCallback();
    EXPECT_EQ (calls, 1);

    poller.timerCallback(); // nothing raised since
    EXPECT_EQ (calls, 1);
}

TEST (MessageThreadPoller, RaisesFromOtherThreadsAreServedByTheRunningTimer)
{
    int calls = 0;
    MessageThreadPoller poller ([&] { ++calls; });
    poller.startTimer (16);

    std::thread sender ([&] {
        for (int i = 0; i < 10; ++i)
            poller.raise();
    });
    sender.join();

    EXPECT_TRUE (murok::test::pumpUntil ([&] { return calls > 0; }));
    murok::test::pumpMessages (50); // no second call: three more of the 16 ms ticks
    EXPECT_EQ (calls, 1);
    EXPECT_FALSE (poller.pending.load());
}

TEST (MessageThreadPoller, ARaiseBeforeTheTimerStartsIsServedByTheFirstTick)
{
    int calls = 0;
    MessageThreadPoller poller ([&] { ++calls; });
    poller.raise();
    murok::test::pumpMessages (40); // nothing calls it without the timer, however long the loop runs
    EXPECT_EQ (calls, 0);

    poller.startTimer (16);
    EXPECT_TRUE (murok::test::pumpUntil ([&] { return calls > 0; }));
    EXPECT_EQ (calls, 1);
}

TEST (MessageThreadPoller, AStoppedPollerCallsNothing)
{
    int calls = 0;
    MessageThreadPoller poller ([&] { ++calls; });
    poller.startTimer (16);
    poller.stopTimer();
    poller.raise();

    murok::test::pumpMessages (60); // nothing calls it: more than three of the 16 ms ticks it had
    EXPECT_EQ (calls, 0);
}

TEST (MessageThreadPoller, ADestroyedPollerWithAPendingRaiseCallsNothing)
{
    auto calls = std::make_shared<int> (0);
    {
        MessageThreadPoller poller ([calls] { ++*calls; });
        poller.startTimer (1);
        poller.raise();
    }

    murok::test::pumpMessages (60); // nothing calls it: dozens of the 1 ms ticks it had
    EXPECT_EQ (*calls, 0);
}

TEST (MessageThreadPoller, AFollowerIsServedOnTheLeadersTicksUntilItLeavesEvenFromInsideItsOwnTick)
{
    int leaderCalls = 0, followerCalls = 0, followerLooks = 0;
    MessageThreadPoller leader ([&] { ++leaderCalls; });
    auto follower = std::make_unique<MessageThreadPoller> ([&] { ++followerCalls; });
    follower->onEveryTick = [&] { ++followerLooks; };
    leader.addFollower (*follower);

    follower->raise();
    leader.timerCallback();
    EXPECT_EQ (leaderCalls, 0);
    EXPECT_EQ (followerCalls, 1) << "a follower's raise is served on the leader's tick";
    EXPECT_EQ (followerLooks, 1);

    leader.raise();
    leader.timerCallback();
    EXPECT_EQ (leaderCalls, 1);
    EXPECT_EQ (followerCalls, 1);
    EXPECT_EQ (followerLooks, 2) << "its look runs on every tick of the leader";

    // On the leader's own timer, with no timer of the follower's.
    leader.startTimer (16);
    follower->raise();
    EXPECT_TRUE (murok::test::pumpUntil ([&] { return followerCalls == 2; }));
    EXPECT_FALSE (follower->isTimerRunning());

    // A follower that goes (as an editor closes) from inside its tick is never called again.
    follower->onEveryTick = [&] {
        leader.removeFollower (*follower);
        follower.reset();
    };
    EXPECT_TRUE (murok::test::pumpUntil ([&] { return follower == nullptr; }));
    const auto looks = followerLooks;
    murok::test::pumpMessages (60); // three more of the leader's 16 ms ticks
    EXPECT_EQ (followerLooks, looks);
    EXPECT_EQ (followerCalls, 2);
}

TEST (MessageThreadPoller, OnAWindowsFramesItTicksInTheFrameAndItsTimerOnlyWatches)
{
    int calls = 0;
    MessageThreadPoller poller ([&] { ++calls; });

    poller.raise();
    poller.frameTick(); // a stopped poller does not ride
    EXPECT_EQ (calls, 0);
    EXPECT_FALSE (poller.isRidingFrames());

    poller.startTimer (16);
    poller.frameTick(); // the first frame is due at once
    EXPECT_EQ (calls, 1);
    EXPECT_TRUE (poller.isRidingFrames());
    EXPECT_GT (poller.getTimerInterval(), 16) << "the timer only watches for frames that stop";

    poller.stopRidingFrames(); // the window went
    EXPECT_FALSE (poller.isRidingFrames());
    EXPECT_EQ (poller.getTimerInterval(), 16);
}

TEST (MessageThreadPoller, AFrameDoesNotRestartAPollerStoppedWhileRiding)
{
    int calls = 0;
    MessageThreadPoller poller ([&] { ++calls; });
    poller.startTimer (16);
    poller.frameTick();
    ASSERT_TRUE (poller.isRidingFrames());

    poller.stopTimer();
    poller.raise();
    poller.frameTick();
    EXPECT_FALSE (poller.isTimerRunning());
    EXPECT_FALSE (poller.isRidingFrames());
    EXPECT_EQ (calls, 0) << "a stopped poller serves no raise";
}

TEST (MessageThreadPoller, WhenFramesStopItsOwnTimerServesRaisesAgain)
{
    int calls = 0;
    MessageThreadPoller poller ([&] { ++calls; });
    poller.startTimer (16);
    poller.frameTick();
    ASSERT_TRUE (poller.isRidingFrames());

    // No frame comes any more (the window hid): a raise is still served, by the watch.
    poller.raise();
    EXPECT_TRUE (murok::test::pumpUntil ([&] { return calls == 1; }));
    EXPECT_EQ (poller.getTimerInterval(), 16);
}

TEST (ParameterChangeFlagGuard, RaisesBothFlagsOnTheNormalPath)
{
    std::atomic<bool> recompute { false }, poller { false };
    {
        ParameterChangeFlagGuard guard (recompute, poller);
        guard.raiseAndDisarm();
        recompute = false; // a disarmed guard must not raise again at the end of the scope
        poller = false;
    }
    EXPECT_FALSE (recompute.load());
    EXPECT_FALSE (poller.load());
}

TEST (ParameterChangeFlagGuard, RaisesBothFlagsWhenTheScopeIsLeftEarly)
{
    std::atomic<bool> recompute { false }, poller { false };

    try
    {
        ParameterChangeFlagGuard guard (recompute, poller);
        throw std::runtime_error ("leaves the scope");
    }
    catch (const std::runtime_error&)
    {}

    EXPECT_TRUE (recompute.load());
    EXPECT_TRUE (poller.load());
}
} // namespace
