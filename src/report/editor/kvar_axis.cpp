/*
 * Turns a sheet's stored sizes into running pixel ends and answers position questions by binary
 * search in them. Update must run before the queries, as the axis is empty until then. The
 * searches rely on ends that do not fall from one index to the next; a hidden entry repeats the
 * end before it.
 */
#include "report/editor/kvar_axis.h"
#include "report/engine/kvar_support.h"

#include <algorithm>
#include <cmath>

namespace {
// Sizes and sums stay far from the int range, whatever a sheet holds.
constexpr qint64 kMaxSize = 1 << 16;
constexpr qint64 kMaxPosition = 1 << 29;
} // namespace

int CKvarAxis::PixelSize(qint64 size, int zoom, double scale)
{
    if (size <= 0 || !(scale > 0))
        return 0;
    const double pixels = std::trunc(double(size) * zoom * scale * 0.01);
    return int(std::min<double>(pixels, kMaxSize));
}

bool CKvarAxis::Update(const QList<qint32>& sizes, int count, int zoom, double scale)
{
    count = std::max(count, 0);
    // A list shared with the one taken last time cannot have changed.
    if (count == m_count && zoom == m_zoom && scale == m_scale && sizes.size() == m_sizes.size()
        && sizes.constData() == m_sizes.constData())
        return false;
    // Keeping this share holds the buffer alive and makes a writer detach, so an equal address in
    // the test above does mean equal contents.
    m_sizes = sizes;
    m_count = count;
    m_zoom = zoom;
    m_scale = scale;
    m_ends.resize(size_t(count));
    qint64 sum = 0;
    for (int i = 0; i < count; ++i) {
        // Past the cap the sum stops growing, so later entries get size 0 and count as hidden.
        sum = std::min(sum + PixelSize(KvarSupport::At(sizes, i), zoom, scale), kMaxPosition);
        m_ends[size_t(i)] = int(sum);
    }
    return true;
}

int CKvarAxis::Size(int i) const
{
    if (i < 0 || i >= Count())
        return 0;
    return m_ends[size_t(i)] - (i > 0 ? m_ends[size_t(i) - 1] : 0);
}

int CKvarAxis::Start(int i) const
{
    i = std::clamp(i, 0, Count());
    return i > 0 ? m_ends[size_t(i) - 1] : 0;
}

// With ends 30, 30, 50 a pos of 30 gives 2 here, but 0 in IndexReaching.
int CKvarAxis::IndexAfter(int pos, int from) const
{
    from = std::clamp(from, 0, Count());
    return int(std::upper_bound(m_ends.begin() + from, m_ends.end(), pos) - m_ends.begin());
}

int CKvarAxis::IndexReaching(int pos, int from) const
{
    from = std::clamp(from, 0, Count());
    return int(std::lower_bound(m_ends.begin() + from, m_ends.end(), pos) - m_ends.begin());
}

int CKvarAxis::FindAt(int* pos) const
{
    if (Count() <= 1) {
        *pos = 0;
        return 0;
    }
    // With ends 30, 50, 90 a pos of 40 gives index 1 and start 30; a pos of 200 is held to index 2
    // and start 50.
    const int i = std::min(IndexReaching(*pos), Count() - 1);
    *pos = Start(i);
    return i;
}

int CKvarAxis::NextShown(int i, bool back) const
{
    for (int j = back ? i - 1 : i + 1; j >= 0 && j < Count(); j += back ? -1 : 1) {
        if (!IsHidden(j))
            return j;
    }
    return -1;
}

int CKvarAxis::FirstShown(bool fromEnd) const
{
    return NextShown(fromEnd ? Count() : -1, fromEnd);
}
