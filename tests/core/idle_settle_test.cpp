#include "core/app/idle_settle.h"
#include "core/app/long_work.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

constexpr int kIdleMs = 200;

// The event loop runs for ms.
void RunLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the loop for ms with a slice of a millisecond every interval ms, the
// whole as long work when marked: a zero interval keeps a timer due, three
// quarters of the idle period is a caret's blink.
void RunSlices(int ms, int interval, bool marked)
{
    std::optional<CKvLongWork> work;
    if (marked)
        work.emplace();
    QTimer slices;
    slices.setInterval(interval);
    QObject::connect(&slices, &QTimer::timeout, [] { QThread::msleep(1); });
    slices.start();
    RunLoop(ms);
}

// Work that handles the events itself for ms, never waiting.
void RunHandlingEvents(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
}

} // namespace

// Memory goes back once the loop has waited a whole idle period with nothing
// to do: not between the slices of one job, not while a timer keeps the
// loop busy, not from the events work handles itself; a caret's blink
// does not keep the program from being idle. After a settle nothing runs
// until there is something to give back again.
TEST(IdleSettle, SettlesOnceTheLoopHasBeenIdleForAWholePeriod)
{
    struct Case
    {
        const char* what;
        std::function<void()> run; // for three idle periods
        int during;
    };
    const int blink = kIdleMs * 3 / 4;
    const Case cases[] = {
        {"long work in slices", [blink] { RunSlices(3 * kIdleMs, blink, true); }, 0},
        {"a timer kept due", [] { RunSlices(3 * kIdleMs, 0, false); }, 0},
        {"work handling events itself", [] { RunHandlingEvents(3 * kIdleMs); }, 0},
        {"a caret blinking", [blink] { RunSlices(3 * kIdleMs, blink, false); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool held = true;
        CIdleSettle settle([&held] { return held ? CIdleSettle::Soon : CIdleSettle::Nothing; },
                           [&held] { held = false; }, kIdleMs, 20 * kIdleMs);
        // The loop waits a moment before the work, as before the command
        // that starts it.
        RunLoop(1);
        c.run();
        EXPECT_EQ(settle.Count(), c.during);
        RunLoop(3 * kIdleMs);
        EXPECT_EQ(settle.Count(), 1);
        EXPECT_FALSE(held);
    }
}

// Memory worth giving back waits for the user to be away the longer
// period; memory past its bound goes back after the short one, also when it
// passes the bound while the longer period runs.
TEST(IdleSettle, WaitsForTheUserToBeAwayUnlessTheMemoryPassesItsBound)
{
    const int awayMs = 6 * kIdleMs;
    CIdleSettle::Need need = CIdleSettle::WhenAway;
    CIdleSettle settle([&need] { return need; }, [&need] { need = CIdleSettle::Nothing; }, kIdleMs, awayMs);
    RunLoop(3 * kIdleMs);
    EXPECT_EQ(settle.Count(), 0);
    RunLoop(awayMs);
    EXPECT_EQ(settle.Count(), 1);

    need = CIdleSettle::WhenAway;
    RunLoop(kIdleMs / 2);
    need = CIdleSettle::Soon;
    RunLoop(3 * kIdleMs);
    EXPECT_EQ(settle.Count(), 2);
    EXPECT_EQ(need, CIdleSettle::Nothing);
}
