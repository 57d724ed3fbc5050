/*
 * Remembers which rectangles of a page have been drawn on, and reduces lists of rectangles to
 * fewer ones. Note stores a rectangle once and puts a link to it at the head of the list of each
 * tile it covers; Touches walks the lists of the tiles under its own rectangle and makes the exact
 * test there. KvarMergedRects and KvarJoinedClip use none of that and work on their arguments
 * alone.
 */
#include "report/editor/kvar_page_ink.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace {

// Rectangles in one row (the same top and height) that touch or overlap
// become one.
void MergeRows(QList<QRect>& rects)
{
    // Brings the rectangles of one row together from left to right, so comparing each with the
    // last merged one is enough.
    std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) {
        return std::tuple(a.top(), a.height(), a.left()) < std::tuple(b.top(), b.height(), b.left());
    });
    QList<QRect> merged;
    merged.reserve(rects.size());
    for (const QRect& r : std::as_const(rects)) {
        QRect* last = merged.isEmpty() ? nullptr : &merged.last();
        // right() is the last pixel inside, hence the + 1: 0 to 9 and 10 to 19 touch and become 0
        // to 19. The maximum keeps a rectangle lying inside the last one from shortening it.
        if (last && last->top() == r.top() && last->height() == r.height() && r.left() <= last->right() + 1)
            last->setRight(std::max(last->right(), r.right()));
        else
            merged.append(r);
    }
    rects = std::move(merged);
}

// Rows become columns and columns rows.
void Transpose(QList<QRect>& rects)
{
    for (QRect& r : rects)
        r = QRect(r.y(), r.x(), r.height(), r.width());
}

} // namespace

// Rounded up, so a width of 600 gives 3 tiles; a default QSize, whose sides are -1, still gets one
// tile.
CKvarPageInk::CKvarPageInk(QSize page)
    : m_columns(std::max(1, (page.width() + kTile - 1) / kTile)),
      m_rows(std::max(1, (page.height() + kTile - 1) / kTile)), m_firstLink(size_t(m_columns) * size_t(m_rows), -1)
{
}

QRect CKvarPageInk::TilesOf(const QRect& rect) const
{
    // Note and Touches must clamp alike: two rectangles that meet beyond the page then still share
    // an edge tile.
    const auto column = [this](int x) { return std::clamp(x / kTile, 0, m_columns - 1); };
    const auto row = [this](int y) { return std::clamp(y / kTile, 0, m_rows - 1); };
    return QRect(QPoint(column(rect.left()), row(rect.top())), QPoint(column(rect.right()), row(rect.bottom())));
}

void CKvarPageInk::Note(const QRect& rect)
{
    if (rect.isEmpty())
        return;
    const int index = int(m_rects.size());
    m_rects.push_back(rect);
    const QRect tiles = TilesOf(rect);
    for (int row = tiles.top(); row <= tiles.bottom(); ++row) {
        for (int column = tiles.left(); column <= tiles.right(); ++column) {
            int& first = m_firstLink[size_t(row) * size_t(m_columns) + size_t(column)];
            // The new link takes the old head as its next and then becomes the head, so -1 ends
            // each list.
            m_links.push_back({index, first});
            first = int(m_links.size()) - 1;
        }
    }
}

bool CKvarPageInk::Touches(const QRect& rect) const
{
    if (rect.isEmpty() || m_rects.empty())
        return false;
    const QRect tiles = TilesOf(rect);
    for (int row = tiles.top(); row <= tiles.bottom(); ++row) {
        for (int column = tiles.left(); column <= tiles.right(); ++column) {
            for (int link = m_firstLink[size_t(row) * size_t(m_columns) + size_t(column)]; link >= 0;
                 link = m_links[size_t(link)].next) {
                // Sharing a tile is not enough. A rectangle covering several tiles may be tested
                // more than once, which doesn't change the answer.
                if (m_rects[size_t(m_links[size_t(link)].rect)].intersects(rect))
                    return true;
            }
        }
    }
    return false;
}

void CKvarPageInk::Clear()
{
    // Note alone fills the three stores, so without rectangles there are no links and the tiles
    // need no refill.
    if (m_rects.empty())
        return;
    m_rects.clear();
    m_links.clear();
    std::fill(m_firstLink.begin(), m_firstLink.end(), -1);
}

QList<QRect> KvarMergedRects(QList<QRect> rects)
{
    rects.removeIf([](const QRect& r) { return r.isEmpty(); });
    MergeRows(rects);
    // With the axes swapped, MergeRows joins columns; the second swap puts the rectangles back.
    Transpose(rects);
    MergeRows(rects);
    Transpose(rects);
    return rects;
}

QList<QRect> KvarJoinedClip(const QList<KvarBoxedInk>& texts)
{
    // Ink within its box's top and bottom is cut by the box's sides alone,
    // as it is by a taller rectangle with those sides.
    const auto upright = [](const KvarBoxedInk& t) {
        return t.ink.top() >= t.box.top() && t.ink.bottom() <= t.box.bottom();
    };
    QList<qsizetype> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices, not texts, so that boxes with the same sides follow each other from top to
    // bottom.
    std::sort(order.begin(), order.end(), [&texts](qsizetype a, qsizetype b) {
        const QRect &p = texts[a].box, &q = texts[b].box;
        return std::tuple(p.left(), p.right(), p.top()) < std::tuple(q.left(), q.right(), q.top());
    });
    QList<QRect> clip;
    for (qsizetype i = 0; i < order.size();) {
        const KvarBoxedInk& first = texts[order[i]];
        qsizetype end = i + 1;
        // The run grows only while the next box has the same sides, starts below the previous one
        // and holds its ink upright. A first text that isn't upright stays alone.
        while (upright(first) && end < order.size()) {
            const KvarBoxedInk& next = texts[order[end]];
            if (next.box.left() != first.box.left() || next.box.right() != first.box.right()
                || next.box.top() <= texts[order[end - 1]].box.bottom() || !upright(next))
                break;
            ++end;
        }
        // This covers the gaps too: boxes at heights 0 to 9 and 20 to 29 give 0 to 29, so ink of a
        // third text at 10 to 19 would show.
        QRect joined(first.box.topLeft(), texts[order[end - 1]].box.bottomRight());
        if (end - i > 1) {
            // Between the boxes joined no other text's ink may show.
            QList<bool> member(texts.size(), false);
            for (qsizetype j = i; j < end; ++j)
                member[order[j]] = true;
            for (qsizetype k = 0; k < texts.size() && !joined.isNull(); ++k) {
                if (!member[k] && texts[k].ink.intersects(joined))
                    joined = QRect();
            }
        }
        if (!joined.isNull()) {
            clip.append(joined);
        } else {
            // One intruding text undoes the whole run; no shorter join is tried.
            for (qsizetype j = i; j < end; ++j)
                clip.append(texts[order[j]].box);
        }
        i = end;
    }
    return clip;
}
