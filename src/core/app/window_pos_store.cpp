/*
 * Keeps window rectangles by id in two parallel lists and exchanges them with the settings
 * database as text rows. Load replaces the lists with the stored rows, Store and Restore work on
 * memory alone, and Save writes the differences back. PlaceRect is separate from the stored data
 * and computes a position relative to an owner window.
 */
#include "core/app/window_pos_store.h"

#include "core/db/dao_database.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"

#include <QRegularExpression>

namespace {

KvWinRect ParseRect(const QString& text)
{
    static const QRegularExpression ws(QStringLiteral("\\s+"));
    const QStringList parts = text.split(ws, Qt::SkipEmptyParts);
    int v[4] = {0, 0, 0, 0};
    // Reading stops at the first part that is not a number; the rest stay 0.
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        bool ok = false;
        const int n = parts[i].toInt(&ok);
        if (!ok)
            break;
        v[i] = n;
    }
    return {v[0], v[1], v[2], v[3]};
}

QString RectText(const KvWinRect& r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
}

} // namespace

int CWindowPosStore::Load(CDaoDatabase* settings)
{
    // Without an open database the positions in memory are left as they are.
    if (!settings || !settings->IsOpen())
        return 0;
    QList<CSysCsTab> rows;
    CSysCsTab(settings).SelectRows(SysCsGroup::WindowPositions, &rows);
    m_ids.clear();
    m_rects.clear();
    for (const CSysCsTab& row : rows) {
        m_ids << unsigned(row.CsN);
        m_rects << ParseRect(row.CsVal);
    }
    return Count();
}

void CWindowPosStore::Save(CDaoDatabase* settings)
{
    if (!settings || !settings->IsOpen())
        return;
    // Load overwrites both members, so the positions to be written are copied first. From then on
    // the members serve as the list of stored rows not yet matched.
    const QList<unsigned> ids = m_ids;
    const QList<KvWinRect> rects = m_rects;
    Load(settings);
    CSysCsTab tab(settings);
    for (int i = 0; i < ids.size(); ++i) {
        const QString text = RectText(rects[i]);
        const int j = int(m_ids.indexOf(ids[i]));
        if (j >= 0) {
            // Only the top left corner is compared, since Restore takes nothing else from a stored
            // rectangle; a change of size alone is not written.
            if (m_rects[j].left != rects[i].left || m_rects[j].top != rects[i].top)
                tab.SetValue(SysCsGroup::WindowPositions, long(ids[i]), text);
            // Each stored row is matched once.
            m_ids.removeAt(j);
            m_rects.removeAt(j);
        } else {
            CSysCsTab row;
            row.SetValues(SysCsGroup::WindowPositions, long(ids[i]), QString(), text);
            tab.InsertRow(row, nullptr, dbFailOnError);
        }
    }
}

int CWindowPosStore::Find(int id, KvWinRect* out) const
{
    // The index is -1 for an unknown id, and then out is left untouched.
    const int i = int(m_ids.indexOf(unsigned(id)));
    if (i >= 0 && out)
        *out = m_rects[i];
    return i;
}

void CWindowPosStore::Store(int id, const KvWinRect& rect)
{
    const int i = Find(id);
    if (i >= 0) {
        m_rects[i] = rect;
    } else {
        m_ids << unsigned(id);
        m_rects << rect;
    }
}

bool CWindowPosStore::Restore(int id, KvWinRect& window) const
{
    KvWinRect stored;
    if (Find(id, &stored) < 0)
        return false;
    // The window keeps its present size and only moves: a 400 by 300 window with a stored corner
    // of 100, 80 becomes 100, 80, 500, 380.
    const int w = window.Width();
    const int h = window.Height();
    window = {stored.left, stored.top, stored.left + w, stored.top + h};
    return true;
}

KvWinRect CWindowPosStore::PlaceRect(int type, const KvWinRect& window, const KvWinRect& owner,
                                     const KvFrameMetrics& m)
{
    const int w = window.Width();
    const int h = window.Height();
    if (type == 10) {
        // Type 10 sits in the owner's lower right corner, inside its frame. With owner right 1000,
        // bottom 700 and frames of 8, a 300 by 200 window gets 692, 492, 992, 692.
        const int right = owner.right - m.frameX;
        const int bottom = owner.bottom - m.frameY;
        return {right - w, bottom - h, right, bottom};
    }
    if (type == 11) {
        const int left = owner.left + (owner.Width() - w) / 2;
        // Type 11 is centred below the owner and moved up if it would pass the screen's lower
        // edge. Owner bottom 700, frame 8 and caption 22 give top 738; at height 200 on a 900 high
        // screen it overshoots by 38, so top becomes 700.
        int top = owner.bottom + 2 * m.frameY + m.caption;
        if (top + h > m.screenHeight)
            top -= top + h - m.screenHeight;
        return {left, top, left + w, top + h};
    }
    return window;
}
