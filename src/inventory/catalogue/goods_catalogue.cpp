/*
 * Does the work behind the catalogue dialog: it lists nodes, turns them into display texts, checks
 * codes and months, and deletes or pastes nodes. Single codes are looked up through ReadNode,
 * which tests their form before it queries. Delete and Paste leave the database work to CChSubt
 * and log only when that reports success.
 */
#include "inventory/catalogue/goods_catalogue.h"

#include "core/app/app_services.h"
#include "core/calendar/business_months.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"
#include "inventory/catalogue/accounting_method.h"
#include "inventory/catalogue/ch_data_type.h"
#include "inventory/catalogue/ch_subt.h"

namespace GoodsCatalogue {

namespace {
constexpr int kLogCatalogue = 1; // 701

QString Plain(double value, int minDecimals, int maxDecimals)
{
    return FormatPlainNumber(value, minDecimals, maxDecimals);
}

void Log(const QString& note)
{
    AppServices::WriteLog(CChDataType::kModuleId, kLogCatalogue, note);
}

// Gives true only if the code is well formed and its row was found. The node may already carry the
// new code when the result is false, so use its other values only after true.
bool ReadNode(const QString& code, CChSubt* node, CDaoDatabase* db)
{
    if (code.isEmpty() || !IsClassCodeText(code, 7))
        return false;
    node->SetCode(code);
    return node->Select(db, kvWhereSelf, false) > 0;
}
} // namespace

void ReadRows(const QString& level, const QString& nameFilter, CKvDataArray* out, CDaoDatabase* db)
{
    out->clear();
    if (nameFilter.isEmpty()) {
        CChSubt(level).SelectAll(db, out, kvWhereChildren);
        return;
    }
    // instr compares the bound text literally, so "%" and "_" in a filter are ordinary characters,
    // which they would not be with Like.
    CChSubt().SelectAll(db, out, kvWhereSelf, QStringLiteral("Where ISGOODS = '1' And instr(NA, ?) > 0"),
                        QStringLiteral("Order By KNO"), {nameFilter});
}

QStringList ItemNoteCaptions(CDaoDatabase* db)
{
    QStringList captions;
    CSysCsTab(db).GetList(SysCsGroup::ItemCaptions, captions);
    // CH has ten note columns, so captions beyond the tenth would have no value to show.
    return captions.mid(0, qBound(0, int(captions.size()), CChSubt::kNotes));
}

QStringList RowTexts(const CKvData& node, int noteCount)
{
    // Rows from a CKvDataArray are plain CKvData copies, so IsGoods() is not available and the
    // column is compared directly.
    const bool item = node.Text(CChSubt::kIsGoods) == QLatin1String("1");
    QStringList texts{node.Text(CChSubt::kCode), node.Text(CChSubt::kName),
                      item ? QStringLiteral("存货") : QStringLiteral("类组"),
                      Plain(node.Double(CChSubt::kReferenceCost), 2, 2), Plain(node.Double(CChSubt::kTaxRate), 0, 4)};
    for (int i = 0; i < noteCount && i < CChSubt::kNotes; ++i)
        texts << node.Text(CChSubt::kFirstNote + i);
    return texts;
}

QString UnitPriceText(double quantity, double amount)
{
    // The product is positive only when both signs agree: -2 and -10 give 5.00, 2 and -10 give a
    // blank. The first test keeps the division away from zero.
    if (qAbs(quantity) > 0.00001 && quantity * amount > 0.00001)
        return Plain(amount / quantity, 2, 4);
    return {};
}

QStringList OpeningRowTexts(const CKvData& node, double quantity, double amount)
{
    return {node.Text(CChSubt::kCode), node.Text(CChSubt::kName), Plain(quantity, 0, 4),
            UnitPriceText(quantity, amount), Plain(amount, 2, 2)};
}

QString TotalText(double total)
{
    return QStringLiteral("合计: ") + FormatNumber(total, 17, 2, 2);
}

bool CanEnterClass(const QString& code, CDaoDatabase* db)
{
    // A child needs a separator and at least one more character within the 14 allowed: 12 + 2
    // fits, 13 + 2 does not.
    if (code.size() >= 13)
        return false;
    CChSubt node;
    return ReadNode(code, &node, db) && !node.IsGoods();
}

bool IsItem(const QString& code, CDaoDatabase* db)
{
    CChSubt node;
    return ReadNode(code, &node, db) && node.IsGoods();
}

bool Exists(const QString& code, CDaoDatabase* db)
{
    CChSubt node;
    return ReadNode(code, &node, db);
}

int CheckMonths(QString* first, QString* last)
{
    // A blank month becomes 0 and so fails the range test. The texts are rewritten only once both
    // months have passed: "3" and "11" become "03" and "11", while "5" and "3" return 2.
    const int from = first->trimmed().isEmpty() ? 0 : TextToInt(*first);
    const int to = last->trimmed().isEmpty() ? 0 : TextToInt(*last);
    if (from < 1 || from > 12)
        return 1;
    if (to < 1 || to > 12 || to < from)
        return 2;
    *first = QStringLiteral("%1").arg(from, 2, 10, QLatin1Char('0'));
    *last = QStringLiteral("%1").arg(to, 2, 10, QLatin1Char('0'));
    return 0;
}

QString BookStartDate(CDaoDatabase* db)
{
    CAccountingMethod method;
    method.Complete(db);
    if (method.BookPath().isEmpty())
        return {};
    // A book that is missing or unreadable counts as no book. Errors from the module's own
    // database, in Complete above, still reach the caller.
    try {
        CDaoDatabase book;
        book.Open(method.BookPath(), DaoOpenMode::ReadOnly);
        return GetDateText(&book, 1, false);
    } catch (const CDaoException&) {
        return {};
    }
}

bool Delete(const QString& code, CDaoDatabase* db)
{
    CChSubt node(code);
    if (!node.Delete(db, true))
        return false;
    Log(QStringLiteral("删除：%1").arg(code));
    return true;
}

bool Paste(CDaoDatabase* source, const QString& code, QString* target, bool move, CDaoDatabase* db)
{
    CChSubt from;
    if (!ReadNode(code, &from, source))
        return false;
    CChSubt to;
    to.CopyValues(from);
    to.SetCode(*target);
    // A move is a change of code in db with the node just read as the old state; source serves
    // only that first read, so it must be the same file.
    if (move) {
        if (!to.Modify(db, from, true))
            return false;
        Log(QStringLiteral("移动：%1->%2").arg(code, *target));
        return true;
    }
    // The copy may end up under another code than the one asked for, so target is read back from
    // the node before the log line uses it.
    if (!to.Paste(db, source, from, true))
        return false;
    *target = to.Code();
    Log(QStringLiteral("复制：%1 %2->%3 %4")
            .arg(source->GetName(), code, db->GetName(), *target));
    return true;
}

} // namespace GoodsCatalogue
