#include "core/app/idle_settle.h"

#include "core/app/long_work.h"

#include <QAbstractEventDispatcher>

#include <algorithm>
#include <utility>

namespace {
// How often an idle loop may turn (a caret's blink and its paint): ten
// times a second.
constexpr int kIdleTurnMs = 100;
} // namespace

CIdleSettle::CIdleSettle(std::function<Need()> need, std::function<void()> settle, int idleMs, int awayMs,
                         QObject* parent)
    : QObject(parent), m_need(std::move(need)), m_settle(std::move(settle)), m_idleMs(idleMs), m_awayMs(awayMs)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CIdleSettle::OnIdle);
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, &CIdleSettle::OnAboutToBlock);
    // Work that handles events itself does so without waiting: the loop
    // wakes without having blocked.
    connect(loop, &QAbstractEventDispatcher::awake, this, [this] { m_waiting = false; });
}

void CIdleSettle::SetAwayMs(int ms)
{
    m_awayMs = ms;
    m_timer.stop();
}

void CIdleSettle::StartPeriod(int ms)
{
    m_turns = 0;
    m_maxTurns = std::max(1, ms / kIdleTurnMs);
    m_workBegun = CKvLongWork::Begun();
    m_timer.start(ms);
}

void CIdleSettle::OnAboutToBlock()
{
    m_waiting = true;
    if (CKvLongWork::Running()) {
        m_timer.stop();
        return;
    }
    if (m_timer.isActive()) {
        ++m_turns;
        // Memory past its bound does not wait for the user to go away.
        if (m_timer.interval() > m_idleMs && m_need() == Soon)
            StartPeriod(m_idleMs);
        return;
    }
    const Need need = m_need();
    if (need != Nothing)
        StartPeriod(need == Soon ? m_idleMs : m_awayMs);
}

void CIdleSettle::OnIdle()
{
    // Not idle: the next wait of the loop starts a new period.
    if (!m_waiting || CKvLongWork::Running() || CKvLongWork::Begun() != m_workBegun || m_turns > m_maxTurns)
        return;
    m_settle();
    ++m_count;
}
