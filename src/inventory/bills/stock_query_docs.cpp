/*
 * Fills two query forms: one shows each item's stock beside its limits, the other lists either
 * stock-limit or sales-price settings, as m_nKind decides. In both, OnInitDocument takes the code
 * from a single query string, QueryCondition lets the user change it, and LoadRows writes each
 * record found into a blank row through SetCell and SetName. The captions read in OnInitDocument
 * set the note or price columns and how many of them are filled, so they must be there before
 * columns and rows are built.
 */
#include "inventory/bills/stock_query_docs.h"

#include "core/app/message_sink.h"
#include "core/coded/code_condition.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_tab.h"
#include "core/text/number_format.h"
#include "forms/form_column.h"
#include "forms/form_head_note.h"
#include "forms/kv_doc_template.h"
#include "inventory/bills/inventory_ui_services.h"
#include "inventory/catalogue/ch_subt.h"
#include "inventory/catalogue/code_query.h"
#include "inventory/catalogue/price_limit.h"
#include "inventory/catalogue/stock_status.h"

namespace {

constexpr int kItemNoteGroup = 11;
constexpr int kPriceKindGroup = 12;

QString Figure(double value)
{
    // Two decimals without grouping commas: 1234.5 becomes "1234.50".
    return FormatNumber(value, 0, 2, 2).remove(u',');
}

void AddColumn(CFormTemplate& t, int type, int fact, int less, int more, const QString& spec)
{
    CFormColumn c;
    c.Set(type, fact, less, more, spec);
    t.m_aColumns.append(c);
}

void SetCell(const CKvDoc& doc, QStringList& row, int id, const QString& text)
{
    // A hidden column gives a negative position and its text is dropped, so callers can set every
    // cell without asking what is shown.
    const int p = doc.GetShownColumnIndex(id);
    if (p >= 0 && p < row.size())
        row[p] = text;
}

// The name into its column, or into the row's extra cell when the column is
// hidden.
void SetName(const CKvDoc& doc, QStringList& row, int id, const QString& name)
{
    // The extra cell comes right after the shown ones: with 6 shown columns it is row[6], and the
    // row must have at least 7 cells. Both documents ask for that cell with SetExtraCells(1) in
    // OnInitDocument.
    if (doc.GetShownColumnIndex(id) >= 0)
        SetCell(doc, row, id, name);
    else if (doc.Columns().ExtraCells() > 0 && row.size() > doc.Columns().ShownCount())
        row[doc.Columns().ShownCount()] = name;
}

} // namespace

void AddStockQueryNotes(CFormTemplate& t)
{
    struct Def { int tail; int position; const char* note; const char* words; };
    static const Def defs[] = {
        {0, 2045, "当前时间", "#yy年 #mm月 #dd日"}, {0, 88, "页码", "第 #pp 页"}, {0, 89, "套打页码", "#pp"},
        {1, 70, "操作员(制表)", "制表："},          {0, 0, "主体名", "系统生成"},  {1, 0, "主管前导", "主管："},
        {1, 7, "主管名", "系统生成"},
    };
    for (const Def& d : defs) {
        CFormHeadNote n;
        n.Set(d.tail, 0, d.position, 1, 0, QString::fromUtf8(d.note), QString::fromUtf8(d.words));
        t.m_aHeadNotes.append(n);
    }
}

// ---- Stock-level status ------------------------------------------------------

void CKvonGdNumWaringDoc::OnInitDocument()
{
    CSysCsTab(Database()).GetList(kItemNoteGroup, m_aNoteCaptions);
    MutableColumns().SetExtraCells(1);
    QStringList& s = QueryStrings();
    // Any number of strings but one is reset to a single empty code, in the stored list as well,
    // so s[0] exists.
    if (s.size() != 1)
        s = QStringList{QString()};
    m_sClassCode = s[0];
}

void CKvonGdNumWaringDoc::SetDefaultFormName(CFormTemplate& t)
{
    t.sFna = QStringLiteral("存货储量状况表");
    t.nOpen = 0;
    t.nTopNum = 1;
}

void CKvonGdNumWaringDoc::SetDefaultColumns(CFormTemplate& t)
{
    // The code is added without the 100 the other ids carry, so it starts hidden and the others
    // start shown.
    AddColumn(t, Code, 1206, 0, 0, QStringLiteral("存货代码/CLASSNOSTRING/LEFT"));
    AddColumn(t, Name + 100, 3050, 0, 0, QStringLiteral("存货名称/STRING/LEFT"));
    AddColumn(t, Low + 100, 814, 2, 2, QStringLiteral("最低储量/NUMBER/RIGHT"));
    AddColumn(t, High + 100, 814, 2, 2, QStringLiteral("最高储量/NUMBER/RIGHT"));
    AddColumn(t, Quantity + 100, 814, 2, 2, QStringLiteral("当前储量/NUMBER/RIGHT"));
    AddColumn(t, Status + 100, 814, 2, 2, QStringLiteral("状态/STRING/MID"));
    AddColumn(t, ReferenceCost + 100, 814, 2, 2, QStringLiteral("参考成本/NUMBER/RIGHT"));
    // The number of note columns is fixed, whatever the number of captions. With two captions the
    // third column is named "第3栏(未用)".
    for (int i = 0; i < kNoteColumns; ++i) {
        const QString caption = i < m_aNoteCaptions.size() ? m_aNoteCaptions[i]
                                                            : QStringLiteral("第%1栏(未用)").arg(i + 1);
        AddColumn(t, FirstNote + i + 100, 1818, 0, 0, caption + QStringLiteral("/STRING/LEFT"));
    }
    CKvDoc::SetDefaultColumns(t);
}

int CKvonGdNumWaringDoc::GetColumnShowMode(CFormTemplate& t, int column)
{
    // value() gives a default column for an index out of range, so such an index does not fail.
    return t.m_aColumns.value(column).Id() == Code ? 1 : 2;
}

void CKvonGdNumWaringDoc::SetDefaultHeadNotes(CFormTemplate& t)
{
    AddStockQueryNotes(t);
}

bool CKvonGdNumWaringDoc::QueryCondition(int)
{
    // The user is asked whatever the argument says. The question works on a copy, so a refusal
    // leaves the code and the query string unchanged.
    QString code = m_sClassCode;
    if (!InventoryUi().AskCode(Database(), CodeQuery::StockLimits, code))
        return false;
    m_sClassCode = code;
    QueryStrings() = QStringList{code};
    return true;
}

void CKvonGdNumWaringDoc::NewDocument()
{
    AddEmptyRow();
    ExchangeNoteFields(1);
}

void CKvonGdNumWaringDoc::LoadRows()
{
    MutableRows().clear();
    // The marks run parallel to the rows, so they have to be cleared together with them.
    m_sStatusMarks.clear();
    ExchangeNoteFields(1);
    QList<CStockStatus> all;
    CStockStatus::ReadAll(m_sClassCode, &all, Database());
    for (const CStockStatus& s : all) {
        QStringList row;
        QString mark;
        MakeBlankRow(row, mark);
        CChSubt item(s.m_sKNo);
        item.Select(Database(), kvWhereSelf, false);
        SetCell(*this, row, Code, s.m_sKNo);
        SetName(*this, row, Name, item.Text(CChSubt::kName));
        SetCell(*this, row, Low, Figure(s.m_dLow));
        SetCell(*this, row, High, Figure(s.m_dHigh));
        SetCell(*this, row, Quantity, Figure(s.m_dQuantity));
        SetCell(*this, row, Status, s.m_sStatus);
        SetCell(*this, row, ReferenceCost, Figure(item.Double(CChSubt::kReferenceCost)));
        // Both bounds are needed: captions beyond kNoteColumns have no column, and columns beyond
        // the captions get no text.
        for (int n = 0; n < m_aNoteCaptions.size() && n < kNoteColumns; ++n)
            SetCell(*this, row, FirstNote + n, item.Text(CChSubt::kFirstNote + n));
        // One character for each row, in row order: '1' for a low stock, '2' for a high one and
        // '0' for any other status. The nth mark belongs to the nth row, so nothing may skip the
        // append below.
        m_sStatusMarks += s.m_sStatus == QStringLiteral("偏低")   ? u'1'
                          : s.m_sStatus == QStringLiteral("偏高") ? u'2'
                                                                   : u'0';
        MutableRows().append(row, mark);
    }
}

// ---- Stock-limit and price query -------------------------------------------

long CKvonGdNumSerchDoc::CountSettings(int kind, const QString& code, CDaoDatabase* db)
{
    // Every kind other than Limits is counted as prices.
    const QString table = kind == Limits ? QStringLiteral("GdNum") : QStringLiteral("GdPrice");
    // An empty code counts the whole table, which answers whether anything is set at all.
    if (code.isEmpty())
        return DaoSelectLong(db, QStringLiteral("Select Count(*) From ") + table);
    // A code refused here counts as 0, so callers treat it like a code with nothing set.
    if (!KvIsSafeCode(code, QStringLiteral("-")))
        return 0;
    QVariantList params;
    const QString where = KvSubtreeCondition(QStringLiteral("KNO"), code, QStringLiteral("-"), &params);
    return DaoSelectLong(db, QStringLiteral("Select Count(*) From %1 Where %2").arg(table, where), params);
}

QString CKvonGdNumSerchDoc::NothingSetMessage(int kind)
{
    return kind == Limits ? QStringLiteral("本年度尚未设置储量控制！") : QStringLiteral("本年度尚未设置销售价格！");
}

QString CKvonGdNumSerchDoc::CheckQuery(int kind, const Query& q, CDaoDatabase* db)
{
    // Asking for all settings needs a single item, so this is refused before anything is counted
    // and the user gets the more exact message. An empty result at the end means the query is
    // accepted.
    if (q.allSettings && CPriceLimit::IsGoods(q.code, db) == 0)
        return kind == Limits ? QStringLiteral("不允许对一个存货类组进行所有高低储量控制的查询！")
                              : QStringLiteral("不允许对一个存货类组进行所有价格的查询！");
    if (CountSettings(kind, q.code, db) == 0)
        return kind == Limits ? QStringLiteral("该代码不是存货代码或尚未设置存货高低储量控制！")
                              : QStringLiteral("该代码不是存货代码或尚未设置存货销售价格！");
    return QString();
}

void CKvonGdNumSerchDoc::OnInitDocument()
{
    // Resets inUse and allSettings to their defaults too; only the code is taken from the query
    // string.
    m_Query = Query();
    QStringList& s = QueryStrings();
    if (s.size() != 1)
        s = QStringList{QString()};
    m_Query.code = s[0];
    // Any form other than Prices is treated as Limits. The form name, the columns and the reads
    // all depend on this choice, so it has to be made first.
    m_nKind = FormEntry().nForm == Prices ? Prices : Limits;
    CSysCsTab(Database()).GetList(kPriceKindGroup, m_aPriceCaptions);
    MutableColumns().SetExtraCells(1);
}

void CKvonGdNumSerchDoc::SetDefaultFormName(CFormTemplate& t)
{
    t.sFna = m_nKind == Limits ? QStringLiteral("存货储量表") : QStringLiteral("存货售价表");
    t.nOpen = 0;
    t.nTopNum = 1;
}

void CKvonGdNumSerchDoc::SetDefaultColumns(CFormTemplate& t)
{
    QStringList notes;
    CSysCsTab(Database()).GetList(kItemNoteGroup, notes);
    // The item's whole text goes into one column, so the heading joins the captions: notes "A" and
    // "B" give "存货名称 A B".
    QString name = QStringLiteral("存货名称");
    for (const QString& n : notes)
        name += QLatin1Char(' ') + n;
    AddColumn(t, Code, 1206, 0, 0, QStringLiteral("存货代码/CLASSNOSTRING/LEFT"));
    AddColumn(t, Name + 100, 3070, 0, 0, name + QStringLiteral("/STRING/LEFT"));
    AddColumn(t, Date + 100, 1008, 0, 0, QStringLiteral("设置时间/STRING/MID"));
    AddColumn(t, State + 100, 1010, 0, 0, QStringLiteral("属  性/STRING/MID"));
    if (m_nKind == Limits) {
        AddColumn(t, Low + 100, 1010, 2, 2, QStringLiteral("最低储量/NUMBER/RIGHT"));
        AddColumn(t, High + 100, 1010, 2, 2, QStringLiteral("最高储量/NUMBER/RIGHT"));
    } else {
        // Each price kind gets the id FirstPrice + i, and LoadRows uses the same sum to find the
        // column, so both must follow the caption order.
        for (int i = 0; i < m_aPriceCaptions.size(); ++i)
            AddColumn(t, FirstPrice + i + 100, 1010, 2, 2, m_aPriceCaptions[i] + QStringLiteral("/NUMBER/RIGHT"));
    }
    CKvDoc::SetDefaultColumns(t);
}

int CKvonGdNumSerchDoc::GetColumnShowMode(CFormTemplate& t, int column)
{
    return t.m_aColumns.value(column).Id() == Code ? 1 : 2;
}

void CKvonGdNumSerchDoc::SetDefaultHeadNotes(CFormTemplate& t)
{
    AddStockQueryNotes(t);
}

bool CKvonGdNumSerchDoc::RestoreQuery(QStringList strings)
{
    if (strings.size() != 1)
        return false;
    m_Query.code = strings[0].trimmed();
    // A restored query carries only a code, so the other two choices are fixed here: settings in
    // use, and not all of them.
    m_Query.inUse = 1;
    m_Query.allSettings = 0;
    // An empty code succeeds as long as the table holds any setting. m_Query keeps the new values
    // even when the result is false.
    return CountSettings(m_nKind, m_Query.code, Database()) > 0;
}

bool CKvonGdNumSerchDoc::QueryCondition(int open)
{
    if (!open)
        return true;
    // With nothing set under the current code, or nothing at all when it is empty, the user sees
    // the warning and is not asked.
    if (CountSettings(m_nKind, m_Query.code, Database()) == 0) {
        KvMessageBox(NothingSetMessage(m_nKind), MsgIcon::Warning);
        return false;
    }
    Query q = m_Query;
    if (!InventoryUi().AskStockQuery(*this, q))
        return false;
    m_Query = q;
    return true;
}

void CKvonGdNumSerchDoc::LoadRows()
{
    MutableRows().clear();
    // The code is stored when the rows are loaded, so neither RestoreQuery nor QueryCondition has
    // to do it. The other two choices are not stored, and OnInitDocument brings back their
    // defaults.
    QueryStrings() = QStringList{m_Query.code};
    ExchangeNoteFields(1);
    QList<CPriceLimit> settings;
    if (m_nKind == Limits)
        CPriceLimit::ReadLimits(m_Query.code, m_Query.inUse != 0, m_Query.allSettings != 0, &settings, Database());
    else
        CPriceLimit::ReadPrices(m_Query.code, m_Query.inUse != 0, m_Query.allSettings != 0, &settings, Database());
    for (const CPriceLimit& s : settings) {
        QStringList row;
        QString mark;
        MakeBlankRow(row, mark);
        SetCell(*this, row, Code, s.m_sKNo);
        SetName(*this, row, Name, s.m_sItemText);
        SetCell(*this, row, Date, s.m_sT);
        SetCell(*this, row, State, s.m_sState);
        if (m_nKind == Limits) {
            // For limits, value 0 is the low one and value 1 the high one. value() turns a missing
            // entry into 0 where an index would fail.
            SetCell(*this, row, Low, Figure(s.m_dValues.value(0)));
            SetCell(*this, row, High, Figure(s.m_dValues.value(1)));
        } else {
            // The value at i belongs to the price caption at i; values beyond the captions are not
            // shown.
            for (int i = 0; i < m_aPriceCaptions.size(); ++i)
                SetCell(*this, row, FirstPrice + i, Figure(s.m_dValues.value(i)));
        }
        MutableRows().append(row, mark);
    }
}
