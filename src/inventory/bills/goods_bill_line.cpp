/*
 * Moves the lines of a goods bill between CGoodsBillLine objects and their P3 rows, which are
 * found by business type and serial number. LoadLines appends the rows in Rn order, while
 * InsertLines rounds each line through Stored and adds the header's columns. InsertLines numbers
 * from 1 and removes nothing, so replacing a bill's lines takes DeleteLines first. No transaction
 * is opened here: a caller that needs header and lines to change together has to hold one.
 */
#include "inventory/bills/goods_bill_line.h"

#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "inventory/bills/goods_bill_header.h"

#include <charconv>
#include <cmath>
#include <iterator>

namespace {
constexpr double kEqualMargin = 0.000001;

bool Near(double a, double b)
{
    // NaN compares unequal even to itself.
    return std::fabs(a - b) < kEqualMargin;
}

// The number as the fixed format with that many decimals ("%.2lf") writes
// it, read back.
double StoredNumber(double value, int decimals)
{
    // NaN and the infinities become 0, so they never reach the text conversion or a row.
    if (!std::isfinite(value))
        return 0.0;
    // A whole number (a signed zero too) is written and read back as it is.
    if (value == std::trunc(value) && std::fabs(value) <= 0x1p53)
        return value;
    // The longest double has 309 digits before the point; with sign, point and six decimals that
    // is 317 characters.
    char text[400];
    // Rounds the binary value, not the typed one: 2.675 is held slightly below itself and gives
    // 2.67 with two decimals.
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    double stored = 0.0;
    std::from_chars(text, written.ptr, stored, std::chars_format::fixed);
    return stored;
}
} // namespace

bool CGoodsBillLine::IsEqual(const CGoodsBillLine& o) const
{
    // The party code counts here although InsertLines writes the header's, so a line whose own
    // code differs from the header's no longer equals itself once reloaded.
    return m_sCNo == o.m_sCNo && m_sKNo == o.m_sKNo && m_sFNo == o.m_sFNo && m_sMry == o.m_sMry && m_nF == o.m_nF
           && Near(m_dNu, o.m_dNu) && Near(m_dMy, o.m_dMy) && Near(m_dMym, o.m_dMym)
           && Near(m_dMyPercent, o.m_dMyPercent) && Near(m_dMys, o.m_dMys) && Near(m_dTax, o.m_dTax);
}

void CGoodsBillLine::Clear()
{
    *this = CGoodsBillLine();
}

CGoodsBillLine CGoodsBillLine::Stored() const
{
    CGoodsBillLine s = *this;
    s.m_dNu = StoredNumber(m_dNu, 6);
    s.m_dMy = StoredNumber(m_dMy, 2);
    s.m_dMym = StoredNumber(m_dMym, 2);
    s.m_dMyPercent = StoredNumber(m_dMyPercent, 6);
    s.m_dMys = StoredNumber(m_dMys, 2);
    s.m_dTax = StoredNumber(m_dTax, 2);
    return s;
}

int CGoodsBillLine::LoadLines(int type, const QString& number, CGoodsBillLineArray& lines, CDaoDatabase* db)
{
    // One integer, six doubles and four texts per row; the assignments below pick them by their
    // position in these name lists, so both must change together.
    KV_Dbset rs(1, 6, 4, db);
    rs.SetNames({QStringLiteral("F")},
                {QStringLiteral("NU"), QStringLiteral("MY"), QStringLiteral("MYM"), QStringLiteral("MYPERCENT"),
                 QStringLiteral("MYS"), QStringLiteral("TAX")},
                {QStringLiteral("CNO"), QStringLiteral("KNO"), QStringLiteral("MRY"), QStringLiteral("FNO")});
    rs.Open(QStringLiteral("Select F, NU, MY, MYM, MYPERCENT, MYS, TAX, trim(CNO) As CNO, trim(KNO) As KNO, "
                           "trim(MRY) As MRY, trim(FNO) As FNO From P3 Where YW = ? And GNO = ? Order By Rn"),
            {QString::number(type), number});
    // Counted separately because the array may already hold lines: 2 present and 3 read returns 3.
    int appended = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CGoodsBillLine line;
        line.m_nF = rs.m_lValues[0];
        line.m_dNu = rs.m_dValues[0];
        line.m_dMy = rs.m_dValues[1];
        line.m_dMym = rs.m_dValues[2];
        line.m_dMyPercent = rs.m_dValues[3];
        line.m_dMys = rs.m_dValues[4];
        line.m_dTax = rs.m_dValues[5];
        line.m_sCNo = rs.m_sValues[0];
        line.m_sKNo = rs.m_sValues[1];
        line.m_sMry = rs.m_sValues[2];
        line.m_sFNo = rs.m_sValues[3];
        lines.append(line);
        ++appended;
    }
    return appended;
}

void CGoodsBillLine::InsertLines(const CGoodsBillHeader& h, const CGoodsBillLineArray& lines, CDaoDatabase* db)
{
    if (lines.isEmpty())
        return;
    // One statement for every line of the bill.
    CDaoStatement insert(db,
                         QStringLiteral("Insert Into P3 (YW, GNO, PTT, PT, TT, T, CER, FNO, OP0, OP1, OP2, OP3, Rn, "
                                        "CNO, KNO, MRY, F, NU, MY, MYM, MYPERCENT, MYS, TAX) "
                                        "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The header's columns stay bound from one line to the next.
    const QString head[] = {h.m_sYw, h.m_sGNo, h.m_sPtt, h.m_sPt,  h.m_sTt,  h.m_sT,
                            h.m_sCer, h.m_sFNo, h.m_sOp0, h.m_sOp1, h.m_sOp2, h.m_sOp3};
    int position = 0;
    for (const QString& value : head)
        insert.BindValue(++position, value);
    for (int i = 0; i < lines.size(); ++i) {
        const CGoodsBillLine line = lines[i].Stored();
        const QVariant values[] = {i + 1,      line.m_sCNo, line.m_sKNo,        line.m_sMry, line.m_nF,   line.m_dNu,
                                   line.m_dMy, line.m_dMym, line.m_dMyPercent, line.m_dMys, line.m_dTax};
        // Back to the end of the 12 header values, so each line's 11 values overwrite parameters
        // 13 to 23, in the column order of the statement.
        position = int(std::size(head));
        for (const QVariant& value : values)
            insert.BindValue(++position, value);
        insert.Step();
        insert.Reset();
    }
}

void CGoodsBillLine::DeleteLines(int type, const QString& number, CDaoDatabase* db)
{
    db->Execute(QStringLiteral("Delete From P3 Where YW = ? And GNO = ?"), {QString::number(type), number});
}
