/*
 * Builds and fills the two balance tables from one class, with IsClassified choosing the columns,
 * totals and loader. The conditions live twice, in m_Query for the code and in the query strings
 * for remembering, and both must change together. LoadRows prepares the captions, the shown
 * position of each column id and the list of numbers to format, and only then runs one of the two
 * loaders. The loaders write cells by column id through those positions, so a hidden column is
 * simply skipped. CheckReportDates stands apart and validates typed dates without touching the
 * document.
 */
#include "inventory/bills/ch_report_doc.h"

#include "accounts/frd.h"
#include "core/app/kv_app.h"
#include "core/calendar/business_months.h"
#include "core/param/sys_cs_tab.h"
#include "core/session/operator.h"
#include "core/text/date_text.h"
#include "core/text/number_format.h"
#include "forms/form_column.h"
#include "forms/form_head_note.h"
#include "forms/form_top_word.h"
#include "forms/kv_doc_template.h"
#include "inventory/bills/figure_text.h"
#include "inventory/bills/inventory_ui_services.h"
#include "inventory/bills/ledger_kinds.h"
#include "inventory/catalogue/ch_subt.h"
#include "inventory/catalogue/warehouse.h"

#include <algorithm>
#include <cmath>

namespace {

// A remembered list of another length is not repaired but replaced whole by the defaults in
// OnInitDocument.
constexpr int kQueryStrings = 8;
constexpr int kItemNoteGroup = 11;
constexpr double kZero = 0.000001;
// The decimals of the figures and of the catalogue's reference cost. A tax
// rate shows as many decimals as a figure: a rate below one percent (0.13)
// is no rate of 0.
constexpr int kFigureDecimals = 6;
constexpr int kCatalogueDecimals = 2;
constexpr int kTaxRateDecimals = kFigureDecimals;

// The figure columns: (id, spec, least decimals, most decimals), shown by
// default for the amounts of the opening, receipts, issues and closing.
struct Figure
{
    int type;
    const char* spec;
    int less;
    int more;
};
// The last two digits are the column id, so 112 stands for column 12. The ids run in threes from
// 10, quantity, price, amount, which makes id % 3 equal 1, 2 and 0; BuildLayout and
// SetDefaultTopWords both count on this order.
constexpr Figure kFigures[] = {
    {10, "期初数量/NUMBER/RIGHT", 0, 6},  {11, "期初单价/NUMBER/RIGHT", 2, 6},  {112, "期初金额/NUMBER/RIGHT", 2, 2},
    {13, "入库数量/NUMBER/RIGHT", 0, 6},  {14, "入库单价/NUMBER/RIGHT", 2, 6},  {115, "入库金额/NUMBER/RIGHT", 2, 2},
    {16, "出库数量/NUMBER/RIGHT", 0, 6},  {17, "出库单价/NUMBER/RIGHT", 2, 6},  {118, "出库成本/NUMBER/RIGHT", 2, 2},
    {19, "销售数量/NUMBER/RIGHT", 0, 6},  {20, "销售单价/NUMBER/RIGHT", 2, 6},  {21, "销售收入/NUMBER/RIGHT", 2, 2},
    {22, "期末数量/NUMBER/RIGHT", 0, 6},  {23, "期末单价/NUMBER/RIGHT", 2, 6},  {124, "期末金额/NUMBER/RIGHT", 2, 2},
};

} // namespace

bool CChReportDoc::IsClassified() const
{
    return TemplateId() == TEMPLATE_CLASSIFIED_TABLE;
}

QString CChReportDoc::TypeName(int type)
{
    // All, then types 0 to 5.
    static const char* const names[] = {"", "购进", "销售", "内部调拨", "内部领用", "移库", "损溢"};
    // The index is shifted by one, so -1 gives the empty first name and 0 gives the second; types
    // outside the range give an empty text.
    return type >= -1 && type <= 5 ? QString::fromUtf8(names[type + 1]) : QString();
}

QString CChReportDoc::DateText(const QString& date)
{
    // The date is cut by position and not checked: 20240105 becomes 2024年01月05日, while an empty
    // date leaves just 年月日.
    return QStringLiteral("%1年%2月%3日").arg(date.mid(0, 4), date.mid(4, 2), date.mid(6, 2));
}

void CChReportDoc::OnInitDocument()
{
    // One cell more than the shown columns is kept in each row. LoadClassifiedRows puts the item
    // name there when the name column is hidden, and HiddenName reads it back.
    MutableColumns().SetExtraCells(1);
    // The captions decide how many note columns exist, so they must be read before
    // SetDefaultColumns and SetDefaultTopWords use them.
    CSysCsTab(Database()).GetList(kItemNoteGroup, m_aNoteCaptions);
    // This is a reference to the remembered strings, so assigning the defaults below also replaces
    // what is remembered.
    QStringList& s = QueryStrings();
    if (s.size() != kQueryStrings) {
        s = QStringList{QStringLiteral("1"), QString(), QString(), QString(),
                        Database() ? GetDateText(Database(), 1, false) : QString(),
                        Database() ? GetDateText(Database(), 12, true) : QString(),
                        QStringLiteral("1"), QStringLiteral("0")};
    }
    // The positions must match the order in which QueryCondition writes the strings back;
    // RememberedDatePositions also names 4 and 5 as the dates.
    m_Query.type = s[0].toInt();
    m_Query.warehouse = s[1];
    m_Query.item = s[2];
    m_Query.party = s[3];
    m_Query.start = s[4];
    m_Query.end = s[5];
    m_Query.removeEmpty = s[6].toInt();
    m_Query.mode = s[7].toInt();
}

void CChReportDoc::BuildLayout()
{
    CKvDoc::BuildLayout();
    // The totals row of the classified table sums the amounts only.
    for (int k = 0; k < FormTemplate().m_aColumns.size(); ++k) {
        const int id = FormTemplate().m_aColumns[k].Id();
        // The chronological table loses its sums altogether. In the classified table a sum
        // survives only where id % 3 is 0, such as 12 or 24; adding up unit prices or quantities
        // of different goods would mean nothing.
        if (k < Columns().TemplateCount() && Columns().TotalKind(k) == CFormColumn::TotalSum
            && (!IsClassified() || id % 3 != 0))
            MutableColumns().SetTotalKind(k, CFormColumn::TotalNone);
        // The tax rate keeps its decimals whatever its column was given.
        if (IsClassified() && id == TaxRate && k < Columns().TemplateCount())
            MutableColumns().SetMoreDecimals(k, std::max(Columns().MoreDecimals(k), kTaxRateDecimals));
    }
}

void CChReportDoc::SetDefaultFormName(CFormTemplate& t)
{
    t.sFna = QStringLiteral("余额及发生额表");
    t.nOpen = 0;
    t.nTopNum = 2;
}

void CChReportDoc::SetDefaultColumns(CFormTemplate& t)
{
    auto add = [&t](int type, int fact, int less, int more, const QString& spec) {
        CFormColumn c;
        c.Set(type, fact, less, more, spec);
        t.m_aColumns.append(c);
    };
    if (IsClassified()) {
        add(Code, 1206, 0, 0, QStringLiteral("代码/CLASSNOSTRING/LEFT"));
        add(Name, 3030, 0, 0, QStringLiteral("名称/MDBSTRING/LEFT"));
        add(ReferenceCost, 1010, 0, 0, QStringLiteral("参考成本/NUMBER/RIGHT"));
        add(TaxRate, 390, 0, 0, QStringLiteral("税率/NUMBER/RIGHT"));
        // Note columns take the ids 50, 51 and so on, in caption order; the loader relies on the
        // same numbering.
        for (int i = 0; i < m_aNoteCaptions.size(); ++i)
            add(FirstNote + i, 1414, 0, 0, m_aNoteCaptions[i] + QStringLiteral("/MDBSTRING/LEFT"));
    } else {
        add(Code, 1206, 0, 0, QStringLiteral("时间/STRING/MID"));
    }
    // The chronological table starts at column 13, so the opening figures 10, 11 and 112 are left
    // out of it: 112 % 100 is 12.
    for (const Figure& f : kFigures)
        if (IsClassified() || f.type % 100 >= FirstDatedFigure)
            add(f.type, 1214, f.less, f.more, QString::fromUtf8(f.spec));
    CKvDoc::SetDefaultColumns(t);
}

int CChReportDoc::GetColumnShowMode(CFormTemplate& t, int column)
{
    return t.m_aColumns.value(column).Id() == Code ? 1 : 2;
}

void CChReportDoc::SetDefaultHeadNotes(CFormTemplate& t)
{
    // The note text is the key that FormatNoteField compares, so a field renamed here must be
    // renamed there too or it no longer gets its value.
    struct Def { int tail; int row; int position; const char* note; const char* words; };
    static const Def defs[] = {
        {0, 0, 0, "仓库前导", "仓库："},        {0, 0, 8, "仓库类别", "系统生成"},
        {0, 1, 0, "货物前导", "货物："},        {0, 1, 8, "货物类别", "系统生成"},
        {0, 0, 75, "客户前导", "客户："},       {0, 0, 83, "客户类别", "系统生成"},
        {0, 1, 75, "业务前导", "业务："},       {0, 1, 83, "业务类别", "系统生成"},
        {0, 1, 34, "起始时间", "系统生成"},     {0, 1, 49, "至", "至"},
        {0, 1, 52, "终止时间", "系统生成"},     {1, 0, 0, "主体名", "系统生成"},
        {1, 0, 30, "主管前导", "主管："},       {1, 0, 37, "主管名", "系统生成"},
        {1, 0, 50, "制表员前导", "制表："},     {1, 0, 57, "操作员(制表)", "系统生成"},
        {1, 0, 293, "页码", "第 #pp 页"},       {1, 0, 294, "套打页码", "#pp"},
    };
    for (const Def& d : defs) {
        CFormHeadNote n;
        n.Set(d.tail, d.row, d.position, 1, 0, QString::fromUtf8(d.note), QString::fromUtf8(d.words));
        t.m_aHeadNotes.append(n);
    }
}

bool CChReportDoc::QueryCondition(int)
{
    // The dialog works on a copy, so a refused dialog leaves both the current conditions and the
    // remembered strings as they were.
    Query q = m_Query;
    if (!InventoryUi().AskBalanceTable(*this, q))
        return false;
    m_Query = q;
    QueryStrings() = QStringList{QString::number(q.type), q.warehouse, q.item, q.party, q.start, q.end,
                                 QString::number(q.removeEmpty), QString::number(q.mode)};
    return true;
}

// The order of the steps matters: the loaders need m_aPositions to place cells and the
// formatted-number setting to choose the text of each figure. Without a database the table just
// ends up empty.
void CChReportDoc::LoadRows()
{
    MutableRows().clear();
    CDaoDatabase* db = Database();
    if (!db)
        return;
    // A reload may have fewer conditions than the last one, and a caption not cleared here would
    // still show the old warehouse, item or party.
    m_sWarehouseCaption.clear();
    m_sItemCaption.clear();
    m_sPartyCaption.clear();
    CWarehouse w;
    if (!m_Query.warehouse.isEmpty() && CWarehouse::Read(m_Query.warehouse, w, db))
        m_sWarehouseCaption = QStringLiteral("(%1)%2").arg(w.m_sCode, w.m_sName);
    CChSubt item(m_Query.item);
    if (!m_Query.item.isEmpty() && item.Select(db, kvWhereSelf, false) > 0)
        m_sItemCaption = QStringLiteral("(%1)%2").arg(m_Query.item, item.Text(CChSubt::kName));
    // A party is looked up by type and code together, so with all types chosen (-1), or with types
    // 4 and 5, the caption stays empty.
    if (!m_Query.party.isEmpty() && m_Query.type >= 0 && m_Query.type <= 3) {
        CFrd party(m_Query.type, m_Query.party);
        if (party.Select(db, kvWhereSelf, false) > 0)
            m_sPartyCaption = QStringLiteral("(%1)%2").arg(m_Query.party, party.Name());
    }
    m_sStartText = DateText(m_Query.start);
    m_sEndText = DateText(m_Query.end);
    // The lookup of each column id is done once here instead of for each cell. Ids of 100 and
    // above fall outside the list and read as -1, the same as a hidden column.
    m_aPositions = QList<int>(100, -1);
    for (int id = 0; id < 100; ++id)
        m_aPositions[id] = GetShownColumnIndex(id);
    // The figures are written once, as their columns show them, where no
    // column formula reads them first.
    QList<int> figures;
    for (int s = 0; s < Columns().ShownCount(); ++s)
        if (IsLoadedNumber(FormTemplate().m_aColumns[Columns().TemplatePosition(s)].Id()))
            figures.append(s);
    // This must be set before any row is loaded, because NumberText asks for each position whether
    // to produce the final text.
    SetNumbersFormatted(figures);
    if (IsClassified())
        LoadClassifiedRows();
    else
        LoadDatedRows();
}

void CChReportDoc::SetCell(QStringList& row, int id, const QString& text) const
{
    // Both a hidden column and a row shorter than expected are ignored, so callers need not test
    // whether a column is shown.
    const int p = m_aPositions.value(id, -1);
    if (p >= 0 && p < row.size())
        row[p] = text;
}

// This has to agree with what the loaders write through PutFigures and SetNumber; the
// chronological table fills neither the opening figures nor the cost and tax rate.
bool CChReportDoc::IsLoadedNumber(int id) const
{
    if (IsClassified())
        return (id >= FirstFigure && id <= LastFigure) || id == ReferenceCost || id == TaxRate;
    return id >= FirstDatedFigure && id <= LastFigure;
}

QString CChReportDoc::NumberText(int position, double value, int minDecimals, int maxDecimals) const
{
    // A formatted column gets its final text here, using the column's own decimals and a factor of
    // ten to the power of its scale, so a scale of 4 passes 10000. The minimum number of decimals
    // counts only on the other path.
    if (NumbersFormatted(position)) {
        const int t = Columns().TemplatePosition(position);
        const int scale = Columns().Scale(t);
        return FigureColumnText(value, maxDecimals, scale == 0 ? 1.0 : std::pow(10.0, scale),
                                Columns().MoreDecimals(t));
    }
    return FigureText(value, minDecimals, maxDecimals);
}

void CChReportDoc::SetNumber(QStringList& row, int id, double value, int minDecimals, int maxDecimals) const
{
    const int p = m_aPositions.value(id, -1);
    if (p >= 0 && p < row.size())
        row[p] = NumberText(p, value, minDecimals, maxDecimals);
}

// The values must be in column order, values[0] belonging to firstId. Hidden columns are skipped
// before the zero test, so a row whose only amount lies in a hidden column counts as empty.
bool CChReportDoc::PutFigures(QStringList& row, int firstId, const double* values, int count) const
{
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const int p = m_aPositions.value(firstId + i, -1);
        if (p < 0 || p >= row.size())
            continue;
        row[p] = NumberText(p, values[i], 0, kFigureDecimals);
        // A value within 0.000001 of zero counts as zero, so the rounding remains of sums do not
        // keep a row alive.
        any = any || std::fabs(values[i]) > kZero;
    }
    return any;
}

// The remove-empty and mode flags are not copied; the loaders use them directly or pass them as
// separate arguments.
static BalanceQuery ToBalanceQuery(const CChReportDoc::Query& q)
{
    BalanceQuery b;
    b.type = q.type;
    b.warehouse = q.warehouse;
    b.item = q.item;
    b.party = q.party;
    b.start = q.start;
    b.end = q.end;
    return b;
}

void CChReportDoc::LoadDatedRows()
{
    QList<DatedTurnoverRow> rows;
    BalanceQueries::QueryDatedTurnover(Database(), ToBalanceQuery(m_Query), m_Query.mode == 1, &rows);
    for (const DatedTurnoverRow& r : rows) {
        QStringList row;
        QString mark;
        MakeBlankRow(row, mark);
        SetCell(row, Code, r.label);
        // The figures are written first and tested in the same call; a row without any shown
        // figure is dropped only when the remove-empty flag is set. The first value goes to column
        // 13.
        if (!PutFigures(row, FirstDatedFigure, r.values.data(), DatedTurnoverRow::Count) && m_Query.removeEmpty)
            continue;
        MutableRows().append(row, mark);
    }
}

void CChReportDoc::LoadClassifiedRows()
{
    // The notes up to the last one shown.
    int notes = 0;
    // With five captions of which the second and fourth are shown, this gives 4, so the query is
    // asked for the first four notes; with none shown it is asked for 0.
    for (int n = 0; n < m_aNoteCaptions.size(); ++n)
        if (m_aPositions.value(FirstNote + n, -1) >= 0)
            notes = n + 1;
    QList<ClassifiedBalanceRow> rows;
    QList<ClassifiedNode> nodes;
    BalanceQueries::QueryClassifiedBalances(Database(), ToBalanceQuery(m_Query), m_Query.removeEmpty != 0,
                                            m_Query.mode == 1, &rows, &nodes, notes);
    const bool nameShown = m_aPositions.value(Name, -1) >= 0;
    MutableRows().reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        // The two lists run in parallel: nodes[i] describes the item or level whose figures are in
        // rows[i].
        const ClassifiedNode& node = nodes[i];
        QStringList row;
        QString mark;
        MakeBlankRow(row, mark);
        // The query has already been given the remove-empty flag; this second test looks only at
        // the columns shown here, which may be fewer.
        if (!PutFigures(row, FirstFigure, rows[i].values.data(), ClassifiedBalanceRow::Count) && m_Query.removeEmpty)
            continue;
        SetCell(row, Code, rows[i].code);
        // With the name column hidden, the name goes to the extra cell at the end of the row,
        // where HiddenName looks for it.
        if (nameShown)
            SetCell(row, Name, node.name);
        else if (!row.isEmpty())
            row.last() = node.name;
        SetNumber(row, ReferenceCost, node.referenceCost, kCatalogueDecimals, kCatalogueDecimals);
        SetNumber(row, TaxRate, node.taxRate, 0, kTaxRateDecimals);
        for (int n = 0; n < node.notes.size(); ++n)
            SetCell(row, FirstNote + n, node.notes[n]);
        MutableRows().append(row, mark);
    }
}

QString CChReportDoc::HiddenName(int row) const
{
    if (GetShownColumnIndex(Name) >= 0 || row < 0 || row >= Rows().size() || Columns().ExtraCells() < 1)
        return QString();
    // Cells count from 0, so the index ShownCount is the first cell after the shown columns.
    return Rows().cell(row, Columns().ShownCount());
}

void CChReportDoc::SetDefaultTopWords(CFormTemplate& t)
{
    t.m_aTopWords.clear();
    const int rows = t.nTopNum;
    // Positions come in counted from 0 while the top words count columns from 1, hence the added
    // 1.
    auto word = [&t](int position, int row1, int row2, const QString& text) {
        CFormTopWord w;
        w.Set(position + 1, row1, position + 1, row2, text);
        t.m_aTopWords.append(w);
    };
    const int code = GetShownColumnIndex(Code, &t);
    // With the name column hidden, the code column alone stands for the item, so it gets one
    // heading over the full height instead of its own caption.
    if (IsClassified() && GetShownColumnIndex(Name, &t) < 0) {
        if (code >= 0)
            word(code, 1, rows, QStringLiteral("存货"));
    } else {
        AddColumnTopWords(t, {Code, Name});
    }
    if (IsClassified()) {
        AddColumnTopWords(t, {ReferenceCost, TaxRate});
        for (int i = 0; i < m_aNoteCaptions.size(); ++i)
            AddColumnTopWords(t, {FirstNote + i});
    }
    static const char* const groups[] = {"期初余额", "入库", "出库", "销售", "期末余额"};
    static const char* const parts[] = {"数量", "单价", "金额"};
    for (int g = 0; g < 5; ++g) {
        // The five groups start at 10, 13, 16, 19 and 22, in the order of the names above.
        const int id = FirstFigure + 3 * g;
        int first = -1;
        QList<int> found;
        const bool block = GetColumnGroup(t, first, found, {id, id + 1, id + 2});
        // A shared heading needs at least two columns of the group and two heading rows; otherwise
        // each column gets its own heading. With 2 rows the group name takes row 1 and the parts
        // row 2; with 3 rows the parts take rows 2 and 3.
        if (block && found.size() >= 2 && rows > 1) {
            const int h = rows / 2;
            CFormTopWord w;
            w.Set(first + 1, 1, first + int(found.size()), h, QString::fromUtf8(groups[g]));
            t.m_aTopWords.append(w);
            // The part follows from the id and not from the position, since one of the three may
            // be hidden: id 23 gives 13 % 3 = 1, the unit price.
            for (int k = 0; k < found.size(); ++k)
                word(first + k, h + 1, rows, QString::fromUtf8(parts[(found[k] - FirstFigure) % 3]));
        } else {
            AddColumnTopWords(t, {id, id + 1, id + 2});
        }
    }
}

// The words are left untouched when false is returned, so the caller can keep what the template
// holds for that field.
bool CChReportDoc::FormatNoteField(const QString& note, QString& words) const
{
    if (note == QStringLiteral("仓库类别"))
        words = m_sWarehouseCaption;
    else if (note == QStringLiteral("货物类别"))
        words = m_sItemCaption;
    else if (note == QStringLiteral("客户类别"))
        words = m_sPartyCaption;
    else if (note == QStringLiteral("起始时间"))
        words = m_sStartText;
    else if (note == QStringLiteral("终止时间"))
        words = m_sEndText;
    else if (note == QStringLiteral("业务类别"))
        words = TypeName(m_Query.type);
    else if (note == QStringLiteral("操作员(制表)"))
        // The table is made by the operator who opened it.
        words = COperator::DisplayName(Session().OperatorName(), Session().OperatorNo());
    else
        return false;
    return true;
}

// Each check relies on the ones before it: the month is known to be 1 to 12 before DaysInMonth is
// asked. The message is written only on failure, while start and end are already filled when the
// last two checks fail.
int CheckReportDates(int sy, int sm, int sd, int ey, int em, int ed, const QString& yearStart,
                     const QString& yearEnd, QString* start, QString* end, QString* message)
{
    auto fail = [message](int control, const QString& text) {
        *message = text;
        return control;
    };
    if (sy < 1990)
        return fail(1076, QStringLiteral("起始年份太小！"));
    if (sm < 1 || sm > 12)
        return fail(1077, QStringLiteral("起始月份不合理！"));
    if (sd < 1 || sd > DaysInMonth(sy, sm))
        return fail(1078, QStringLiteral("起始日份不合理！"));
    if (ey < sy)
        return fail(1079, QStringLiteral("终止年不能小于起始年份！"));
    // Months are compared only within one year: May to March fails for the same year but passes
    // when the end year is later.
    if (em < 1 || em > 12 || (ey == sy && em < sm))
        return fail(1080, QStringLiteral("终止月份不合理！"));
    if (ed < 1 || ed > DaysInMonth(ey, em) || (ey == sy && em == sm && ed < sd))
        return fail(1081, QStringLiteral("终止日份不合理！"));
    // Padding with zeros, 2024, 3, 5 becoming 20240305, lets the comparisons below order dates as
    // plain text.
    auto date = [](int y, int m, int d) {
        return QStringLiteral("%1%2%3").arg(y, 4, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'))
            .arg(d, 2, 10, QLatin1Char('0'));
    };
    *start = date(sy, sm, sd);
    *end = date(ey, em, ed);
    if (*start < yearStart)
        return fail(1076, QStringLiteral("起始时间%1小于当前年度的起始日“%2”！").arg(*start, yearStart));
    if (*end > yearEnd)
        return fail(1079, QStringLiteral("终止时间%1大于当前年度的年末日“%2”！").arg(*end, yearEnd));
    return 0;
}
