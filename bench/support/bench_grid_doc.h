#pragma once

#include "forms/form_column.h"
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
    if (rows.isEmpty()) {
        rows.reserve(count);
        for (int r = 0; r < count; ++r) {
            QStringList row{QStringLiteral("%1").arg(r, 6, 10, QLatin1Char('0')), QStringLiteral("商品名称")};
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
        m_nShownColumns = columns;
        for (int i = 0; i < columns; ++i) {
            const bool number = i >= 2;
            const bool computedHere = computed && i == columns - 1;
            m_aShownWidths.append(number ? 12 : 16);
            m_aShownIndex.append(i);
            m_aAlign.append(number ? QStringLiteral("RIGHT") : QStringLiteral("LEFT"));
            m_aValueType.append(number ? QStringLiteral("NUMBER") : QStringLiteral("STRING"));
            m_aEditWidth.append(16);
            m_aMoreDecimals.append(2);
            m_aLessDecimals.append(2);
            m_aColumnKind.append(computedHere ? CFormColumn::KindComputed : 0);
            m_aScale.append(0);
            m_aTotalKind.append(number ? CFormColumn::TotalSum : 0);
            m_aFormula.append(computedHere ? QStringLiteral("#c3*#c4") : QString());
            EditFormTemplate().m_aColumns.append(CFormColumn());
        }
        EditFormTemplate().sFna = name;
        EditFormTemplate().nTopNum = 1;
        for (int c = 1; c <= columns; ++c) {
            CFormTopWord w;
            w.Set(c, 1, c, 1, QStringLiteral("栏目") + QString::number(c));
            EditFormTemplate().m_aTopWords.append(w);
        }
        m_aRows = BenchGridRows(rows, columns);
        m_aRowMarks = QStringList(rows, QString());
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
        Layout().totalsRows = 1;
        CForthView::InitLayout();
    }
};
