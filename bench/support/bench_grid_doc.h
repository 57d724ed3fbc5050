/*
 * Supplies a form document filled in memory and a grid view that shows a totals row. The
 * document's constructor does the work: it defines the columns, gives them one row of headings and
 * copies in the generated rows. Those rows come from a cache that lasts as long as the process, so
 * a second document of the same size spends no time generating them.
 */
#pragma once

#include "forms/form_column.h"
#include "forms/form_column_model.h"
#include "forms/kv_doc.h"
#include "forms_ui/forth_view.h"

#include <QList>
#include <QStringList>

#include <map>
#include <utility>

// The form the grid and print benchmarks open: a code and a name column,
// then summed number columns; the last column computed from two others when
// asked. Its rows are made once per size and column count.
inline const QList<QStringList>& BenchGridRows(int count, int columns)
{
    static std::map<std::pair<int, int>, QList<QStringList>> made;
    QList<QStringList>& rows = made[{count, columns}];
    // A new key starts with an empty list, filled here once. References into a std::map stay valid
    // when other keys are added.
    if (rows.isEmpty()) {
        rows.reserve(count);
        for (int r = 0; r < count; ++r) {
            QStringList row{QStringLiteral("%1").arg(r, 6, 10, QLatin1Char('0')), QStringLiteral("商品名称")};
            // Row 4, column 2 gives 4 * 0.25 + 2, written "3.00".
            for (int c = 2; c < columns; ++c)
                row.append(QString::number(r * 0.25 + c, 'f', 2));
            rows.append(row);
        }
    }
    return rows;
}

class CBenchGridDoc final : public CKvDoc
{
public:
    CBenchGridDoc(const QString& name, int columns, int rows, bool readOnly, bool computed = false)
        : m_bReadOnly(readOnly)
    {
        for (int i = 0; i < columns; ++i) {
            const bool number = i >= 2;
            const bool computedHere = computed && i == columns - 1;
            CFormColumnModel::Column a;
            a.align = number ? QStringLiteral("RIGHT") : QStringLiteral("LEFT");
            a.valueType = number ? QStringLiteral("NUMBER") : QStringLiteral("STRING");
            a.editWidth = 16;
            a.moreDecimals = 2;
            a.lessDecimals = 2;
            a.kind = computedHere ? CFormColumn::KindComputed : 0;
            a.totalKind = number ? CFormColumn::TotalSum : 0;
            a.formula = computedHere ? QStringLiteral("#c3*#c4") : QString();
            MutableColumns().AppendShown(a, number ? 12 : 16);
            EditFormTemplate().m_aColumns.append(CFormColumn());
        }
        EditFormTemplate().sFna = name;
        EditFormTemplate().nTopNum = 1;
        // Headings count columns from 1, unlike the loop above.
        for (int c = 1; c <= columns; ++c) {
            CFormTopWord w;
            w.Set(c, 1, c, 1, QStringLiteral("栏目") + QString::number(c));
            EditFormTemplate().m_aTopWords.append(w);
        }
        // A copy, so changes to the document's rows do not reach the cache.
        MutableRows() = BenchGridRows(rows, columns);
    }
    bool IsReadOnly() override { return m_bReadOnly; }

private:
    bool m_bReadOnly;
};

// The grid view with its totals row.
class CBenchGridView final : public CForthView
{
public:
    using CForthView::CForthView;
    void InitLayout() override
    {
        // Set before the base class runs, so that its layout starts with the totals row asked for.
        Layout().totalsRows = 1;
        CForthView::InitLayout();
    }
};
