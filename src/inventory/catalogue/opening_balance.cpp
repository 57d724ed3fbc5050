/*
 * Stores and reads the quantity and amount an item starts the year with in a warehouse. Both
 * readers and the writer go through the same P3 condition for rows without a bill number, so a row
 * stored by WriteOpeningBalance is the kind ReadOpening and SumOpeningBalances pick up. The
 * readers multiply by F and the writer stores F as 1, so stored values come back with their sign
 * unchanged.
 */
#include "inventory/catalogue/opening_balance.h"

#include "core/coded/code_condition.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/text/number_format.h"
#include "inventory/catalogue/ch_subt.h"
#include "inventory/catalogue/inventory_tables.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Compared with the sum of the absolute values, so a quantity of 5 and an amount of -5 do not
// cancel out. A quantity of 0.000004 with amount 0 stays below it and leaves no row.
constexpr double kZeroBalance = 0.00001;

// True when the folder of the year file holds the file of the year before.
bool HasPreviousYearFile(CDaoDatabase* db)
{
    // The year is taken from the file name: for 2024 with some suffix, 2023 with the same suffix
    // is looked for in the same folder. A base name that is not a whole number counts as having no
    // previous year.
    const QFileInfo file(db->GetName());
    bool ok = false;
    const int year = file.completeBaseName().toInt(&ok);
    if (!ok)
        return false;
    const QString previous = QString::number(year - 1) + QLatin1Char('.') + file.suffix();
    return QFileInfo(file.dir().filePath(previous)).isFile();
}

} // namespace

bool CStockValue::ReadOpening(const QString& warehouse, const QString& item, CDaoDatabase* db)
{
    m_dQuantity = 0;
    m_dAmount = 0;
    KV_Dbset rs(0, 2, 0, db);
    // An unnamed expression is addressed as Expr plus 1000 plus its position in the select list,
    // so reordering the select means renaming here too.
    rs.SetNames({}, {QStringLiteral("Expr1000"), QStringLiteral("Expr1001")}, {});
    rs.Open(QStringLiteral("Select F*NU, F*MY From P3 Where CNO = ? And KNO = ? And ")
                + InventoryTables::OpeningRowCondition(),
            {warehouse, item});
    if (rs.IsEOF())
        return false;
    m_dQuantity = rs.m_dValues[0];
    m_dAmount = rs.m_dValues[1];
    return true;
}

void SumOpeningBalances(const QString& warehouse, const QString& classCode, const CKvDataArray& nodes,
                        QList<CStockValue>* out, CDaoDatabase* db)
{
    *out = QList<CStockValue>(nodes.size());
    QVariantList params{warehouse};
    // Amount comes before quantity here, the reverse of ReadOpening, so m_dValues[0] is the amount
    // in the loop below.
    QString sql = QStringLiteral("Select rtrim(KNO), F*MY, F*NU From P3 Where CNO = ? And ")
                  + InventoryTables::OpeningRowCondition();
    // The subtree condition adds its own parameters behind the warehouse, matching the order of
    // the question marks in the text.
    if (!classCode.isEmpty())
        sql += QStringLiteral(" And ") + KvSubtreeCondition(QStringLiteral("KNO"), classCode, QStringLiteral("-"), &params);
    KV_Dbset rs(0, 2, 1, db);
    rs.SetNames({}, {QStringLiteral("Expr1001"), QStringLiteral("Expr1002")}, {QStringLiteral("Expr1000")});
    rs.Open(sql + QStringLiteral(" Order By KNO"), params);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const QString code = rs.m_sValues[0];
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            // The dash keeps siblings apart: node "01" takes "01" and "01-003" but not "011".
            // Because of the break, a row counts once even when nodes holds both a class and its
            // child.
            const QString node = nodes[i].Text(CChSubt::kCode);
            if (code != node && !code.startsWith(node + QLatin1Char('-')))
                continue;
            (*out)[i].m_dAmount += rs.m_dValues[0];
            if (nodes[i].Text(CChSubt::kIsGoods) != QLatin1String("0"))
                (*out)[i].m_dQuantity += rs.m_dValues[1];
            break;
        }
    }
}

void WriteOpeningBalance(const COpeningBalance& b, CDaoDatabase* db)
{
    const QString summary = HasPreviousYearFile(db) ? QStringLiteral("上 年 结 转") : QStringLiteral("期 初 余 额");
    CDaoTransaction tr(db);
    // Deleting first keeps the row single. The opening-row condition spares the bill lines of the
    // same item and warehouse.
    db->Execute(QStringLiteral("Delete From P3 Where KNO = ? And CNO = ? And ") + InventoryTables::OpeningRowCondition(),
                {b.item, b.warehouse});
    if (AbsDouble(b.quantity) + AbsDouble(b.amount) > kZeroBalance) {
        // The empty GNO is what makes this an opening row.
        db->Execute(QStringLiteral("Insert Into P3 (YW, GNO, PTT, PT, TT, T, CER, FNO, OP0, OP1, OP2, OP3, Rn, CNO, "
                                   "KNO, MRY, NU, F, MY, MYM, MYPERCENT, MYS, TAX) "
                                   "Values ('', '', '01', ?, '01', ?, '', '', ?, ?, ?, ?, 0, ?, ?, ?, ?, 1, ?, 0, 0, 0, 0)"),
                    {b.date, b.secondDate, b.operatorNo, b.operatorNo, b.operatorNo, b.operatorNo, b.warehouse, b.item,
                     summary, RoundTo(b.quantity, 6), RoundTo(b.amount, 2)});
    }
    tr.Commit();
}
