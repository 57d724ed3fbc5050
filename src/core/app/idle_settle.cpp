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

CIdleSettle::CIdleSettle(std::function<bool()> due, std::function<void()> settle, int idleMs, QObject* parent)
    : QObject(parent), m_due(std::move(due)), m_settle(std::move(settle)), m_maxTurns(std::max(1, idleMs / kIdleTurnMs))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(idleMs);
    connect(&m_timer, &QTimer::timeout, this, &CIdleSettle::OnIdle);
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, &CIdleSettle::OnAboutToBlock);
    // Work that handles events itself does so without waiting: the loop
    // wakes without having blocked.
    connect(loop, &QAbstractEventDispatcher::awake, this, [this] { m_waiting = false; });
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
        return;
    }
    if (!m_due())
        return;
    m_turns = 0;
    m_workBegun = CKvLongWork::Begun();
    m_timer.start();
}

void CIdleSettle::OnIdle()
{
    // Not idle: the next wait of the loop starts a new period.
    if (!m_waiting || CKvLongWork::Running() || CKvLongWork::Begun() != m_workBegun || m_turns > m_maxTurns)
        return;
    m_settle();
    ++m_count;
}
