// Column formulas and number formatting of CKvDoc.
#include "forms/kv_doc.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"
#include "core/text/c_format.h"
#include "formula/calc_number.h"
#include "forms/form_column_caculate.h"

#include <cmath>
#include <utility>

namespace {
QString ColumnVariable(int shownPosition)
{
    return QStringLiteral("#c") + QString::number(shownPosition + 1);
}

QString WithoutCommas(QString text)
{
    text.remove(QLatin1Char(','));
    return text;
}

int LeadingNumber(const QString& text, qsizetype from, qsizetype* end)
{
    qsizetype i = from;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80)
        ++i;
    *end = i;
    return i > from ? text.mid(from, i - from).toInt() : 0;
}
} // namespace

bool CKvDoc::IsNumberColumn(int shownPosition) const
{
    return m_aValueType[m_aShownIndex[shownPosition]].startsWith(QLatin1String("NUMBER"));
}

void CKvDoc::ExpandColumnRanges(QString& text, int maxColumns)
{
    for (;;) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return;
        const QString left = text.left(colon);
        const QString right = text.mid(colon + 1);
        const qsizetype hash = left.lastIndexOf(QLatin1Char('#'));
        const qsizetype c = left.lastIndexOf(QLatin1Char('c'));
        if (hash < 0 || c != hash + 1 || left.size() < 3 || right.isEmpty())
            return;
        qsizetype endA = 0;
        const int a = LeadingNumber(left, c + 1, &endA);
        qsizetype endB = 0;
        int b = LeadingNumber(right, 0, &endB);
        if (b > maxColumns)
            b = maxColumns;
        QString expanded = left.left(hash) + QStringLiteral("(#c");
        for (int i = a; i < b; ++i)
            expanded += QString::number(i) + QStringLiteral("+#c");
        expanded += (endB > 0 ? QString::number(b) : QString()) + QLatin1Char(')') + right.mid(endB);
        text = expanded;
    }
}

bool CKvDoc::ParseColumnFormulas(CFormColumnCaculate& calc, QList<int>& positions, QStringList& formulas)
{
    for (int s = 0; s < m_nShownColumns; ++s) {
        const int t = m_aShownIndex[s];
        if (m_aColumnKind[t] == CFormColumn::KindComputed) {
            positions.append(s);
            formulas.append(m_aFormula[t]);
        }
    }
    if (positions.isEmpty() || m_aRows.isEmpty())
        return false;

    QList<int> labels;
    for (QString& f : formulas) {
        QString text = f;
        if (!calc.StripLineComment(text) || !calc.StripBlockComments(text, 0) || !calc.StripBlockComments(text, 1)) {
            KvMessageBox(QStringLiteral("栏公式：“") + f + QStringLiteral("”出错！"), MsgIcon::Warning);
            return false;
        }
        labels.append(calc.ReadCaseLabel(text));
        ExpandColumnRanges(text, m_nShownColumns);
        f = text;
    }
    for (int j = 0; j < labels.size(); ++j)
        for (int g = j + 1; g < labels.size(); ++g)
            if (labels[g] < labels[j]) {
                std::swap(labels[g], labels[j]);
                std::swap(positions[g], positions[j]);
                formulas.swapItemsAt(g, j);
            }

    calc.ClearColumnValues();
    for (int s = 0; s < m_nShownColumns; ++s)
        calc.SetColumnValue(ColumnVariable(s), QString(), IsNumberColumn(s) ? CALC_TYPE_NUMBER : CALC_TYPE_STRING);
    if (m_pDatabase && m_pDatabase->IsOpen())
        calc.SetDataFile(m_pDatabase->GetName());
    calc.m_bPrepass = true;
    calc.m_bSelectCase = true;
    calc.m_nCaseLabel = 0;
    return calc.Prepare();
}

void CKvDoc::ComputeRowFormulas(CFormColumnCaculate& calc, const QList<int>& positions, const QStringList& formulas,
                                QStringList& row)
{
    auto setVariable = [&](int s) {
        const QString cell = s < row.size() ? row[s] : QString();
        if (IsNumberColumn(s))
            calc.SetColumnValue(ColumnVariable(s), CalcNumber::Canonical(ScanDouble(WithoutCommas(cell))),
                                CALC_TYPE_NUMBER);
        else
            calc.SetColumnValue(ColumnVariable(s), cell, CALC_TYPE_STRING);
    };
    for (int s = 0; s < m_nShownColumns; ++s)
        setVariable(s);

    calc.m_nSelectedCase = 0;
    calc.m_nCaseLabel = 0;
    for (int k = 0; k < formulas.size(); ++k) {
        QString result;
        int type = CALC_TYPE_NUMBER;
        if (!calc.Evaluate(&result, &type, formulas[k]))
            result.clear();
        if (calc.m_nCaseLabel == calc.m_nSelectedCase && positions[k] < row.size()) {
            row[positions[k]] = result;
            setVariable(positions[k]);
        }
    }
    ++calc.m_nSelectedCase;
}

void CKvDoc::ComputeFormulas()
{
    CFormColumnCaculate calc;
    QList<int> positions;
    QStringList formulas;
    if (!ParseColumnFormulas(calc, positions, formulas))
        return;
    for (QStringList& row : m_aRows)
        ComputeRowFormulas(calc, positions, formulas, row);
}

void CKvDoc::FormatNumberColumns()
{
    for (int s = 0; s < m_nShownColumns; ++s) {
        if (!IsNumberColumn(s))
            continue;
        const int t = m_aShownIndex[s];
        const double factor = std::pow(10.0, m_aScale[t]);
        for (QStringList& row : m_aRows) {
            const double value = TextToDouble(WithoutCommas(row[s])) * factor;
            row[s] = WithoutCommas(FormatNumber(value, 0, 0, m_aMoreDecimals[t]));
        }
    }
}
