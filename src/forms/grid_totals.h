#pragma once

#include <QString>
#include <QStringList>

class CKvDoc;

// The totals row of a form document: which columns take part, their sums
// over a range of rows with the column formulas computed on the sums, and
// the caption.
class CGridTotals
{
public:
    // A column takes part when its type starts with "NUMBER" or its column
    // kind is not 0.
    static bool IsTotalColumn(const CKvDoc& doc, int shown);
    // Total texts (unformatted, no separators) per shown column over rows
    // first .. end - 1. Formula errors are not reported here.
    static QStringList Compute(CKvDoc& doc, int first, int end);
    // The two steps of Compute: the sums of the summed columns over the
    // rows (0 for the other columns), and the texts of the totals row made
    // from them. The texts depend on the sums alone, so a document keeps the
    // sums and follows each edit with the old value out and the new one in.
    static QList<double> Sums(const CKvDoc& doc, int first, int end);
    static QStringList FromSums(CKvDoc& doc, const QList<double>& sums);
    // The column is summed into the totals row.
    static bool IsSummed(const CKvDoc& doc, int shown);
    // The shown columns summed into the totals row, in order.
    static QList<int> SummedColumns(const CKvDoc& doc);
    // The shown column that carries the caption, or -1.
    static int CaptionColumn(const CKvDoc& doc);
    // "合计", or "累计" for running totals on paper; spread over a column
    // wider than 6 characters.
    static QString CaptionText(int width, bool running);
    // A total text as the totals row shows it in the column.
    static QString Display(const CKvDoc& doc, int shown, const QString& total);
};
