// The parts of a report in the year file one at a time: loaded, compared
// and taken over, for a document that checks what another program wrote.
#include "report/engine/kvar_data.h"

#include "report/engine/bb_data_type.h"
#include "report/engine/kvar_support.h"
#include "report/engine/report_cell_text.h"

namespace {

bool Has(CKvarData::StoredParts parts, CKvarData::StoredPart part)
{
    return (parts & CKvarData::PartBit(part)) != 0;
}

// A cell text with its child-table value replaced: the first three parts of
// texts, the value of values.
QString WithValueOf(const QString& texts, const QString& values)
{
    QString cell = ReportCellText::WithoutChildValue(texts).toString();
    cell += ReportCellText::kPartSeparator;
    cell += ReportCellText::PartView(values, ReportCellText::ChildValue);
    return cell;
}

// True as soon as a cell is longer than its text without the child value, whatever that value is.
// The size comparison saves TakeParts from having to look at the value itself.
bool HasChildValue(const QString& cell)
{
    return ReportCellText::WithoutChildValue(cell).size() < cell.size();
}

} // namespace

// Works on a copy, so this object stays as it is and a part not asked for comes back with this
// object's content. The info goes first because the row and column counts it brings decide the
// length of the size lists further down.
CKvarData CKvarData::LoadParts(int nNo, const QString& sSubNo, StoredParts parts, CDaoDatabase* db) const
{
    CKvarData out(*this);
    out.vars = vars;
    if (Has(parts, PartInfo) && !out.LoadInfo(nNo, db)) {
        // No report of that number: nothing of the info is as it was.
        out.sNa = out.sCopyRight = out.sWritePsd = out.sReadPsd = QString();
        // Counts of -1 match no sheet with real counts, so DifferentParts, asked for PartInfo,
        // reports a difference. The early return leaves the other parts as copied from this
        // object, even those that were asked for.
        out.nRowNum = out.nColNum = -1;
        return out;
    }
    if (Has(parts, PartPageSetup))
        out.LoadPageSetup(nNo, db);
    if (Has(parts, PartPageBreaks))
        out.LoadPageBreaks(nNo, db);
    if (Has(parts, PartSizes)) {
        // The counts are those LoadInfo has just read or, without PartInfo, this object's own.
        // Both lists start as zeros of full length before LoadSizes runs; qMax turns a count of -1
        // into an empty list, since a list cannot have a negative size.
        out.arRowHeight = QList<qint32>(qMax(0, out.nRowNum), 0);
        out.arColWidth = QList<qint32>(qMax(0, out.nColNum), 0);
        out.LoadSizes(nNo, db);
    }
    if (Has(parts, PartFormats))
        out.LoadFormats(nNo, db);
    if (Has(parts, PartTexts))
        out.LoadTexts(nNo, db);
    // With an empty sub-table number the part is passed over, and values, title and srptNo stay
    // this object's. This step follows the texts because the values belong inside the cell texts.
    if (Has(parts, PartSubTable) && !sSubNo.isEmpty()) {
        if (Has(parts, PartTexts)) {
            out.LoadSubTable(nNo, sSubNo, false, db);
        } else {
            // Only the values are wanted here, so they are read into a scratch sheet of the same
            // counts and joined behind each cell's own first three parts. Loading straight into
            // out would put the mother texts at risk. Cells beyond the shorter list keep their
            // text.
            CKvarData values;
            values.nRowNum = out.nRowNum;
            values.nColNum = out.nColNum;
            values.LoadSubTable(nNo, sSubNo, true, db);
            for (qsizetype i = 0; i < out.arText.size() && i < values.arText.size(); ++i)
                out.arText[i] = ReportCellText::WithoutChildValue(out.arText.at(i)).toString()
                                + ReportCellText::kPartSeparator + values.arText.at(i);
            out.sTitle = values.sTitle;
            out.srptNo = values.srptNo;
        }
    }
    if (Has(parts, PartVars)) {
        // Starting from an empty set keeps this object's variables out of the result. Module and
        // report number are set before Load, which is given nothing but the database.
        out.vars = CFormulaVarSet();
        out.vars.nSoft = CBbDataType::kModuleId;
        out.vars.nNo = nNo;
        out.vars.Load(db);
    }
    return out;
}

// Returns a mask holding only bits that were also set in parts; 0 means that no part asked for
// differs.
CKvarData::StoredParts CKvarData::DifferentParts(const CKvarData& o, StoredParts parts) const
{
    StoredParts different = 0;
    const auto differs = [&](StoredPart part, bool same) {
        if (Has(parts, part) && !same)
            different |= PartBit(part);
    };
    differs(PartInfo, sNa == o.sNa && sCopyRight == o.sCopyRight && sWritePsd == o.sWritePsd && sReadPsd == o.sReadPsd
                          && nRowNum == o.nRowNum && nColNum == o.nColNum);
    differs(PartPageSetup, IsSamePageSetup(o));
    differs(PartPageBreaks, IsSamePageBreaks(o));
    differs(PartSizes, IsSameSizes(o));
    differs(PartFormats, IsSameFormats(o));
    differs(PartTexts, KvarSupport::SameStoredTexts(arText, o.arText));
    differs(PartVars, IsSameVars(o));
    if (Has(parts, PartSubTable)) {
        // Only the child values are compared, so a changed mother text shows up under PartTexts
        // and not here. Unequal cell counts make same false at once, which also keeps the loop
        // from reading past the end of the other list.
        bool same = sTitle == o.sTitle && srptNo == o.srptNo && arText.size() == o.arText.size();
        for (qsizetype i = 0; same && i < arText.size(); ++i)
            same = ReportCellText::PartView(arText.at(i), ReportCellText::ChildValue)
                   == ReportCellText::PartView(o.arText.at(i), ReportCellText::ChildValue);
        differs(PartSubTable, same);
    }
    return different;
}

// Each part is copied by itself. Taking PartInfo changes the counts but resizes no list, so the
// sizes, formats and texts of another grid have to be taken along with it.
void CKvarData::TakeParts(const CKvarData& o, StoredParts parts)
{
    if (Has(parts, PartInfo)) {
        sNa = o.sNa;
        sCopyRight = o.sCopyRight;
        sWritePsd = o.sWritePsd;
        sReadPsd = o.sReadPsd;
        nRowNum = o.nRowNum;
        nColNum = o.nColNum;
    }
    if (Has(parts, PartPageSetup)) {
        rectBound = o.rectBound;
        rectStatic = o.rectStatic;
        sizePaper = o.sizePaper;
        bIsRowFirst = o.bIsRowFirst;
        nScrFact = o.nScrFact;
        nLpFact = o.nLpFact;
    }
    if (Has(parts, PartPageBreaks)) {
        arColBreak = o.arColBreak;
        arRowBreak = o.arRowBreak;
    }
    if (Has(parts, PartSizes)) {
        arRowHeight = o.arRowHeight;
        arColWidth = o.arColWidth;
    }
    if (Has(parts, PartFormats)) {
        arLineStyle = o.arLineStyle;
        arLineColor = o.arLineColor;
        arBkColor = o.arBkColor;
        arAlign = o.arAlign;
        arSpanStart = o.arSpanStart;
        arSpanEnd = o.arSpanEnd;
        arNumFormat = o.arNumFormat;
        sSumProgram = o.sSumProgram;
    }
    const bool texts = Has(parts, PartTexts), values = Has(parts, PartSubTable);
    // Cells can be taken whole when both halves are wanted. They also are when only the texts are
    // wanted but the cell counts differ, because cells of two different grids cannot be paired by
    // index.
    if ((texts && values) || (texts && arText.size() != o.arText.size())) {
        arText = o.arText;
    } else if (texts) {
        // The texts taken, each cell's value kept.
        for (qsizetype i = 0; i < arText.size(); ++i)
            arText[i] = HasChildValue(arText.at(i)) ? WithValueOf(o.arText.at(i), arText.at(i)) : o.arText.at(i);
    } else if (values) {
        // With the parts a, b, c, 5 here and x, y, z, 7 in the other sheet, the cell becomes a, b,
        // c, 7. Cells the other sheet does not have keep their value.
        for (qsizetype i = 0; i < arText.size() && i < o.arText.size(); ++i)
            arText[i] = WithValueOf(arText.at(i), o.arText.at(i));
    }
    if (values) {
        sTitle = o.sTitle;
        srptNo = o.srptNo;
    }
    if (Has(parts, PartVars))
        vars = o.vars;
}
