/*
 * Keeps a grid page's area row counts and the field positions of its head and foot rows. The
 * counts come first because they size the two field lists; fields are then stored and looked up
 * row by row, with the area name choosing the list.
 */
#include "forms/grid_layout.h"

#include "forms/kv_doc.h"

#include <algorithm>

void CGridLayout::SetAreaCounts(int body, int headings, int totals, int head, int foot)
{
    bodyRows = std::max(body, 1);
    headingRows = std::max(headings, 0);
    totalsRows = std::max(totals, 0);
    headRows = std::max(head, 0);
    footRows = std::max(foot, 0);
    // Each list gets one empty entry per row, and fields set earlier are dropped.
    headFields = QList<CIntPairArray>(headRows);
    footFields = QList<CIntPairArray>(footRows);
}

void CGridLayout::SetAreaFields(const QString& area, int row, const CIntPairArray& pairs)
{
    QList<CIntPairArray>* rows = nullptr;
    if (area == FormArea::kHead)
        rows = &headFields;
    else if (area == FormArea::kFoot || area == QLatin1String("TAIL"))
        rows = &footFields;
    if (!rows || row < 0 || row >= rows->size() || pairs.isEmpty())
        return;
    (*rows)[row] = pairs;
}

const CIntPairArray* CGridLayout::Fields(const QString& area, int row) const
{
    const QList<CIntPairArray>* rows = nullptr;
    if (area == FormArea::kHead)
        rows = &headFields;
    else if (area == FormArea::kFoot || area == QLatin1String("TAIL"))
        rows = &footFields;
    if (!rows || row < 0 || row >= rows->size())
        return nullptr;
    // Points into the layout's own list, so it must not be kept across a later SetAreaCounts.
    return &(*rows)[row];
}

int CGridLayout::FieldCount(const QString& area, int row) const
{
    const CIntPairArray* f = Fields(area, row);
    return f ? int(f->size()) : 0;
}
