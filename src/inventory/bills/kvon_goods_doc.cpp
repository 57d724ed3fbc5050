/*
 * Shows one item's ledger as a form: four query values pick the item, the warehouse and the
 * months, ItemLedger::BuildLedgerRows works out the figures, and AppendLine turns each of them
 * into a row of cells. OnInitDocument fills m_Query from the stored query strings; RestoreQuery or
 * QueryCondition may replace it and write it back through StoreQuery before LoadRows reads.
 * LoadRows also leaves the item's catalogue row in m_item, where FormatNoteField finds the texts
 * for the head fields. ReadWithLayout has to run before the default head notes are made, since
 * these get one field for each caption it read.
 */
#include "inventory/bills/kvon_goods_doc.h"

#include "core/app/kv_app.h"
#include "core/coded/code_condition.h"
#include "core/db/dao_database.h"
#include "core/db/fetch_run_cache.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_tab.h"
#include "core/text/number_format.h"
#include "forms/form_column.h"
#include "forms/form_data_type.h"
#include "forms/form_head_note.h"
#include "forms/form_top_word.h"
#include "forms/kv_doc_template.h"
#include "inventory/bills/cost_sheet.h"
#include "inventory/bills/inventory_ui_services.h"
#include "inventory/bills/ledger_kinds.h"
#include "inventory/catalogue/ch_subt.h"

namespace {

constexpr int kQueryStrings = 4;
constexpr int kItemNoteGroup = 11;
constexpr int kInventoryModule = 7;

// Pads the month to two digits, so 3 gives "03". Month texts can then be compared as strings: "03"
// sorts before "12", while a bare "3" would sort after it.
QString MonthText(int month)
{
    return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

// What one build reads of the book, kept for the next build of the same
// ledger while the file is unchanged.
struct LedgerFigures
{
    CChSubt item;
    // A two-digit month text. Rows of a later business month show no unit prices.
    QString lastCosted;
    // Holds at least one row once read, since LoadRows puts a blank one into an empty ledger.
    QList<LedgerRow> lines;
};

// Unit price, or 0 where none makes sense. Quantity and amount must have the same sign: -2 and -10
// give 5, while 2 and -10 give 0.
double Price(double quantity, double amount)
{
    // The product alone is not enough: a quantity of 0.000001 with an amount of 1000 gives 0.001
    // and would pass, so the quantity is tested too before it divides.
    return quantity * amount > 0.00001 && AbsDouble(quantity) > 0.00001 ? amount / quantity : 0;
}

} // namespace

void CKvonGoodsDoc::StoreQuery()
{
    // The order must match the indexes OnInitDocument reads. RestoreQuery takes its strings in
    // another order, so they cannot be stored as they come.
    QueryStrings() = QStringList{m_Query.startMonth, m_Query.endMonth, m_Query.warehouse, m_Query.item};
}

bool CKvonGoodsDoc::IsItemCode(const QString& code, CDaoDatabase* db)
{
    if (code.isEmpty() || !db || !KvIsSafeCode(code, QStringLiteral("-")))
        return false;
    QVariantList params;
    const QString where = KvSubtreeCondition(QStringLiteral("KNO"), code, QStringLiteral("-"), &params);
    // The count takes in the code's whole subtree. An unknown code gives 0 and a group with two
    // items below it gives 3, so a result of 1 is required and not just a positive one.
    return DaoSelectLong(db, QStringLiteral("Select Count(*) From CH Where ") + where, params) == 1;
}

void CKvonGoodsDoc::OnInitDocument()
{
    m_sTitle.clear();
    QStringList& s = QueryStrings();
    // Any other number of strings is replaced by the whole year with no warehouse and no item. As
    // s refers to the stored list, this also resets what is stored and keeps the four indexes
    // below in range.
    if (s.size() != kQueryStrings)
        s = QStringList{QStringLiteral("01"), QStringLiteral("12"), QString(), QString()};
    m_Query.startMonth = s[0];
    m_Query.endMonth = s[1];
    m_Query.warehouse = s[2];
    m_Query.item = s[3];
    MutableColumns().SetExtraCells(1);
}

void CKvonGoodsDoc::SetDefaultFormName(CFormTemplate& t)
{
    t.sFna = QStringLiteral("存货明细账");
    // Two heading rows leave room for a group word above its parts. With fewer, SetDefaultTopWords
    // falls back to the base class.
    t.nTopNum = 2;
    t.nOpen = 0;
}

void CKvonGoodsDoc::SetDefaultColumns(CFormTemplate& t)
{
    struct Def { int id; bool shown; int fact; int less; int more; const char* spec; };
    static const Def defs[] = {
        {Year, false, 202, 0, 0, "开单年/STRING DIGIT/LEFT"},
        {Month, true, 202, 0, 0, "开单月/STRING DIGIT/LEFT"},
        {Day, true, 202, 0, 0, "开单日/STRING DIGIT/LEFT"},
        {MonthDay, false, 404, 0, 0, "开单月日/STRING DIGIT/LEFT"},
        {Date, false, 505, 0, 0, "开单年月日/STRING DIGIT/LEFT"},
        {BillNumber, true, 606, 0, 0, "单号/STRING DIGIT/LEFT"},
        {AccountingMonth, false, 202, 0, 0, "会计月/STRING DIGIT/LEFT"},
        {AccountingDay, false, 202, 0, 0, "会计日/STRING DIGIT/LEFT"},
        {AccountingMonthDay, false, 404, 0, 0, "会计月日/STRING DIGIT/LEFT"},
        {Voucher, false, 303, 0, 0, "凭证号/STRING DIGIT/LEFT"},
        {Warehouse, false, 202, 0, 0, "仓库/STRING DIGIT/LEFT"},
        {Party, false, 303, 0, 0, "客户/STRING DIGIT/LEFT"},
        {Abstract, true, 2010, 0, 0, "摘     要/STRING/LEFT"},
        {Biller, false, 303, 0, 0, "开单人/STRING DIGIT/LEFT"},
        {Keeper, false, 303, 0, 0, "仓管员/STRING DIGIT/LEFT"},
        {InQuantity, true, 808, 0, 4, "借方数量/NUMBER/RIGHT"},
        {InPrice, true, 909, 2, 4, "借方单价/NUMBER/RIGHT"},
        {InAmount, true, 1010, 2, 2, "借方金额/NUMBER/RIGHT"},
        {OutQuantity, true, 808, 0, 4, "贷方数量/NUMBER/RIGHT"},
        {OutPrice, true, 909, 2, 4, "贷方单价/NUMBER/RIGHT"},
        {OutAmount, true, 1010, 2, 2, "贷方金额/NUMBER/RIGHT"},
        {BalanceQuantity, true, 808, 0, 4, "数量余额/NUMBER/RIGHT"},
        {BalancePrice, true, 909, 2, 4, "平均单价/NUMBER/RIGHT"},
        {BalanceAmount, true, 1010, 2, 2, "金额余额/NUMBER/RIGHT"},
        {Income, false, 1010, 2, 2, "收  入/NUMBER/RIGHT"},
        {Tax, false, 1010, 2, 2, "税  金/NUMBER/RIGHT"},
    };
    for (const Def& d : defs) {
        CFormColumn c;
        // Adding 100 to the id makes the column start shown: InQuantity goes in as 120, while Year
        // stays 2 and starts hidden. Ids therefore have to stay below 100.
        c.Set(d.id + (d.shown ? 100 : 0), d.fact, d.less, d.more, QString::fromUtf8(d.spec));
        t.m_aColumns.append(c);
    }
    CKvDoc::SetDefaultColumns(t);
}

void CKvonGoodsDoc::SetDefaultHeadNotes(CFormTemplate& t)
{
    // The note name given here is the key by which FormatNoteField recognises a field, so a name
    // changed in one place must be changed in the other.
    auto add = [&t](int tail, int row, int position, const QString& note, const QString& words) {
        CFormHeadNote n;
        n.Set(tail, row, position, 1, 0, note, words);
        t.m_aHeadNotes.append(n);
    };
    const QString system = QStringLiteral("系统生成");
    add(0, 0, 0, QStringLiteral("存货前导"), system);
    add(0, 0, 40, QStringLiteral("时间"), system);
    add(0, 0, 80, QStringLiteral("参考成本"), system);
    // Captions go two to a row, starting below row 0: the first is at row 1, position 0, the
    // second at row 1, position 50, and the third at row 2, position 0.
    for (int k = 0; k < m_aNoteCaptions.size(); ++k)
        add(0, (k + 2) / 2, k % 2 ? 50 : 0, m_aNoteCaptions[k], system);
    add(1, 0, 0, QStringLiteral("主体名"), system);
    add(1, 0, 50, QStringLiteral("主管前导"), QStringLiteral("主管："));
    add(1, 0, 57, QStringLiteral("主管名"), system);
    add(1, 0, 93, QStringLiteral("页码"), QStringLiteral("第 #pp 页"));
    add(1, 0, 94, QStringLiteral("套打页码"), QStringLiteral("#pp"));
}

void CKvonGoodsDoc::ReadWithLayout()
{
    // Taken as read before while the file is unchanged.
    m_aNoteCaptions = *KeptFileData().FindOrRead<QStringList>(
        Database(), KeptKey({QStringLiteral("CKvonGoodsDoc"), QStringLiteral("captions")}), [&] {
            QStringList captions;
            CSysCsTab(Database()).GetList(kItemNoteGroup, captions);
            return captions;
        });
}

bool CKvonGoodsDoc::RestoreQuery(QStringList strings)
{
    if (strings.isEmpty() || strings.size() > kQueryStrings)
        return false;
    // The item comes first here, unlike in the stored strings. A single string gives that item
    // with no warehouse and the months 01 to 12.
    m_Query.item = strings.value(0).trimmed();
    m_Query.warehouse = strings.value(1).trimmed();
    m_Query.startMonth = strings.size() > 2 ? strings[2] : QStringLiteral("01");
    m_Query.endMonth = strings.size() > 3 ? strings[3] : QStringLiteral("12");
    // A code that is not an item's ends here, so the stored strings stay unchanged although
    // m_Query already holds the new values.
    if (!IsItemCode(m_Query.item, Database()))
        return false;
    StoreQuery();
    return true;
}

bool CKvonGoodsDoc::QueryCondition(int open)
{
    if (!open)
        return true;
    // The question works on a copy, so a refusal leaves both m_Query and the stored strings as
    // they were.
    Query q = m_Query;
    if (!InventoryUi().AskItemLedger(*this, q))
        return false;
    m_Query = q;
    StoreQuery();
    return true;
}

void CKvonGoodsDoc::LoadRows()
{
    // Rows are cleared before the database is checked, so without a database the document ends up
    // empty and does not keep the rows of an earlier query.
    MutableRows().clear();
    CDaoDatabase* db = Database();
    if (!db)
        return;
    const int year = Session().Year();
    // Months 01 to 03 of 2024 give "时间：2024 年01 月至 03 月". When both months are the same, only that
    // one is written.
    m_sTitle = QStringLiteral("时间：%1 年").arg(year, 4) + m_Query.startMonth;
    m_sTitle += m_Query.startMonth == m_Query.endMonth ? QStringLiteral(" 月")
                                                       : QStringLiteral(" 月至 ") + m_Query.endMonth + QStringLiteral(" 月");
    // One read transaction: the statements share their lock. The same
    // ledger of an unchanged book is answered as before.
    CDaoReadTransaction reading(db);
    // The key carries all four query values, because the figures depend on each of them. It serves
    // the kept figures and the kept rows alike, so a further query value would have to be added
    // here or results of another query could be taken for this one.
    const QString question = KeptKey({QStringLiteral("CKvonGoodsDoc"), m_Query.warehouse, m_Query.item,
                                      m_Query.startMonth, m_Query.endMonth});
    const std::shared_ptr<const LedgerFigures> figures = KeptFileData().FindOrRead<LedgerFigures>(db, question, [&] {
        LedgerFigures read;
        read.item = SelectItem(db);
        read.lastCosted = MonthText(GetLastCostedMonth(db));
        ItemLedger::BuildLedgerRows(m_Query.warehouse, m_Query.item, m_Query.startMonth, m_Query.endMonth,
                                    &read.lines, read.lastCosted, db);
        // The blank row becomes part of the kept figures, so a repeated query of an empty ledger
        // shows it as well.
        if (read.lines.isEmpty())
            read.lines.append(LedgerRow());
        return read;
    });
    // This stays outside the read above, which is skipped when kept figures are found; m_item has
    // to be set in both cases.
    TakeItem(figures->item);
    const QString& lastCosted = figures->lastCosted;
    const QList<LedgerRow>& lines = figures->lines;
    // Positions are looked up once per load and then indexed by column id for every row. The list
    // covers ids 0 to 99, and the highest in use is Tax, 31.
    QList<int> positions(100, -1);
    for (int id = 0; id < 100; ++id)
        positions[id] = GetShownColumnIndex(id);
    // The figures are written once, as their columns show them, where no
    // column formula reads them first.
    SetNumbersFormatted({positions[InQuantity], positions[InPrice], positions[InAmount], positions[OutQuantity],
                         positions[OutPrice], positions[OutAmount], positions[BalanceQuantity],
                         positions[BalancePrice], positions[BalanceAmount], positions[Income], positions[Tax]});
    // The rows of the same figures in the same layout are taken as built
    // before.
    BuildRowsKept(question, [&] {
        for (const LedgerRow& line : lines)
            AppendLine(line, lastCosted, positions);
    });
    reading.Commit();
}

void CKvonGoodsDoc::ReadItem(CDaoDatabase* db) const
{
    TakeItem(SelectItem(db));
}

CChSubt CKvonGoodsDoc::SelectItem(CDaoDatabase* db) const
{
    CChSubt item(m_Query.item);
    // When the select brings no row, the item is made anew from the code, so nothing of the
    // attempt stays in it. An empty code or a null database skips the select.
    if (db && !m_Query.item.isEmpty() && item.Select(db, kvWhereSelf, false) <= 0)
        item = CChSubt(m_Query.item);
    return item;
}

void CKvonGoodsDoc::TakeItem(const CChSubt& item) const
{
    m_item = item;
    // The code is kept beside the row so that FormatNoteField notices when the query has moved to
    // another item. The flag is needed as well, since an unread item and an empty code would
    // otherwise look the same.
    m_sItemRead = m_Query.item;
    m_bItemRead = true;
}

void CKvonGoodsDoc::AppendLine(const LedgerRow& l, const QString& lastCosted, const QList<int>& positions)
{
    QStringList row;
    QString mark;
    MakeBlankRow(row, mark);
    // Rows without a bill number count as totals, and their number cells are marked '1' below.
    const bool total = l.billNumber.isEmpty();
    auto text = [&](int id, const QString& value) {
        // A hidden column has position -1, so its value is dropped. The row's size is checked too,
        // before the cell is written.
        const int p = positions.value(id, -1);
        if (p >= 0 && p < row.size())
            row[p] = value;
    };
    auto number = [&](int id, double value) {
        const int p = positions.value(id, -1);
        if (p < 0 || p >= row.size())
            return;
        // Where SetNumbersFormatted did not take the column, a formula still has to read the cell,
        // so the number is written without grouping.
        if (NumbersFormatted(p)) {
            row[p] = NumberCellText(p, value);
        } else {
            // p counts only shown columns, while the decimals belong to the template's columns,
            // hidden ones included, so the position is converted first.
            const int t = Columns().TemplatePosition(p);
            row[p] = FormatUngroupedNumber(value, Columns().LessDecimals(t), Columns().MoreDecimals(t));
        }
        if (total && p < mark.size())
            mark[p] = u'1';
    };
    // Dates are cut as eight-character texts: "20240315" gives year "2024", month "03", day "15"
    // and month-day "0315".
    text(Year, l.billDate.left(4));
    text(Month, l.billDate.mid(4, 2));
    text(Day, l.billDate.mid(6));
    text(MonthDay, l.billDate.mid(4));
    text(Date, l.billDate);
    text(BillNumber, l.billNumber);
    text(AccountingMonth, l.accountingMonth);
    text(AccountingDay, l.accountingDate.mid(6));
    text(AccountingMonthDay, l.accountingDate.mid(4));
    text(Voucher, l.voucher);
    text(Warehouse, l.warehouse);
    text(Party, l.party);
    text(Abstract, l.abstract);
    text(Biller, l.operators[0]);
    text(Keeper, l.operators[1]);
    // Both are compared as month texts: with "03" costed last, a row of "04" is uncosted and shows
    // its amounts but a price of 0. A row with an empty business month never counts as uncosted.
    const bool uncosted = lastCosted < l.businessMonth;
    number(InQuantity, l.inQuantity);
    number(InPrice, uncosted ? 0 : Price(l.inQuantity, l.inAmount));
    number(InAmount, l.inAmount);
    number(OutQuantity, l.outQuantity);
    number(OutPrice, uncosted ? 0 : Price(l.outQuantity, l.outAmount));
    number(OutAmount, l.outAmount);
    number(BalanceQuantity, l.balanceQuantity);
    number(BalancePrice, uncosted ? 0 : Price(l.balanceQuantity, l.balanceAmount));
    number(BalanceAmount, l.balanceAmount);
    number(Income, l.income);
    number(Tax, l.tax);
    MutableRows().append(row, mark);
}

bool CKvonGoodsDoc::FormatNoteField(const QString& note, QString& words) const
{
    if (note == QStringLiteral("时间")) {
        words = m_sTitle;
        return true;
    }
    const bool lead = note == QStringLiteral("存货前导");
    const bool cost = note == QStringLiteral("参考成本");
    // The caption's index is also its offset from CChSubt::kFirstNote, so the third caption reads
    // field kFirstNote + 2. The captions must therefore keep the order of the item's note fields.
    const int caption = int(m_aNoteCaptions.indexOf(note));
    if (!lead && !cost && caption < 0)
        return false;
    // Normally LoadRows has already set the item. It is read here only when none was taken yet or
    // the query's item has changed since.
    if (!m_bItemRead || m_sItemRead != m_Query.item)
        ReadItem(Database());
    const CChSubt& item = m_item;
    if (lead)
        words = QStringLiteral("存货：(%1)%2").arg(m_Query.item, item.Text(CChSubt::kName));
    else if (cost)
        words = QStringLiteral("参考成本：") + FormatNumber(item.Double(CChSubt::kReferenceCost), 12, 2, 2);
    else
        words = note + QStringLiteral("：") + item.Text(CChSubt::kFirstNote + caption);
    return true;
}

void CKvonGoodsDoc::SetDefaultTopWords(CFormTemplate& t)
{
    const int rows = t.nTopNum;
    auto block = [&](std::initializer_list<int> ids, int& first, QList<int>& found) {
        return GetColumnGroup(t, first, found, ids);
    };
    int f = -1;
    QList<int> found;
    // The two-level heading is built only when there are two rows and GetColumnGroup accepts all
    // five groups; otherwise the base class words the heading.
    const bool fits = rows >= 2 && block({20, 21, 22}, f, found) && block({23, 24, 25}, f, found) &&
                      block({26, 27, 28}, f, found) && block({30, 31}, f, found) && block({15, 16}, f, found);
    if (!fits) {
        CKvDoc::SetDefaultTopWords(t);
        return;
    }
    t.m_aTopWords.clear();
    // Group words take the upper half and part words the rest: two rows split into 1 and 2, three
    // rows into 1 and 2 to 3.
    const int h = rows / 2;
    auto word = [&t](int col1, int row1, int col2, int row2, const QString& text) {
        CFormTopWord w;
        // Shown positions count from 0 and are passed one higher, while rows already count from 1.
        w.Set(col1 + 1, row1, col2 + 1, row2, text);
        t.m_aTopWords.append(w);
    };
    static const char* const single[] = {"年", "月", "日", "开单\\月日", "开单\\年月日", "单号", "会计月",
                                         "会计日", "会计月日", "会  计\\凭证号", "仓库", "客户", "摘       要"};
    // The words are indexed by id - Year, so the ids from Year (2) to Abstract (14) must stay
    // consecutive and in the order of the 13 words.
    for (int id = Year; id <= Abstract; ++id) {
        const int p = GetShownColumnIndex(id, &t);
        if (p >= 0)
            word(p, 1, p, rows, QString::fromUtf8(single[id - Year]));
    }
    struct Def { int first; int count; const char* group; const char* parts[3]; bool always; };
    static const Def defs[] = {
        {20, 3, "入     库", {"数  量", "单  价", "金  额"}, true},
        {23, 3, "出     库", {"数  量", "单  价", "金  额"}, false},
        {26, 3, "余     额", {"数  量", "单  价", "金  额"}, false},
        {30, 2, "销  售", {"收入", "税金", ""}, false},
        {15, 2, "操  作", {"开单", "仓管", ""}, false},
    };
    for (const Def& d : defs) {
        QList<int> shown;
        for (int i = 0; i < d.count; ++i)
            if (GetShownColumnIndex(d.first + i, &t) >= 0)
                shown << d.first + i;
        if (shown.isEmpty())
            continue;
        // A group with one shown column loses its group word, and its part word then fills all
        // rows. The incoming group is the exception and keeps its word over a single column.
        const bool grouped = shown.size() >= 2 || d.always;
        if (grouped) {
            word(GetShownColumnIndex(shown.first(), &t), 1, GetShownColumnIndex(shown.last(), &t), h,
                 QString::fromUtf8(d.group));
        }
        for (int id : shown) {
            const int p = GetShownColumnIndex(id, &t);
            const QString part = QString::fromUtf8(d.parts[id - d.first]);
            if (grouped)
                word(p, h + 1, p, rows, part);
            else
                word(p, 1, p, rows, part);
        }
    }
}

CKvDoc* OpenItemLedger(const QString& item, const QString& warehouse)
{
    CKvApp* app = KvApp();
    auto* module = app ? dynamic_cast<CFormDataType*>(app->FindDataType(kInventoryModule)) : nullptr;
    if (!module)
        return nullptr;
    // This is the order RestoreQuery expects. The months are left out, which makes it take the
    // whole year, and an empty warehouse is left out too.
    QStringList strings{item};
    if (!warehouse.isEmpty())
        strings << warehouse;
    return module->OpenFormWithParams(TEMPLATE_ITEM_LEDGER, 0, strings);
}
