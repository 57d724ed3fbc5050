#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <vector>

// Where something other than paper has been drawn on a page: the
// rectangles noted, filed under the square tiles of the page they cover so
// that a question looks only at those beside the rectangle asked about.
// Rectangles beyond the page are filed under its edge tiles.
class CKvarPageInk
{
public:
    explicit CKvarPageInk(QSize page = QSize());

    void Note(const QRect& rect);
    // Whether rect shares a pixel with a rectangle noted.
    bool Touches(const QRect& rect) const;
    bool IsEmpty() const { return m_rects.empty(); }
    void Clear();

private:
    static constexpr int kTile = 256;
    // The tiles rect covers, clamped to the page's.
    QRect TilesOf(const QRect& rect) const;

    int m_columns = 1;
    int m_rows = 1;
    std::vector<QRect> m_rects;
    // Per tile its first link (-1: none); a link names a rectangle and the
    // tile's next link.
    std::vector<int> m_firstLink;
    struct Link
    {
        int rect;
        int next;
    };
    std::vector<Link> m_links;
};

// A text's box on a page and the rectangle its characters may ink; a clip
// must cut the ink at the box.
struct KvarBoxedInk
{
    QRect box;
    QRect ink;
};

// One clip for texts drawn together that cuts each text's ink as its own box
// would: the boxes, where boxes one above another with the same sides join
// into one rectangle if their texts' ink keeps within their tops and
// bottoms and no other text's ink reaches into the rectangle. The boxes
// are taken not to overlap, and no text's ink to reach another's box.
QList<QRect> KvarJoinedClip(const QList<KvarBoxedInk>& texts);

// The same area as rects, in fewer rectangles: rectangles that lie in one
// row (the same top and height) and touch or overlap become one, and then
// so do those in one column (the same left and width).
QList<QRect> KvarMergedRects(QList<QRect> rects);
