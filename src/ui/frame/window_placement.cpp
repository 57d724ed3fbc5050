#include "ui/frame/window_placement.h"

#include "core/app/window_pos_store.h"
#include "ui/frame/main_window_ref.h"

#include <QScreen>
#include <QWidget>

namespace {

KvWinRect RectOf(const QWidget* w)
{
    const QRect r = w->frameGeometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void MoveTo(QWidget* w, const KvWinRect& r)
{
    w->move(r.left, r.top);
    w->update();
}

} // namespace

namespace KvWindowPlacement {

void StoreWindow(CWindowPosStore& store, int id, QWidget* window)
{
    if (window)
        store.Store(id, RectOf(window));
}

bool RestoreWindow(const CWindowPosStore& store, int id, QWidget* window)
{
    if (!window)
        return false;
    KvWinRect r = RectOf(window);
    if (!store.Restore(id, r))
        return false;
    MoveTo(window, r);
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
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    KvFrameMetrics m;
    m.frameX = (frame.width() - inner.width()) / 2;
    m.frameY = m.frameX;
    m.caption = qMax(0, inner.top() - frame.top() - m.frameY);
    const QScreen* screen = window->screen();
    m.screenHeight = screen ? screen->geometry().bottom() + 1 : 0;
    MoveTo(window, CWindowPosStore::PlaceRect(type, RectOf(window), RectOf(owner), m));
    return true;
}

} // namespace KvWindowPlacement
