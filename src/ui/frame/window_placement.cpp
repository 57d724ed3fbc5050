/*
 * Saves, restores and computes window places, converting between two kinds of rectangle: the store
 * holds client areas, while default placement and the screen check work with whole frames.
 * FrameMargins supplies the difference. Both restored and default places go through MoveClientTo,
 * which sets the geometry and then has KeepOnScreen correct it.
 */
#include "ui/frame/window_placement.h"

#include "core/app/window_pos_store.h"
#include "ui/frame/main_window_ref.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Right and bottom lie one past the last pixel, unlike QRect::right() and bottom(): a QRect at 10,
// 20 of size 100 x 50 gives 10, 20, 110, 70.
KvWinRect RectOf(const QRect& r)
{
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QMargins MarginsOf(const QWidget* w)
{
    const QRect frame = w->frameGeometry();
    const QRect inner = w->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

} // namespace

namespace KvWindowPlacement {

QMargins FrameMargins(const QWidget* window)
{
    const QMargins own = MarginsOf(window);
    if (!own.isNull())
        return own;
    const QWidget* main = KvMainWindow();
    return main && main != window && main->isVisible() ? MarginsOf(main) : own;
}

void KeepOnScreen(QWidget* window)
{
    // A child widget's geometry is relative to its parent, so only top-level windows are compared
    // with the screen.
    if (!window || !window->isWindow())
        return;
    const QWidget* anchor = window->parentWidget() ? window->parentWidget()->window() : KvMainWindow();
    QScreen* screen = anchor && anchor != window ? anchor->screen() : window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins m = FrameMargins(window);
    const QSize room(area.width() - m.left() - m.right(), area.height() - m.top() - m.bottom());
    // The minimum size is applied last and wins: a window whose minimum exceeds the room stays
    // larger than the screen area.
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
    const QRect frame = window->geometry().marginsAdded(m);
    // The outer max wins when the frame is too wide, so the left edge stays visible. With an area
    // from 0 to 1919 and a frame 400 wide at 1800, the left becomes 1920 - 400 = 1520.
    const int left = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int top = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    if (left != frame.left() || top != frame.top())
        window->setGeometry(QRect(QPoint(left + m.left(), top + m.top()), window->size()));
}

void MoveClientTo(QWidget* window, const QPoint& clientTopLeft)
{
    window->setGeometry(QRect(clientTopLeft, window->size()));
    KeepOnScreen(window);
    window->update();
}

void StoreWindow(CWindowPosStore& store, int id, QWidget* window)
{
    if (window)
        store.Store(id, RectOf(window->geometry()));
}

bool RestoreWindow(const CWindowPosStore& store, int id, QWidget* window)
{
    if (!window)
        return false;
    // Starts as the current rectangle; of what Restore leaves in it only the top-left corner is
    // used.
    KvWinRect r = RectOf(window->geometry());
    if (!store.Restore(id, r))
        return false;
    MoveClientTo(window, QPoint(r.left, r.top));
    return true;
}

bool PlaceWindow(const CWindowPosStore& store, int id, QWidget* window, int type, bool useParent, QWidget* owner)
{
    if (!window)
        return false;
    if (RestoreWindow(store, id, window) || type == 0)
        return true;
    if (!owner)
        owner = useParent ? window->parentWidget() : KvMainWindow();
    if (!owner)
        owner = window->parentWidget();
    if (!owner)
        return false;
    // The default places are the frame's.
    const QMargins margins = FrameMargins(window);
    KvFrameMetrics m;
    // Side margins of 4 and a top margin of 30 give frameX and frameY 4 and a caption of 26. With
    // no frame known, all three are 0.
    m.frameX = (margins.left() + margins.right()) / 2;
    m.frameY = m.frameX;
    m.caption = std::max(0, margins.top() - m.frameY);
    const QScreen* screen = window->screen();
    m.screenHeight = screen ? screen->geometry().bottom() + 1 : 0;
    const KvWinRect placed = CWindowPosStore::PlaceRect(type, RectOf(window->geometry().marginsAdded(margins)),
                                                        RectOf(owner->frameGeometry()), m);
    // The placed rectangle is the frame's, so the margins are added back to reach the client
    // corner.
    MoveClientTo(window, QPoint(placed.left + margins.left(), placed.top + margins.top()));
    return true;
}

} // namespace KvWindowPlacement
