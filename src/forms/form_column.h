#pragma once

#include <QString>

// One column of a form layout. Beside its widths and decimals a column keeps
// its attributes packed into one text, the column spec:
//   name/type/alignment/<total kind><column kind>/scale/formula
// The formula is the rest of the text and may itself hold "/".
class CFormColumn
{
public:
    // Column kinds.
    enum Kind { KindFixed = 0, KindFormula = 1, KindComputed = 2 };
    // Total kinds: none, summed down the column, computed across by the
    // column's formula in the totals row.
    enum Total { TotalNone = 0, TotalSum = 1, TotalFormula = 2 };

    CFormColumn() = default;
    CFormColumn(const CFormColumn&) = default;
    CFormColumn& operator=(const CFormColumn&) = default;

    void Set(int type, int fact, int less, int more, const QString& formula);

    // Reads the spec: missing parts keep their defaults (empty name,
    // "MDBSTRING", "LEFT", total 1, kind 0, scale 0, empty formula); the
    // total becomes 0 unless the type is exactly "NUMBER".
    void ParseSpec(QString* name, QString* type, QString* align, int* kind, QString* formula, int* scale,
                   int* total) const;
    // Writes the spec: an empty type is "STRING", an empty alignment "LEFT",
    // the total 0 unless the type is "NUMBER", a kind outside 0..2 is 0.
    // A formula or computed column keeps only the shown flag of nType.
    void SetSpec(const QString& name, const QString& type, const QString& align, int kind, const QString& formula,
                 int scale, int total);

    // The column id (business meaning, 0 for added columns).
    int Id() const { return nType % 100; }
    bool IsShown() const { return nType >= 100; }
    int DisplayWidth() const { return nFact / 100; }
    int EditWidth() const { return nFact % 100; }
    // The name part of the spec (up to its first "/").
    QString Name() const;

    bool operator==(const CFormColumn& o) const;
    bool operator!=(const CFormColumn& o) const { return !(*this == o); }

    int nType = 0;   // column id + 100 when shown
    int nFact = 0;   // display width * 100 + edit width
    int nLess = 0;   // least decimals kept
    int nMore = 0;   // most decimals shown
    QString sFormula; // the column spec
};
