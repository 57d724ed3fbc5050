// Set-up, layout, preconditions and rows of the cost computation sheet.
#include "inventory/bills/kvon_doc_ben.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "core/session/operator.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"
#include "forms/form_column.h"
#include "forms/form_host.h"
#include "forms/form_services.h"
#include "forms/kv_doc_template.h"
#include "forms/kv_doc_template_list.h"
#include "inventory/bills/cost_sheet.h"
#include "inventory/bills/goods_bill_header.h"
#include "inventory/bills/goods_bill_kind.h"
#include "inventory/bills/inventory_ui_services.h"
#include "inventory/catalogue/ch_subt.h"

#include <QHash>

#include <sqlite3.h>

#include <cmath>
#include <utility>

namespace {

// Item note columns are read as NT0 upward, so with ten captions the last one read is NT9, and the
// note column ids run from 50 to 59.
constexpr int kMaxNotes = 10;

// A row's mark in its hidden cell: to be saved or not.
QString ChangedMark(bool changed)
{
    // IsRowChanged takes every text but "0" as changed, so a row whose flag cell was left blank
    // also counts as one to be priced.
    return changed ? QStringLiteral("1") : QStringLiteral("0");
}

// SQLite gives a null pointer for a NULL column, which becomes an empty string here. The bytes
// belong to the statement and last only until its next step, so they are copied into the QString
// at once.
QString ColumnText(CDaoStatement& st, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.Handle(), column));
    return text ? QString::fromUtf8(text) : QString();
}
const QString kBillsOpen = QStringLiteral("尚有开单事务正在工作，请关闭此类事务后才能计算成本!");
const QString kNotProcessed = QStringLiteral("本月还有未办理过收发手续的单据，请仓管员处理完毕后才能计算成本!");

} // namespace

void CKvonDocBen::ShowWait(bool show)
{
    InventoryUi().ShowWait(show);
}

// Static, so that SaveDocument can hand its address to MonthCosting::Close as the progress
// callback.
void CKvonDocBen::ReportProgress(int done, int total)
{
    InventoryUi().ShowProgress(done, total);
}

// The number and the text of the month are set together: the summary and the unprocessed-bill
// count use the text, while closing the month and the read-only check use the number. Setting one
// alone would let a sheet show one month and price another.
void CKvonDocBen::SetMonth(int month)
{
    m_nMonth = month;
    m_sMonthText = IssueCostMonthText(month);
}

// Settles the month the sheet starts from; no rows are built yet. QueryCondition or RestoreQuery
// may still move the month before they fill the sheet.
void CKvonDocBen::OnInitDocument()
{
    // With no host, or a host without an information box, m_pInfoBox keeps pointing at the
    // document's own line store, so InfoBox() can be used either way.
    if (IFormHost* host = FormServices::Host()) {
        host->ShowInfoBox(true);
        if (IInfoBox* box = host->InfoBox())
            m_pInfoBox = box;
    }
    m_Options.Load(Database());
    CSysCsTab(Database()).GetList(SysCsGroup::ItemCaptions, m_aItemNoteCaptions);
    while (m_aItemNoteCaptions.size() > kMaxNotes)
        m_aItemNoteCaptions.removeLast();
    // Room for kNameCell and kChangedCell, which lie directly after the shown cells of each row.
    MutableColumns().SetExtraCells(2);
    if (const QString damaged = DamagedCostSheetMessage(Database()); !damaged.isEmpty())
        KvMessageBox(damaged, MsgIcon::Warning);
    // A value above 12 leaves the month at 0; QueryCondition makes the same test and refuses
    // before the month is used.
    const int last = GetLastCostedMonth(Database());
    if (last > 12)
        return;
    if (!IsOpened()) {
        // With April costed (last = 4) a new sheet starts at 5. With last = 12 the month stays 0,
        // and QueryCondition tells the user that the year is finished.
        if (last < 12)
            SetMonth(last + 1);
        return;
    }
    // A single query string is the month text that QueryCondition stored. Otherwise the last
    // costed month is proposed and the list is reset to one empty string.
    QStringList& strings = QueryStrings();
    if (strings.size() == 1) {
        SetMonth(TextToInt(strings[0].trimmed()));
    } else {
        SetMonth(last);
        strings = QStringList(1);
    }
}

void CKvonDocBen::SetDefaultFormName(CFormTemplate& t)
{
    t.sFna = FormEntry().sName;
    t.nOpen = 0;
    // SetDefaultTopWords needs at least two heading rows to put a group caption above its
    // quantity, unit cost and amount.
    t.nTopNum = 2;
}

void CKvonDocBen::SetDefaultColumns(CFormTemplate& t)
{
    const auto add = [&t](int id, int width, int less, int more, const QString& spec, bool shown) {
        CFormColumn c;
        // Adding 100 to the id marks the column as shown by default: the issue quantity goes in as
        // 113, a hidden note column as plain 50. Column ids must therefore stay below 100.
        c.Set(shown ? id + 100 : id, width, less, more, spec);
        t.m_aColumns.append(c);
    };
    add(kWarehouse, 303, 0, 0, QStringLiteral("仓\\库/MDBSTRING/MID"), WarehouseMode());
    add(kItemCode, 1206, 0, 0, QStringLiteral("存货代码/CLASSNOSTRING/LEFT"), true);
    add(kItemName, 3050, 0, 0, QStringLiteral("存货名称/MDBSTRING/LEFT"), true);
    for (int i = 0; i < m_aItemNoteCaptions.size(); ++i)
        add(kFirstItemNote + i, 2050, 0, 0, m_aItemNoteCaptions[i] + QStringLiteral("/MDBSTRING/LEFT"), false);
    add(kQuantity, 814, 0, 4, QStringLiteral("期初及本月购进数量/NUMBER/RIGHT"), true);
    add(kUnitCost, 1014, 2, 4, QStringLiteral("期初及本月购进单价/NUMBER/RIGHT"), true);
    add(kAmount, 1214, 2, 2, QStringLiteral("期初及本月购进金额/NUMBER/RIGHT"), true);
    add(kIssueQuantity, 814, 0, 4, QStringLiteral("本月出库数量/NUMBER/RIGHT"), true);
    add(kIssueUnitCost, 1014, 2, 4, QStringLiteral("本月出库单价/NUMBER/RIGHT"), true);
    add(kIssueAmount, 1214, 2, 2, QStringLiteral("本月出库金额/NUMBER/RIGHT"), true);
    CKvDoc::SetDefaultColumns(t);
}

// The range test takes in the six figure columns, 10 to 15; the item name (3) and the notes (50
// up) fall through to 2. The columns SaveDocument insists on, which are the item code, the issue
// unit cost and in warehouse mode the warehouse, all answer 1.
int CKvonDocBen::GetColumnShowMode(CFormTemplate& t, int column)
{
    const int id = t.m_aColumns[column].Id();
    if (id == kWarehouse)
        return WarehouseMode() ? 1 : 0;
    if (id == kItemCode || (id >= kQuantity && id < kFirstItemNote))
        return 1;
    return 2;
}

void CKvonDocBen::SetDefaultHeadNotes(CFormTemplate& t)
{
    const auto add = [&t](int tail, int position, const char* name, const char* words) {
        CFormHeadNote n;
        n.Set(tail, 0, position, 1, 0, QString::fromUtf8(name), QString::fromUtf8(words));
        t.m_aHeadNotes.append(n);
    };
    add(0, 1042, "时间", "系统生成");
    add(1, 0, "主体名", "系统生成");
    add(1, 40, "主管前导", "主管：");
    add(1, 47, "主管名", "系统生成");
    add(1, 80, "制表员前导", "制表：");
    add(1, 87, "制表员", "系统生成");
}

// Builds the two-level heading only when there are two heading rows or more and both figure groups
// are found in the layout; otherwise the base class makes the headings.
void CKvonDocBen::SetDefaultTopWords(CFormTemplate& t)
{
    int first = -1, second = -1;
    QList<int> found;
    const int h = t.nTopNum;
    if (h <= 1 || !GetColumnGroup(t, first, found, {kQuantity, kUnitCost, kAmount}) || first < 0
        || !GetColumnGroup(t, second, found, {kIssueQuantity, kIssueUnitCost, kIssueAmount}) || second < 0) {
        CKvDoc::SetDefaultTopWords(t);
        return;
    }
    t.m_aTopWords.clear();
    const auto word = [&t](int shown, int row1, int shown2, int row2, const QString& words) {
        CFormTopWord w;
        // Shown column positions count from 0, heading positions from 1.
        w.Set(shown + 1, row1, shown2 + 1, row2, words);
        t.m_aTopWords.append(w);
    };
    // A caption over the full height of the heading; a hidden column gets none.
    const auto whole = [&](int id, const QString& words) {
        const int p = GetShownColumnIndex(id, &t);
        if (p >= 0)
            word(p, 1, p, h, words);
    };
    whole(kWarehouse, QStringLiteral("仓\\库"));
    if (GetShownColumnIndex(kItemName, &t) >= 0) {
        whole(kItemName, QStringLiteral("存货名称"));
        whole(kItemCode, QStringLiteral("存货代码"));
    } else {
        whole(kItemCode, QStringLiteral("存货"));
    }
    for (const CFormColumn& c : t.m_aColumns)
        if (c.IsShown() && c.Id() >= kFirstItemNote)
            whole(c.Id(), c.Name());
    // With two heading rows half is 1: the group caption takes row 1 and the single captions row
    // 2. With three rows the single captions take rows 2 and 3.
    const int half = h / 2;
    const QString below[] = {QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("金额")};
    for (const auto& [start, words] : {std::pair{first, QStringLiteral("期初余额及本月购进")},
                                       std::pair{second, QStringLiteral("本月出库")}}) {
        // The group is looked up again for its column ids, since the number of ids gives the width
        // of the caption above them.
        int end = start;
        QList<int> ids;
        GetColumnGroup(t, end, ids, start == first ? std::initializer_list<int>{kQuantity, kUnitCost, kAmount}
                                                   : std::initializer_list<int>{kIssueQuantity, kIssueUnitCost,
                                                                                kIssueAmount});
        word(start, 1, start + int(ids.size()) - 1, half, words);
        // The issue ids follow the receipt ids at a distance of 3, so the remainder picks the
        // caption for both groups: unit cost 11 gives 1 % 3 = 1 and issue unit cost 14 gives 4 % 3
        // = 1. Going by the id keeps the captions right in whatever order the columns come.
        for (int i = 0; i < ids.size(); ++i)
            word(start + i, half + 1, start + i, h, below[(ids[i] - kQuantity) % 3]);
    }
}

// One open goods bill of any month is enough, and the search stops there, so the message appears
// once. IsReadOnly asks with showBox false, which keeps its repeated checks free of message boxes.
bool CKvonDocBen::IsBillEntryOpen(bool showBox)
{
    for (const auto& t : KvDocTemplates().Templates()) {
        if (t->m_nTemplateId != TEMPLATE_GOODS_BILL || t->GetDocuments().isEmpty())
            continue;
        if (showBox)
            KvMessageBox(kBillsOpen, MsgIcon::Warning);
        else
            InfoBox().AddLine(kBillsOpen);
        return true;
    }
    return false;
}

// The bills are counted only when the option is on; otherwise the check passes at once. The count
// goes by m_sMonthText, so the month must be settled before the call.
bool CKvonDocBen::CheckBillsProcessed(bool showBox)
{
    if (!m_Options.IsOn(CAccountingMethod::CostAfterWarehouse)
        || CGoodsBillHeader::CountUnconfirmed(m_sMonthText, QStringLiteral("Op1"), Database()) == 0)
        return true;
    if (showBox)
        KvMessageBox(kNotProcessed, MsgIcon::Warning);
    else
        InfoBox().AddLine(kNotProcessed);
    return false;
}

// The sheet's own BuildLayout is empty, so the base version is called by name here. This has to
// run before BuildCostRows, which places cells by shown column and puts the extra cells after the
// last of them.
void CKvonDocBen::BuildSheetLayout()
{
    CKvDoc::BuildLayout();
    // A sum of unit costs is no figure of the sheet: their columns show no
    // total, whatever the layout says.
    for (int k = 0; k < FormTemplate().m_aColumns.size() && k < Columns().TemplateCount(); ++k) {
        const int id = FormTemplate().m_aColumns[k].Id();
        if (id == kUnitCost || id == kIssueUnitCost)
            MutableColumns().SetTotalKind(k, CFormColumn::TotalNone);
    }
}

bool CKvonDocBen::QueryCondition(int open)
{
    // An opened sheet goes on; it is read-only while a bill is open.
    if (!open && IsBillEntryOpen(true))
        return false;
    BuildSheetLayout();
    const int last = GetLastCostedMonth(Database());
    if (last > 12)
        return false;
    if (!open) {
        if (last == 12) {
            KvMessageBox(QStringLiteral("本年度的成本已全部计算完毕!"), MsgIcon::Warning);
            return false;
        }
        {
            // The inner block takes the wait popup down before a message box can appear. If May
            // has no issues and June has, the loop goes from 5 to 6 and stops; at December it
            // stops even with no rows, which the test after the block catches.
            CBenWait wait;
            // Months without issues are passed over.
            while (BuildCostRows(false) == 0 && m_nMonth < 12)
                SetMonth(m_nMonth + 1);
        }
        if (Rows().isEmpty()) {
            KvMessageBox(QStringLiteral("目前尚未发生出库业务！"), MsgIcon::Warning);
            return false;
        }
        // Checked only now, because the loop above may have moved the month.
        if (!CheckBillsProcessed(true))
            return false;
    } else {
        // The present month is the proposal handed to the chooser; m_nMonth changes only after the
        // user has agreed.
        int month = m_nMonth;
        if (!InventoryUi().ChooseCostSheet(*this, month))
            return false;
        SetMonth(month);
        int rows = 0;
        {
            CBenWait wait;
            rows = BuildCostRows(true);
        }
        if (rows == 0) {
            KvMessageBox(QStringLiteral("本月未发生出库业务！"), MsgIcon::Warning);
            return false;
        }
    }
    // Kept so that RestoreQuery and OnInitDocument can read the month back as a number.
    QueryStrings() = QStringList{m_sMonthText};
    return true;
}

// Reopens a sheet from its stored month without asking the user. It fails unless there is exactly
// one string, it reads as 1 to 12, the month has an entry among the costed months, and the month
// still yields rows.
bool CKvonDocBen::RestoreQuery(QStringList strings)
{
    if (strings.size() != 1)
        return false;
    const int month = TextToInt(strings[0].trimmed());
    if (month < 1 || month > 12)
        return false;
    SetMonth(month);
    if (CSysCsTab(Database()).GetValue(SysCsGroup::CostedMonths, month).isEmpty())
        return false;
    BuildSheetLayout();
    CBenWait wait;
    return BuildCostRows(true) > 0;
}

// Replaces all rows and the summary behind them. Row r stands for m_aSummary[r]:
// OnIssueCellChanged, RowsAreCurrent and ChangedPrices rely on that, so rows must not be sorted,
// added or dropped on their own.
int CKvonDocBen::BuildCostRows(bool reopen)
{
    MutableRows().clear();
    InvalidateTotals();
    // Taken first: a write while the summary is made moves it.
    m_summaryStamp = Database()->ChangeStamp();
    ComputeIssueCostSummary(WarehouseMode(), m_sMonthText, reopen, m_aSummary, Database());
    // RowsAreCurrent computes the summary again with this same flag, so that it compares like with
    // like.
    m_bSummaryReopened = reopen;
    // The names and notes of the catalogue in one read.
    QHash<QString, QStringList> catalogue;
    {
        QString columns = QStringLiteral("KNO, NA");
        for (int i = 0; i < m_aItemNoteCaptions.size(); ++i)
            columns += QStringLiteral(", NT%1").arg(i);
        CDaoStatement st(Database()->Handle(), QStringLiteral("Select %1 From CH").arg(columns));
        while (st.Step()) {
            QStringList texts;
            // Column 0 is the key, so texts[0] holds the name and texts[1 + i] note i, the
            // positions read back below.
            for (int c = 1; c < st.ColumnCount(); ++c)
                texts << KvRightTrim(ColumnText(st, c));
            catalogue.insert(KvRightTrim(ColumnText(st, 0)), texts);
        }
    }
    // Each row is made whole, then stored once. A sheet made anew has every
    // row to be saved; one reopened, none until a figure is changed.
    const QString changed = ChangedMark(!reopen);
    // Shown position by column id, looked up once instead of for each row; hidden columns hold a
    // negative position, which set() passes over.
    QList<int> at(kFirstItemNote + m_aItemNoteCaptions.size(), -1);
    for (int id = 0; id < at.size(); ++id)
        at[id] = GetShownColumnIndex(id);
    // A hidden name column does not lose the name: it goes into the first extra cell.
    const int nameCell = at[kItemName] >= 0 ? at[kItemName] : Columns().ShownCount() + kNameCell;
    MutableRows().reserve(m_aSummary.size());
    for (const IssueCostRow& s : m_aSummary) {
        QStringList row;
        QString mark;
        MakeBlankRow(row, mark);
        const auto set = [&row](int p, const QString& text) {
            if (p >= 0 && p < row.size())
                row[p] = text;
        };
        const auto entry = catalogue.constFind(s.item);
        // An item the catalogue lacks still gets its row and figures, with name and notes empty.
        const bool found = entry != catalogue.constEnd();
        set(at[kWarehouse], s.warehouse);
        set(at[kItemCode], s.item);
        set(nameCell, found ? entry->value(0) : QString());
        set(at[kQuantity], s.quantity);
        set(at[kUnitCost], s.unitCost);
        set(at[kAmount], s.amount);
        set(at[kIssueQuantity], s.issueQuantity);
        set(at[kIssueUnitCost], s.issueUnitCost);
        set(at[kIssueAmount], s.issueAmount);
        for (int i = 0; i < m_aItemNoteCaptions.size(); ++i)
            set(at[kFirstItemNote + i], found ? entry->value(1 + i) : QString());
        set(Columns().ShownCount() + kChangedCell, changed);
        MutableRows().append(row, mark);
    }
    return int(m_aSummary.size());
}

void CKvonDocBen::NewDocument()
{
    m_sPreparer = COperator::DisplayName(Session().OperatorName(), Session().OperatorNo());
}

// The rows were already built by the query step; only the preparer is read here. The month's
// costed entry holds an operator number, and the preparer stays empty when the entry, the number
// or the operator is not found.
void CKvonDocBen::LoadRows()
{
    CSysCsTab sheet;
    m_sPreparer.clear();
    if (CSysCsTab().SelectRow(SysCsGroup::CostedMonths, m_nMonth, &sheet, Database()) != 1)
        return;
    COperator op;
    const QString number = sheet.CsVal.trimmed();
    if (!number.isEmpty() && COperator::LoadByNumber(number, &op, Database()))
        m_sPreparer = COperator::DisplayName(op.m_sName, number);
}

// A hidden column reads as empty text, the same as an empty cell; callers that need the figure
// test for the column first, as OnIssueCellChanged and SaveDocument do.
QString CKvonDocBen::ShownCell(int row, int id) const
{
    const int p = GetShownColumnIndex(id);
    return p >= 0 ? Rows().cell(row, p) : QString();
}

void CKvonDocBen::SetShownCell(int row, int id, const QString& text)
{
    const int p = GetShownColumnIndex(id);
    if (p >= 0)
        MutableRows().setCell(row, p, text);
}

// A row outside the sheet, or one too short to hold the flag, counts as unchanged.
bool CKvonDocBen::IsRowChanged(int row) const
{
    const int cell = Columns().ShownCount() + kChangedCell;
    return row >= 0 && row < Rows().size() && cell < Rows().cellCount(row)
           && Rows().cell(row, cell) != QLatin1String("0");
}

void CKvonDocBen::SetRowChanged(int row, bool changed)
{
    const int cell = Columns().ShownCount() + kChangedCell;
    MutableRows().setCell(row, cell, ChangedMark(changed));
}

bool CKvonDocBen::IsColumnEditable(int shownColumn) const
{
    // Hidden columns make shown and template positions differ, so the shown position is translated
    // before the id is read.
    return shownColumn >= 0 && shownColumn < Columns().ShownCount()
           && FormTemplate().m_aColumns[Columns().TemplatePosition(shownColumn)].Id() > kIssueQuantity;
}

bool CKvonDocBen::OnIssueCellChanged(int row, int id)
{
    for (int needed : {kIssueQuantity, kIssueUnitCost, kIssueAmount})
        if (GetShownColumnIndex(needed) < 0)
            return false;
    const double quantity = TextToDouble(ShownCell(row, kIssueQuantity));
    // The amount shown is the one the lines are booked with at the unit
    // cost: each line priced and rounded on its own.
    const auto booked = [&](double unitCost) {
        // Without a summary row to price line by line, the amount is simply quantity times unit
        // cost.
        return row >= 0 && row < m_aSummary.size() ? BookedIssueAmount(m_aSummary[row], unitCost) : quantity * unitCost;
    };
    bool other = false;
    if (id == kIssueUnitCost) {
        SetShownCell(row, kIssueAmount, FormatPlainNumber(booked(TextToDouble(ShownCell(row, kIssueUnitCost))), 0, 2));
        // An amount typed against a quantity of zero gives no unit cost, so the division is left
        // out and the amount stays as typed.
        other = true;
    } else if (id == kIssueAmount && std::abs(quantity) > 0.0000001) {
        const QString unitCost = FormatPlainNumber(TextToDouble(ShownCell(row, kIssueAmount)) / quantity, 0, 4);
        SetShownCell(row, kIssueUnitCost, unitCost);
        // Saving passes on the unit cost, not the amount, so the typed amount is replaced by what
        // the rounded unit cost yields. For 3000 units and 10000 typed, the unit cost becomes
        // 3.3333 and, priced as a single line, the amount 9999.90.
        SetShownCell(row, kIssueAmount, FormatPlainNumber(booked(TextToDouble(unitCost)), 0, 2));
        other = true;
    }
    // The row is marked even when no other cell was changed, as with the zero quantity above.
    SetRowChanged(row, true);
    InvalidateTotals();
    return other;
}

// Gives four fixed lines and one for each note caption whether or not the item is found; an empty
// code is not looked up at all.
QStringList CKvonDocBen::ItemInfoLines(const QString& code, bool& found) const
{
    CChSubt item(code);
    found = !code.isEmpty() && item.Select(Database(), kvWhereSelf, false) > 0;
    QStringList lines{QStringLiteral("代码：") + code, QStringLiteral("名称：") + (found ? item.Name() : QString()),
                      QStringLiteral("是存货吗：") + (found ? (item.IsGoods() ? QStringLiteral("是") : QStringLiteral("否")) : QString()),
                      QStringLiteral("参考成本：")
                          + (found ? FormatNumber(item.Double(CChSubt::kReferenceCost), 12, 2, 4) : QString())};
    for (int i = 0; i < m_aItemNoteCaptions.size(); ++i)
        lines << m_aItemNoteCaptions[i] + QStringLiteral("：") + (found ? item.Text(CChSubt::kFirstNote + i) : QString());
    return lines;
}
