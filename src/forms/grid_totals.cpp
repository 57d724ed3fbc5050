/*
 * Builds the totals row of a form document in two steps: the number texts of the summed columns
 * are added up over a range of rows, then the sums become texts on which the column formulas are
 * computed. Whether a column takes part, and whether it is summed, is asked of the document's
 * columns by shown position, which is first translated to a template position. The caption's
 * column and its spacing are worked out separately from the sums.
 */
#include "forms/grid_totals.h"

#include "core/app/message_sink.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"
#include "forms/form_column.h"
#include "formula/form_column_caculate.h"
#include "forms/kv_doc.h"

namespace {
// Swallows messages while the totals row parses the column formulas: their
// errors were reported when the document computed its formulas.
class CSilentSink final : public IMessageSink
{
public:
    // The constructor installs the sink and the destructor puts the previous one back, so its
    // scope must enclose the parsing and nothing that should report. Copying is forbidden because
    // a copy would restore the sink twice.
    CSilentSink() : m_previous(SetKvMessageSink(this)) {}
    ~CSilentSink() override { SetKvMessageSink(m_previous); }
    CSilentSink(const CSilentSink&) = delete;
    CSilentSink& operator=(const CSilentSink&) = delete;
    MsgAnswer Show(const KvMessage&) override { return MsgAnswer::Ok; }

private:
    IMessageSink* m_previous;
};

QString SumText(double sum)
{
    return FormatNumber(sum, 0, 0, 6).remove(QLatin1Char(','));
}
} // namespace

bool CGridTotals::IsTotalColumn(const CKvDoc& doc, int shown)
{
    const int t = doc.Columns().TemplatePosition(shown);
    if (t < 0)
        return false;
    return doc.Columns().IsNumber(t) || doc.Columns().Kind(t) != 0;
}

bool CGridTotals::IsSummed(const CKvDoc& doc, int shown)
{
    // IsTotalColumn comes first because it rejects a shown column without a template position,
    // which TotalKind would otherwise be asked about.
    return IsTotalColumn(doc, shown)
           && doc.Columns().TotalKind(doc.Columns().TemplatePosition(shown)) == CFormColumn::TotalSum;
}

QStringList CGridTotals::Compute(CKvDoc& doc, int first, int end)
{
    return FromSums(doc, Sums(doc, first, end));
}

QList<int> CGridTotals::SummedColumns(const CKvDoc& doc)
{
    QList<int> summed;
    for (int s = 0; s < doc.Columns().ShownCount(); ++s)
        if (IsSummed(doc, s))
            summed.append(s);
    return summed;
}

QList<double> CGridTotals::Sums(const CKvDoc& doc, int first, int end)
{
    QList<double> sums(doc.Columns().ShownCount(), 0.0);
    const QList<int> summed = SummedColumns(doc);
    // Clamped to the rows that exist, as first is to 0 below; an empty or reversed range leaves
    // every sum at 0.
    end = std::min(end, doc.GetRowCount());
    for (int r = std::max(first, 0); r < end; ++r) {
        for (int s : std::as_const(summed))
            sums[s] += TextToDouble(doc.Rows().cell(r, s));
    }
    return sums;
}

QStringList CGridTotals::FromSums(CKvDoc& doc, const QList<double>& sums)
{
    // sums must hold one entry per shown column, as Sums returns it.
    const int n = doc.Columns().ShownCount();
    QStringList totals;
    for (int s = 0; s < n; ++s)
        totals.append(QString());
    // Columns that are not summed start from the text of 0, so the formulas find a text in every
    // column.
    for (int s = 0; s < n; ++s)
        totals[s] = SumText(sums[s]);
    {
        CSilentSink silent;
        CFormColumnCaculate calc;
        calc.SetSession(doc.CurrentSession());
        CalcWorkBudget budget;
        calc.SetWorkBudget(&budget);
        QList<int> positions;
        QStringList formulas;
        if (doc.ParseColumnFormulas(calc, positions, formulas))
            doc.ComputeRowFormulas(calc, positions, formulas, totals);
    }
    // A formula may have written into a summed column; the sum takes precedence and is put back.
    for (int s = 0; s < n; ++s)
        if (IsSummed(doc, s))
            totals[s] = SumText(sums[s]);
    return totals;
}

int CGridTotals::CaptionColumn(const CKvDoc& doc)
{
    // Picks the widest column of the first run of columns that take no part in the totals. Total
    // columns before that run are skipped and the first one after it ends the search; of equal
    // widths the leftmost wins. With a total column, widths 8 and 12, another total column and
    // then width 20, the column of width 12 is chosen.
    int chosen = -1;
    int widest = -1;
    for (int s = 0; s < doc.Columns().ShownCount(); ++s) {
        if (IsTotalColumn(doc, s)) {
            if (chosen >= 0)
                break;
            continue;
        }
        const int w = doc.Columns().ShownWidth(s);
        if (w > widest) {
            widest = w;
            chosen = s;
        }
    }
    return chosen;
}

QString CGridTotals::CaptionText(int width, bool running)
{
    const QString caption = running ? QStringLiteral("累计") : QStringLiteral("合计");
    // The spaces go between the two characters: width 10 gives (10 - 4) / 3 = 2 of them, width 7
    // gives 1. Both captions end in the same character, so only the first is taken from caption.
    if (width > 6)
        return caption.left(1) + QString((width - 4) / 3, QLatin1Char(' ')) + QStringLiteral("计");
    return caption;
}

QString CGridTotals::Display(const CKvDoc& doc, int shown, const QString& total)
{
    const int t = doc.Columns().TemplatePosition(shown);
    return FormatNumber(TextToDouble(total), 0, doc.Columns().LessDecimals(t), doc.Columns().MoreDecimals(t));
}
