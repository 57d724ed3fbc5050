#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Gives memory back once the user is away: settle runs when need says there
// is something to give back and the event loop has then waited a whole
// period with no long work under way or begun (CKvLongWork), without turning
// more than a few times a second (a caret's blink) and without a timer
// keeping it busy. The period is awayMs, or the short idleMs once need says
// the memory held passes its bound (also when it comes to pass while the
// longer period runs). It never runs between the slices of one job, nor
// from events that work handles while it runs. After a settle the next one
// waits until need says so again.
class CIdleSettle : public QObject
{
    Q_OBJECT
public:
    // What there is to give back: nothing, enough to be worth it once the
    // user is away, or more than the program keeps even while the user works.
    enum Need { Nothing, WhenAway, Soon };

    CIdleSettle(std::function<Need()> need, std::function<void()> settle, int idleMs, int awayMs,
                QObject* parent = nullptr);

    // How many times settle ran.
    int Count() const { return m_count; }
    // A shorter wait for the user to be away (for tests and benchmarks); a
    // period under way starts again.
    void SetAwayMs(int ms);

private:
    void OnAboutToBlock();
    void OnIdle();
    void StartPeriod(int ms);

    std::function<Need()> m_need;
    std::function<void()> m_settle;
    QTimer m_timer;
    int m_idleMs = 0;
    int m_awayMs = 0;
    int m_maxTurns = 0;
    int m_turns = 0;
    bool m_waiting = false;
    quint64 m_workBegun = 0;
    int m_count = 0;
};
