#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Gives memory back once the program is really idle: settle runs when due
// says there is something to give back and the event loop has then waited
// a whole idle period (idleMs) with no long work under way or begun
// (CKvLongWork), without turning more than a few times (a caret's blink)
// and without a timer keeping it busy. It never runs between the slices of
// one job, nor from events that work handles while it runs. After a settle
// the next one waits until due says so again.
class CIdleSettle : public QObject
{
    Q_OBJECT
public:
    CIdleSettle(std::function<bool()> due, std::function<void()> settle, int idleMs, QObject* parent = nullptr);

    // How many times settle ran.
    int Count() const { return m_count; }

private:
    void OnAboutToBlock();
    void OnIdle();

    std::function<bool()> m_due;
    std::function<void()> m_settle;
    QTimer m_timer;
    int m_maxTurns = 0;
    int m_turns = 0;
    bool m_waiting = false;
    quint64 m_workBegun = 0;
    int m_count = 0;
};
