/*
 * Converts one list's print settings between members and coded text rows of SysCsTab. Load reads
 * the rows under m_nPrintKey and hands each to Assign, which picks the member by code; Save goes
 * through the same codes the other way and leaves out non-text settings equal to a freshly
 * constructed record. The constructor's values thus supply what has no row, so Load belongs on a
 * fresh object with m_nPrintKey already set: an absent row cannot reset a changed member. A new
 * setting needs its code in both Assign and Save.
 */
#include "core/print/list_print_set.h"

#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_groups.h"
#include "core/path/common_tools.h"
#include "core/text/c_format.h"

#include <utility>
#include <vector>

namespace {

// The fourteen fields of a font as (code offset, text), bytes unsigned.
QString FontField(const LogFont& f, int j)
{
    switch (j) {
    case 0: return QString::number(f.lfHeight);
    case 1: return QString::number(f.lfWidth);
    case 2: return QString::number(f.lfEscapement);
    case 3: return QString::number(f.lfOrientation);
    case 4: return QString::number(f.lfWeight);
    case 5: return QString::number(f.lfItalic);
    case 6: return QString::number(f.lfUnderline);
    case 7: return QString::number(f.lfStrikeOut);
    case 8: return QString::number(f.lfCharSet);
    case 9: return QString::number(f.lfOutPrecision);
    case 10: return QString::number(f.lfClipPrecision);
    case 11: return QString::number(f.lfQuality);
    case 12: return QString::number(f.lfPitchAndFamily);
    default: return f.lfFaceName;
    }
}

// Inverse of FontField, so the field numbers of the two must agree. The fields from lfItalic to
// lfPitchAndFamily keep only the low eight bits: a stored 300 would arrive as 44.
void SetFontField(LogFont& f, int j, const QString& value)
{
    const int n = ScanInt(value);
    const quint8 b = quint8(n);
    switch (j) {
    case 0: f.lfHeight = n; break;
    case 1: f.lfWidth = n; break;
    case 2: f.lfEscapement = n; break;
    case 3: f.lfOrientation = n; break;
    case 4: f.lfWeight = n; break;
    case 5: f.lfItalic = b; break;
    case 6: f.lfUnderline = b; break;
    case 7: f.lfStrikeOut = b; break;
    case 8: f.lfCharSet = b; break;
    case 9: f.lfOutPrecision = b; break;
    case 10: f.lfClipPrecision = b; break;
    case 11: f.lfQuality = b; break;
    case 12: f.lfPitchAndFamily = b; break;
    case 13: f.lfFaceName = value; break;
    default: break;
    }
}

} // namespace

CListPrintSet::CListPrintSet()
{
    m_sText[PageFoot] = QStringLiteral("   第 %0/%1 页");
    // Must run before the lines below, which override single fields; the body font keeps the
    // default unchanged.
    for (LogFont& f : m_font)
        CCommonTools::GetDefaultFont(&f);
    m_font[Title].lfHeight = 22;
    m_font[Title].lfFaceName = QStringLiteral("黑体");
    m_font[PageHead].lfFaceName = QStringLiteral("楷体_GB2312");
    m_font[PageFoot].lfFaceName = QStringLiteral("楷体_GB2312");
}

// In a font code the hundreds pick the font and the remainder the field: 213 gives m_font[1], the
// page head, and field 13, the face. A code such as 114 fails the remainder test and is dropped.
void CListPrintSet::Assign(int code, const QString& value)
{
    const int n = ScanInt(value);
    if (code >= 0 && code <= 3)
        m_nRowHeight[code] = n;
    else if (code >= 10 && code <= 12)
        m_sText[code - 10] = value;
    else if (code >= 20 && code <= 23)
        m_nMargin[code - 20] = n;
    else if (code == 30)
        m_nPaperWidth = n;
    else if (code == 31)
        m_nPaperLength = n;
    else if (code >= 40 && code <= 43)
        m_colour[code - 40] = ColorRef(n);
    else if (code == 50)
        m_bLandscape = n;
    else if (code >= 100 && code <= 413 && code % 100 <= 13)
        SetFontField(m_font[code / 100 - 1], code % 100, value);
}

void CListPrintSet::Load(CDaoDatabase* db)
{
    KV_Dbset rs(1, 0, 1, db);
    rs.SetNames({QStringLiteral("Expr1000")}, {}, {QStringLiteral("Expr1001")});
    // Save writes the code as text into CSNA, hence Val. The rtrim costs a text its trailing
    // blanks, while leading ones, as in the default page foot, stay.
    rs.Open(QStringLiteral("SELECT Val(CSNA), rtrim(CSVAL) FROM SysCsTab WHERE CS = ? AND CSN = ?"),
            {qint64(SysCsGroup::ListPrintSettings), qint64(m_nPrintKey)});
    for (; !rs.IsEOF(); rs.MoveNext())
        Assign(rs.m_lValues[0], rs.m_sValues[0]);
}

void CListPrintSet::Save(CDaoDatabase* db) const
{
    // A default changed in the constructor also changes stored sets that had kept the old one,
    // since they hold no row for it.
    const CListPrintSet fresh;
    std::vector<std::pair<int, QString>> rows;
    auto number = [&](int code, int value, int defaultValue) {
        if (value != defaultValue)
            rows.emplace_back(code, QString::number(value));
    };
    for (int i = 0; i < 4; ++i)
        number(i, m_nRowHeight[i], fresh.m_nRowHeight[i]);
    for (int i = 0; i < 3; ++i)
        rows.emplace_back(10 + i, m_sText[i]);
    for (int i = 0; i < 4; ++i)
        number(20 + i, m_nMargin[i], fresh.m_nMargin[i]);
    number(30, m_nPaperWidth, fresh.m_nPaperWidth);
    number(31, m_nPaperLength, fresh.m_nPaperLength);
    for (int i = 0; i < 4; ++i)
        number(40 + i, int(m_colour[i]), int(fresh.m_colour[i]));
    number(50, m_bLandscape, fresh.m_bLandscape);
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j <= 13; ++j) {
            const QString v = FontField(m_font[k], j);
            if (v != FontField(fresh.m_font[k], j))
                rows.emplace_back(100 * (k + 1) + j, v);
        }

    // The delete also clears rows of settings now back at their default; a row left behind would
    // bring the old value back on the next Load.
    CDaoTransaction tr(db);
    db->Execute(QStringLiteral("DELETE FROM SysCsTab WHERE CS = ? AND CSN = ?"),
                {qint64(SysCsGroup::ListPrintSettings), qint64(m_nPrintKey)});
    for (const auto& [code, value] : rows)
        db->Execute(QStringLiteral("INSERT INTO SysCsTab (CS, CSN, CSNA, CSVAL) VALUES (?, ?, ?, ?)"),
                    {qint64(SysCsGroup::ListPrintSettings), qint64(m_nPrintKey), QString::number(code), value});
    tr.Commit();
}
