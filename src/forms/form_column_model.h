#pragma once

#include "forms/form_column.h"

#include <QList>
#include <QString>

// The columns of a form document as its grid, totals and formulas read them:
// one set of decoded attributes per template column (its position in the
// layout's columns), the shown order (shown position -> template position,
// with the shown widths) and the number of extra cells a row keeps after its
// shown cells.
//
// Every reader is safe outside the columns: a template position or shown
// position that names no column gives the empty text or 0, and
// TemplatePosition gives -1.
class CFormColumnModel
{
public:
    // The attributes of one template column, decoded from its spec.
    struct Column
    {
        int id = 0;            // nType % 100
        QString valueType;     // "NUMBER", "STRING NOT", ...
        QString align;         // "LEFT", "RIGHT", "CENTER"
        int kind = 0;          // CFormColumn::Kind
        int totalKind = 0;     // CFormColumn::Total
        int scale = 0;         // power of ten the cells are written at
        int editWidth = 0;     // characters a cell takes when typed
        int moreDecimals = 0;  // most decimals shown
        int lessDecimals = 0;  // least decimals kept
        QString formula;       // "@nn" references expanded
        bool overlong = false; // its expanded formula would be too long: not computed
    };

    // Forgets the shown order and the attributes; the extra cell count stays.
    void Clear();
    // Takes the shown order and widths from the layout's columns.
    void SetShownOrder(const QList<CFormColumn>& columns);
    // Decodes every column's spec, replacing "@nn" references in the
    // formulas (ColumnFormula::ExpandReferences); a formula that would grow
    // too long keeps its text and is marked overlong.
    void DecodeAttributes(const QList<CFormColumn>& columns);
    // Adds a template column with the attributes and shows it last at the
    // width: a layout made by hand.
    void AppendShown(const Column& column, int shownWidth);

    void SetExtraCells(int count) { m_extraCells = count; }
    void SetTotalKind(int templatePosition, int total);
    void SetMoreDecimals(int templatePosition, int decimals);
    void SetFormula(int templatePosition, const QString& formula);

    // ---- Shown order ------------------------------------------------------
    int ShownCount() const { return int(m_shownOrder.size()); }
    // Cells after the shown ones in every row (names and figures the
    // document keeps beside the grid).
    int ExtraCells() const { return m_extraCells; }
    int TemplatePosition(int shownPosition) const { return m_shownOrder.value(shownPosition, -1); }
    // The template position of every shown column, in shown order.
    const QList<int>& ShownOrder() const { return m_shownOrder; }
    // Shown position of the template column, or -1.
    int ShownPosition(int templatePosition) const { return int(m_shownOrder.indexOf(templatePosition)); }
    int ShownWidth(int shownPosition) const { return m_shownWidths.value(shownPosition); }
    const QList<int>& ShownWidths() const { return m_shownWidths; }

    // ---- Per template column ----------------------------------------------
    int TemplateCount() const { return int(m_columns.size()); }
    const Column& At(int templatePosition) const;
    int Id(int templatePosition) const { return At(templatePosition).id; }
    const QString& ValueType(int templatePosition) const { return At(templatePosition).valueType; }
    // The value type starts with "NUMBER".
    bool IsNumber(int templatePosition) const;
    const QString& Align(int templatePosition) const { return At(templatePosition).align; }
    int Kind(int templatePosition) const { return At(templatePosition).kind; }
    int TotalKind(int templatePosition) const { return At(templatePosition).totalKind; }
    int Scale(int templatePosition) const { return At(templatePosition).scale; }
    int EditWidth(int templatePosition) const { return At(templatePosition).editWidth; }
    int MoreDecimals(int templatePosition) const { return At(templatePosition).moreDecimals; }
    int LessDecimals(int templatePosition) const { return At(templatePosition).lessDecimals; }
    const QString& Formula(int templatePosition) const { return At(templatePosition).formula; }
    bool IsOverlong(int templatePosition) const { return At(templatePosition).overlong; }
    // Template positions of the overlong formulas, in order.
    QList<int> OverlongFormulas() const;

private:
    QList<Column> m_columns;
    QList<int> m_shownOrder;
    QList<int> m_shownWidths;
    int m_extraCells = 0;
};
