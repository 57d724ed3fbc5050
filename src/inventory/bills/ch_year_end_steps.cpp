/*
 * Carries the inventory data of one year's database, the source, into another, the target, as
 * separate steps that Install registers with ChCarryForward. Several steps first read their keys
 * into a list, then handle the entries one by one and report each through the progress callback,
 * which also carries the warnings. Stock balances and settlements delete the earlier carried rows
 * before inserting, while prices and limits leave items alone that already have a row. The balance
 * step checks warehouses and items in the target, so those must be there before it runs.
 */
#include "inventory/bills/ch_year_end_steps.h"

#include "accounts/settlement_line.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_groups.h"
#include "inventory/catalogue/ch_subt.h"

#include <cmath>

namespace ChYearEndSteps {

namespace {

void Report(const ChCarryForward::Progress& progress, const QString& text)
{
    // The callback may be unset; the steps then run without reporting.
    if (progress)
        progress(text);
}

// The start of business month 1 stored in a year file; empty when none.
QString FirstMonthStart(CDaoDatabase* db)
{
    return DaoSelectString(db, QStringLiteral("Select rtrim(CSVAL) From SysCsTab Where CS = ? And CSN = 1"),
                           {qint64(SysCsGroup::BusinessMonths)})
        .trimmed();
}

QString OpeningDate(CDaoDatabase* source, CDaoDatabase* target)
{
    // The target's own calendar comes first, then the source's. With neither, the date is January
    // 1 of the target's year, so 2025 gives 20250101.
    QString date = FirstMonthStart(target);
    if (date.isEmpty())
        date = FirstMonthStart(source);
    if (date.isEmpty()) {
        const long year = DaoSelectLong(target, QStringLiteral("Select PY From SYSTAB"));
        date = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) + QStringLiteral("0101");
    }
    return date;
}

// The value as "%lf" writes it, read back.
double Rounded(double value, const char* format)
{
    // The format sets the decimals: "%lf" keeps six and "%.2lf" two, so 12.3456 becomes 12.35 as
    // an amount.
    return QString::asprintf(format, value).toDouble();
}

} // namespace

bool CarryForwardCatalogue(CDaoDatabase* source, CDaoDatabase* target, const ChCarryForward::Progress& progress)
{
    auto show = [&progress](const QString& key) { Report(progress, QStringLiteral("结转存货目录：") + key.trimmed()); };
    // An empty target takes the whole table in one copy, and the result of that copy is the result
    // of the step. Otherwise the nodes are carried one at a time below.
    if (DaoSelectLong(target, QStringLiteral("Select Count(*) From CH")) == 0)
        return DaoCopyTableRows(source, target, QStringLiteral("CH"), show, {QStringLiteral("KNO")});

    QStringList codes;
    {
        KV_Dbset rs(0, 0, 1, source);
        rs.SetNames({}, {}, {QStringLiteral("KNO")});
        // Sorting by code puts a category before the entries below it, since 01 sorts before
        // 01-02.
        rs.Open(QStringLiteral("Select KNO From CH Order By KNO"));
        for (; !rs.IsEOF(); rs.MoveNext())
            codes << rs.m_sValues[0];
    }
    for (const QString& code : codes) {
        show(code);
        CChSubt node(code);
        // The node is read in full from the source by its code; a code that does not give exactly
        // one record is passed over.
        if (node.Select(source, kvWhereSelf, false) != 1)
            continue;
        node.Insert(target, false);
    }
    return true;
}

bool CarryForwardStockBalances(CDaoDatabase* source, CDaoDatabase* target,
                               const ChCarryForward::Progress& progress)
{
    const QString date = OpeningDate(source, target);
    KV_Dbset rs(0, 2, 2, source);
    rs.SetNames({}, {QStringLiteral("Expr1002"), QStringLiteral("Expr1003")},
                {QStringLiteral("Expr1000"), QStringLiteral("Expr1001")});
    // F weights each movement: a row of 10 with F 1 and a row of 4 with F -1 leave 6. Grouping by
    // trimmed codes joins rows that differ only in trailing spaces.
    rs.Open(QStringLiteral("Select rtrim(CNO), rtrim(KNO), Sum(F * NU), Sum(F * MY) From P3 "
                           "Group By rtrim(CNO), rtrim(KNO) Order By 1, 2"));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const QString warehouse = rs.m_sValues[0];
        const QString item = rs.m_sValues[1];
        const double quantity = Rounded(rs.m_dValues[0], "%lf");
        const double amount = Rounded(rs.m_dValues[1], "%.2lf");
        // Adding the absolute values keeps quantity and amount from cancelling each other; no
        // quantity with an amount of 3.20 left is still a balance to carry.
        const bool nonZero = std::fabs(quantity) + std::fabs(amount) > 0.000001;
        Report(progress, QStringLiteral("结转存货明细账：%1_%2").arg(warehouse, item));
        // The warehouse must exist exactly once in the target. A skipped balance is announced only
        // when it is not zero, and the target's rows for that pair stay as they are.
        if (DaoSelectLong(target, QStringLiteral("Select Count(*) From GDLIB Where rtrim(KNO) = ?"), {warehouse}) != 1) {
            if (nonZero)
                Report(progress, QStringLiteral("警告：仓库“%1”在本年度不存在，存货“%2”的余额未结转").arg(warehouse, item));
            continue;
        }
        // Counts the item together with everything below it. A plain item gives 1, a category with
        // two entries gives 3 and an unknown code 0. The added dash keeps item 01 from matching
        // 010.
        const long nodes = DaoSelectLong(
            target,
            QStringLiteral("Select Count(*) From CH Where rtrim(KNO) = ? Or substr(KNO, 1, length(?) + 1) = ? || '-'"),
            {item, item, item});
        if (nodes != 1) {
            if (nonZero)
                Report(progress, QStringLiteral("警告：存货“%1”在本年度不存在或已是类别，仓库“%2”中的余额未结转")
                                     .arg(item, warehouse));
            continue;
        }
        // Rows with an empty YW are the ones inserted below, so running the step again replaces
        // the opening balance instead of doubling it. The delete comes before the zero test so
        // that a balance that has since become zero also loses its old row.
        target->Execute(QStringLiteral("Delete From P3 Where (YW Is Null Or YW = '') And rtrim(CNO) = ? And "
                                       "rtrim(KNO) = ?"),
                        {warehouse, item});
        if (!nonZero)
            continue;
        // F is fixed at 1, so a negative balance keeps its sign in the quantity and amount
        // themselves.
        target->Execute(
            QStringLiteral("Insert Into P3 (YW, GNO, PTT, PT, TT, T, CER, FNO, OP0, OP1, OP2, OP3, Rn, CNO, KNO, MRY, "
                           "NU, F, MY, MYM, MYPERCENT, MYS, TAX) Values ('', '', '01', ?, '01', '', '', '', '', '', '', "
                           "'', 0, ?, ?, '上年结转', ?, 1, ?, 0, 0, 0, 0)"),
            {date, warehouse, item, quantity, amount});
    }
    return true;
}

bool CarryForwardSettlements(CDaoDatabase* source, CDaoDatabase* target, const ChCarryForward::Progress& progress)
{
    struct Bill
    {
        QString yw, py, gno;
    };
    // The bills are listed first and the recordset ends with its block, before the loop starts its
    // own queries on the source.
    QList<Bill> bills;
    {
        KV_Dbset rs(0, 0, 3, source);
        rs.SetNames({}, {}, {QStringLiteral("Expr1000"), QStringLiteral("Expr1001"), QStringLiteral("Expr1002")});
        rs.Open(QStringLiteral("Select Distinct rtrim(YW), rtrim(PY), rtrim(GNO) From MoneySheet Order By 1, 2, 3"));
        for (; !rs.IsEOF(); rs.MoveNext())
            bills << Bill{rs.m_sValues[0], rs.m_sValues[1], rs.m_sValues[2]};
    }
    for (const Bill& bill : bills) {
        Report(progress, QStringLiteral("结转往来账：%1_%2_%3").arg(bill.yw, bill.py, bill.gno));
        const int kind = bill.yw.toInt();
        CSettlementHeader header;
        CSettlementLine line;
        if (CSettlementLine::ReadOfGoodsBill(kind, bill.py, bill.gno, header, line, source) != 1)
            continue;
        // The old carried line goes before the remaining checks, so a bill that has been settled
        // since, or whose party is not in the target, ends up with no line there.
        CSettlementLine::DeleteOfGoodsBill(kind, bill.gno, bill.py.toInt(), target);
        if (DaoSelectLong(target, QStringLiteral("Select Count(*) From FRD Where rtrim(YW) = ? And rtrim(KNO) = ?"),
                          {header.m_sYw, header.m_sFNo})
            != 1)
            continue;
        double due = 0, settled = 0;
        CSettlementLine::GetPaidOfGoodsBill(kind, bill.py, bill.gno, QStringLiteral("99999999"), due, settled,
                                            QString(), source);
        if (std::fabs(due - settled) < 0.000001)
            continue;
        // Only the open remainder is carried: 1000 due with 400 settled gives 600, and a bill
        // settled beyond its due gives a negative amount. The other fields of the line stay as
        // read from the source.
        line.m_dMy = due - settled;
        CSettlementLine::Insert(header, line, target);
    }
    return true;
}

namespace {

// The in-use rows of a dated-settings table carried for the items without
// a row in the target.
bool CarryInUse(CDaoDatabase* source, CDaoDatabase* target, const QString& table, const QStringList& values,
                const QString& caption, const ChCarryForward::Progress& progress)
{
    struct Row
    {
        QString kno, t;
        QVariantList values;
    };
    QList<Row> rows;
    {
        KV_Dbset rs(0, int(values.size()), 2, source);
        rs.SetNames({}, values, {QStringLiteral("KNO"), QStringLiteral("T")});
        rs.Open(QStringLiteral("Select KNO, T, %1 From %2 Where BISUSING = '1' Order By KNO")
                    .arg(values.join(QStringLiteral(", ")), table));
        for (; !rs.IsEOF(); rs.MoveNext()) {
            Row row{rs.m_sValues[0], rs.m_sValues[1], {}};
            // The numbers keep the order of the column list, which the insert below depends on.
            for (double v : rs.m_dValues)
                row.values << Rounded(v, "%lf");
            rows << row;
        }
    }
    // One placeholder is made for each value column, so two columns give Values (?, ?, '1', ?, ?).
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    const QString insert = QStringLiteral("Insert Into %1 (KNO, T, BISUSING, %2) Values (?, ?, '1', %3)")
                               .arg(table, values.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    for (const Row& row : rows) {
        Report(progress, caption + row.kno);
        // The target is asked again for each row, including those inserted by this loop, so an
        // item with several rows in use gets only the first one read.
        if (DaoSelectLong(target, QStringLiteral("Select Count(*) From %1 Where rtrim(KNO) = ?").arg(table), {row.kno})
            > 0)
            continue;
        target->Execute(insert, QVariantList{row.kno, row.t} + row.values);
    }
    return true;
}

} // namespace

bool CarryForwardPrices(CDaoDatabase* source, CDaoDatabase* target, const ChCarryForward::Progress& progress)
{
    QStringList columns;
    // The price columns are NT0 to NT9.
    for (int i = 0; i < 10; ++i)
        columns << QStringLiteral("NT%1").arg(i);
    return CarryInUse(source, target, QStringLiteral("GDPRICE"), columns, QStringLiteral("结转价目："), progress);
}

bool CarryForwardStockLimits(CDaoDatabase* source, CDaoDatabase* target, const ChCarryForward::Progress& progress)
{
    return CarryInUse(source, target, QStringLiteral("GDNUM"), {QStringLiteral("NU0"), QStringLiteral("NU1")},
                      QStringLiteral("结转储量："), progress);
}

void Install()
{
    // The catalogue step fills the table CH that the stock balance step checks, so it has to run
    // before it.
    ChCarryForward::InstallStep(1, CarryForwardCatalogue);
    ChCarryForward::InstallStep(3, CarryForwardPrices);
    ChCarryForward::InstallStep(4, CarryForwardStockLimits);
    ChCarryForward::InstallStep(6, CarryForwardStockBalances);
    ChCarryForward::InstallStep(7, CarryForwardSettlements);
}

} // namespace ChYearEndSteps
