// The classified balance table's sums against the grouped statement they
// replaced: on a generated book, for items and for segments, with and
// without filters, every group in the same order with every figure shown
// the same; and the sums the same to the last bit whatever order the lines
// are read in.
#include "costing_fixture.h"

#include "core/db/kv_dbset.h"
#include "inventory/bills/balance_queries.h"
#include "inventory/bills/classified_sums.h"
#include "core/text/number_format.h"

#include <cstring>

namespace {

class ClassifiedSumsTest : public CostingTest
{
protected:
    // The former statement's groups as "code: sums", the sums as the rows
    // show them.
    QStringList Former(const BalanceQuery& q, bool goodsMode)
    {
        const QString& c = q.item;
        // SQL's substr counts from 1, so the part after a chosen class and its hyphen starts at
        // its length plus 2: for item "2" that is 3, which leaves "4" of "2-4". Without an item
        // the whole code is cut into segments from position 1.
        const int p = c.isEmpty() ? 1 : int(c.size()) + 2;
        const QString tail = QStringLiteral("substr(KNO, %1)").arg(p);
        // The hyphen appended inside instr gives a code without one an end to find: "12" is
        // searched as "12-", the hyphen is at 3, and the first two characters remain. For item
        // "3-4" nothing is left from position 5, so its own lines fall into a group with an empty
        // code.
        const QString group = goodsMode ? QStringLiteral("rtrim(KNO)")
                                        : QStringLiteral("rtrim(substr(%1, 1, instr(%1 || '-', '-') - 1))").arg(tail);
        QVariantList filterParams;
        const QString filter = BalanceQueries::BuildLineFilter(q, &filterParams);
        const QString before = QStringLiteral("(PT < ? Or ifnull(YW, '') = '')");
        const QString in = QStringLiteral("(PT >= ? And ifnull(YW, '') <> '')");
        // Segments are sorted by number first, so 2 comes before 12. A segment such as A casts to
        // 0 and sorts ahead of 1, and the text itself settles ties. All pieces go into one arg
        // call, so a percent sign within an inserted piece is not replaced again.
        const QString sql =
            QStringLiteral(
                "Select %1 As G, "
                "Sum(CASE WHEN %2 THEN F * NU ELSE 0 END), Sum(CASE WHEN %2 THEN F * MY ELSE 0 END), "
                "Sum(CASE WHEN %3 And F = 1 THEN NU ELSE 0 END), Sum(CASE WHEN %3 And F = 1 THEN MY ELSE 0 END), "
                "Sum(CASE WHEN %3 And F = -1 THEN NU ELSE 0 END), Sum(CASE WHEN %3 And F = -1 THEN MY ELSE 0 END), "
                "Sum(CASE WHEN PT >= ? And YW = '1' THEN NU ELSE 0 END), "
                "Sum(CASE WHEN PT >= ? And YW = '1' THEN MYS ELSE 0 END) "
                "From P3 Where %4 Group By G Order By %5")
                .arg(group, before, in,
                     filter.isEmpty() ? QStringLiteral("PT <= ?") : QStringLiteral("PT <= ? And ") + filter,
                     goodsMode ? QStringLiteral("G") : QStringLiteral("CAST(G As INTEGER), G"));
        // The values follow the question marks in the text: two in the sums before the start, four
        // in the sums within the period, two in the sales sums, then the end date and the filter's
        // own. Changing a sum in the statement changes how many start dates are needed here.
        QVariantList bound{q.start, q.start, q.start, q.start, q.start, q.start, q.start, q.start, q.end};
        bound += filterParams;
        KV_Dbset rs(0, 8, 1, db);
        rs.SetNames({},
                    {"Expr1001", "Expr1002", "Expr1003", "Expr1004", "Expr1005", "Expr1006", "Expr1007", "Expr1008"},
                    {"G"});
        rs.Open(sql, bound);
        QStringList out;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            // The array holds exactly the eight sums the set was opened for; a ninth value would
            // be copied past its end.
            std::array<double, 8> sums;
            std::copy(rs.m_dValues.begin(), rs.m_dValues.end(), sums.begin());
            out << Shown(rs.m_sValues[0], sums);
        }
        return out;
    }
    // The groups with the lines read along the date index, straight through
    // the table, or backwards; bits: the sums' bits rather than as shown.
    enum class Read { ByDate, Plain, Backwards };
    QStringList Now(const BalanceQuery& q, bool goodsMode, Read read = Read::Plain, bool bits = false)
    {
        // The end date is put in ahead of the filter's values because "PT <= ?" is also the first
        // part of the condition.
        QVariantList params;
        if (read == Read::ByDate)
            params << q.end;
        const QString filter = BalanceQueries::BuildLineFilter(q, &params);
        QStringList where;
        if (read == Read::ByDate)
            where << QStringLiteral("PT <= ?");
        if (!filter.isEmpty())
            where << filter;
        QString condition = where.join(QStringLiteral(" And "));
        // The order clause is appended to the condition, so an empty condition becomes 1, true for
        // every line, to give it something to follow.
        if (read == Read::Backwards)
            condition =
                (condition.isEmpty() ? QStringLiteral("1") : condition) + QStringLiteral(" Order By rowid Desc");
        QStringList out;
        // The last argument is -1 for whole items, otherwise the number of characters to skip: 0
        // for the full code, or 2 for class "2" and its hyphen. Apart from ByDate the condition
        // has no date limit, so later and undated lines must be left out by the summing itself for
        // the figures to agree.
        for (const ClassifiedSums& g : SumClassified(db, condition, params, q.start, q.end,
                                                     goodsMode ? -1 : (q.item.isEmpty() ? 0 : int(q.item.size()) + 1)))
            out << (bits ? Bits(g.code, g.sums) : Shown(g.code, g.sums));
        return out;
    }
    // Comparing the figures as text lets two sums differ in their last bits, as floating sums
    // added in different orders may, provided they read the same.
    static QString Shown(const QString& code, const std::array<double, 8>& sums)
    {
        QStringList figures;
        for (double v : sums)
            figures << FormatNumber(v, 0, 0, 6);
        return code + QStringLiteral(": ") + figures.join(u' ');
    }
    // The raw bytes in hex reveal a difference that formatting would round away, even 0.0 against
    // -0.0.
    static QString Bits(const QString& code, const std::array<double, 8>& sums)
    {
        QByteArray bits(reinterpret_cast<const char*>(sums.data()), int(sizeof sums));
        return code + QStringLiteral(": ") + QString::fromLatin1(bits.toHex());
    }
};

} // namespace

TEST_F(ClassifiedSumsTest, GivesTheFormerFiguresInAnyReadOrder)
{
    GenerateBook();
    // Lines without a code, with a blank type, of a class of their own and
    // without a date.
    Exec(QStringLiteral("Insert Into P3 (YW, GNO, PTT, PT, CNO, KNO, F, NU, MY) Values "
                        "('0', '000900', '03', '20260310', '01', Null, 1, 2, 3), "
                        "('', '', '01', '20260101', '02', '12-1 ', 1, 4, 5.5), "
                        "('1', '000900', '05', '20260512', '03', '12-2', -1, 1, 7), "
                        "('0', '000901', '05', Null, '03', '12-2', 1, 100, 700)"));
    struct Case
    {
        const char* what;
        int type;
        const char* warehouse;
        const char* item;
        const char* start;
        const char* end;
    };
    // A later start moves earlier lines into the sums before the period. The line with the blank
    // type belongs there even when the period starts on its own date, 20260101.
    const Case cases[] = {
        {"the year", -1, "", "", "20260101", "20261231"},
        {"from April to September", -1, "", "", "20260401", "20260930"},
        {"one warehouse", -1, "02", "", "20260301", "20261231"},
        {"sales only", 1, "", "", "20260101", "20261231"},
        {"one class", -1, "", "2", "20260201", "20261130"},
        {"one item", -1, "", "3-4", "20260101", "20261231"},
    };
    for (const Case& k : cases) {
        for (bool goodsMode : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1, %2")
                             .arg(QString::fromUtf8(k.what), goodsMode ? "items" : "segments")
                             .toStdString());
            BalanceQuery q;
            q.type = k.type;
            q.warehouse = QString::fromLatin1(k.warehouse);
            q.item = QString::fromLatin1(k.item);
            q.start = QString::fromLatin1(k.start);
            q.end = QString::fromLatin1(k.end);
            const QStringList former = Former(q, goodsMode);
            // Two empty lists would compare equal, so each case must first prove that it has
            // groups.
            EXPECT_GT(former.size(), 0);
            EXPECT_EQ(Now(q, goodsMode), former);
            const QStringList bits = Now(q, goodsMode, Read::Plain, true);
            EXPECT_EQ(Now(q, goodsMode, Read::ByDate, true), bits);
            EXPECT_EQ(Now(q, goodsMode, Read::Backwards, true), bits);
        }
    }
}
