// The shared animation tick: who gets ticked, in what order, and that its timer runs only while
// anyone is listening. Also the easing curve its clients share.

#include "support/ComponentSnapshots.h"
#include "uikit/controls/VrkUiTicker.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// Appends itself to a shared log on each tick, so a test can compare the log with the order it
// expects; onTick lets a test act in the middle of a tick.
struct RecordingClient final : VrkUiTicker::Client
{
    RecordingClient (std::vector<const RecordingClient*>& log) : ticks (log) {}
    // Leaves the process-wide ticker on destruction, so a client destroyed while listed is not
    // ticked afterwards; the test where one client deletes another depends on this.
    ~RecordingClient() override { VrkUiTicker::getInstance().removeClient (this); }

    void tick() override
    {
        ticks.push_back (this);
        if (onTick)
            onTick();
    }

    // Refers to the fixture's log, which must outlive every client that writes to it.
    std::vector<const RecordingClient*>& ticks;
    std::function<void()> onTick;
};

class VrkUiTickerTest : public testing::Test
{
protected:
    // The ticker is a singleton shared by every test in the program, so a client left listed by an
    // earlier test would add entries to this test's log.
    void SetUp() override { ASSERT_EQ (ticker.getNumClients(), 0) << "a test left a client behind"; }
    // Each test must end with every client removed, which stops the timer.
    void TearDown() override { EXPECT_FALSE (ticker.isRunning()); }

    VrkUiTicker& ticker = VrkUiTicker::getInstance();
    std::vector<const RecordingClient*> ticks;
};

TEST_F (VrkUiTickerTest, RunsOnlyWhileItHasClients)
{
    EXPECT_FALSE (ticker.isRunning());

    {
        RecordingClient a (ticks), b (ticks);
        ticker.addClient (&a);
        EXPECT_TRUE (ticker.isRunning());
        ticker.addClient (&b);

        ticker.removeClient (&a);
        EXPECT_TRUE (ticker.isRunning()) << "b is still listening";
        ticker.removeClient (&b);
        EXPECT_FALSE (ticker.isRunning());

        ticker.removeClient (&b);
        EXPECT_FALSE (ticker.isRunning()) << "removing an unlisted client changes nothing";
    }
}

TEST_F (VrkUiTickerTest, ListsAClientOnceHoweverOftenItIsAdded)
{
    RecordingClient a (ticks);
    ticker.addClient (&a);
    ticker.addClient (&a);
    EXPECT_EQ (ticker.getNumClients(), 1);

    // Calling the callback directly ticks every listed client at once, without waiting for the
    // timer.
    ticker.timerCallback();
    EXPECT_EQ (ticks.size(), 1u);

    ticker.removeClient (&a);
    EXPECT_EQ (ticker.getNumClients(), 0);
    EXPECT_FALSE (ticker.isRunning());
}

TEST_F (VrkUiTickerTest, TicksInOrderOfRegistration)
{
    RecordingClient a (ticks), b (ticks), c (ticks);
    for (auto* client : { &b, &a, &c })
        ticker.addClient (client);

    ticker.timerCallback();
    EXPECT_EQ (ticks, (std::vector<const RecordingClient*> { &b, &a, &c }));
}

TEST_F (VrkUiTickerTest, SkipsClientsRemovedDuringATickAndTicksNewcomersNextTime)
{
    RecordingClient a (ticks), b (ticks), c (ticks), late (ticks);
    for (auto* client : { &a, &b, &c })
        ticker.addClient (client);

    // a leaves and sends c away before c's turn, and brings in a newcomer.
    a.onTick = [&] {
        ticker.removeClient (&a);
        ticker.removeClient (&c);
        ticker.addClient (&late);
    };

    ticker.timerCallback();
    // c was removed before its turn and is skipped; late joined during the tick and is not ticked
    // until the next one.
    EXPECT_EQ (ticks, (std::vector<const RecordingClient*> { &a, &b }));

    ticks.clear();
    ticker.timerCallback();
    EXPECT_EQ (ticks, (std::vector<const RecordingClient*> { &b, &late }));
}

TEST_F (VrkUiTickerTest, SkipsAClientDeletedByAnotherDuringATick)
{
    RecordingClient a (ticks);
    auto doomed = std::make_unique<RecordingClient> (ticks);
    ticker.addClient (&a);
    ticker.addClient (doomed.get());

    // Resetting the pointer runs the destructor, which removes doomed from the ticker in the
    // middle of the tick.
    a.onTick = [&] { doomed.reset(); };
    ticker.timerCallback();

    EXPECT_EQ (ticks, (std::vector<const RecordingClient*> { &a }));
    EXPECT_EQ (ticker.getNumClients(), 1);
}

TEST_F (VrkUiTickerTest, ItsTimerTicksClientsUntilTheyLeave)
{
    RecordingClient a (ticks);
    // The client removes itself on its third tick; pumpUntil runs the message loop until the timer
    // stops, so the real timer must deliver exactly three ticks.
    a.onTick = [&] {
        if (ticks.size() == 3)
            ticker.removeClient (&a);
    };

    ticker.addClient (&a);
    EXPECT_TRUE (murok::test::pumpUntil ([&] { return ! ticker.isRunning(); }));
    EXPECT_EQ (ticks.size(), 3u);
}

TEST (SmoothStep, EasesFromZeroToOneWithFlatEnds)
{
    struct Case
    {
        float x, expected;
    };
    // The expected values fit 3x² − 2x³: at x = 0.25 that is 0.1875 − 0.03125 = 0.15625, and at
    // 0.75 it is 1.6875 − 0.84375 = 0.84375.
    for (const auto c : { Case { 0.0f, 0.0f }, Case { 0.25f, 0.15625f }, Case { 0.5f, 0.5f }, Case { 0.75f, 0.84375f },
                          Case { 1.0f, 1.0f } })
        EXPECT_FLOAT_EQ (smoothStep (c.x), c.expected) << c.x;

    // Flat at both ends, steepest in the middle.
    EXPECT_LT (smoothStep (0.01f), 0.001f);
    // At 0.99 that curve falls short of 1 by 3·0.0001 − 2·0.000001 = 0.000298.
    EXPECT_GT (smoothStep (0.99f), 0.999f);
    // The slope at 0.5 is 6x(1 − x) = 1.5, so a step of 0.02 rises by about 0.03.
    EXPECT_NEAR (smoothStep (0.51f) - smoothStep (0.49f), 0.03f, 0.0001f);
}
} // namespace
