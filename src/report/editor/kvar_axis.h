#pragma once

#include <QList>
#include <QtGlobal>

#include <vector>

// The rows or the columns of a sheet on the screen: each one's size in
// pixels at one zoom and their running sums, kept until the sizes, the count,
// the zoom or the scale change. Positions count from the start of the first
// row (column), headers not included.
class CKvarAxis
{
public:
    // The pixels a stored size (0.1 mm) takes at the zoom (percent) and the
    // scale (pixels per 0.1 mm at 100 %): truncated, 0 for a negative size.
    static int PixelSize(qint64 size, int zoom, double scale);

    // Takes the sizes anew when they, the count, the zoom or the scale
    // differ from the last call; true when it did. Entries missing from the
    // list count as 0.
    bool Update(const QList<qint32>& sizes, int count, int zoom, double scale);

    int Count() const { return int(m_ends.size()); }
    // The size of one, 0 outside (a hidden one is 0 too).
    int Size(int i) const;
    bool IsHidden(int i) const { return Size(i) == 0; }
    // The sum of the sizes before i (i brought into 0 .. Count()).
    int Start(int i) const;
    int End(int i) const { return Start(i) + Size(i); }
    int Total() const { return Start(Count()); }

    // The first index at or after from whose end lies beyond pos; Count()
    // when none does: the one under a point.
    int IndexAfter(int pos, int from = 0) const;
    // The first index at or after from whose end reaches pos (end >= pos);
    // Count() when none.
    int IndexReaching(int pos, int from = 0) const;
    // The one whose span, summed from 0, reaches *pos; *pos becomes its
    // start. With one or none: 0 and 0; past the last-but-one: the last.
    int FindAt(int* pos) const;

    // The next one after i (before i with back) that is not hidden; -1 when
    // none.
    int NextShown(int i, bool back) const;
    // The first (last with fromEnd) one that is not hidden; -1 when none.
    int FirstShown(bool fromEnd) const;

private:
    QList<qint32> m_sizes; // shares the sheet's list while it is unchanged
    int m_count = -1;
    int m_zoom = 0;
    double m_scale = 0;
    std::vector<int> m_ends; // m_ends[i]: the end of i
};
