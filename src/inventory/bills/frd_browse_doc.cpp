/*
 * Shows a coded catalogue, goods or parties, as a list that is walked level by level. The query
 * code and the listing mode decide what ReloadRows loads, and navigation works by changing the
 * query code and reloading. ReloadRows also records the code of each loaded row in m_aRowCodes,
 * from which the navigation methods find the node behind a row number. OnInitDocument restores
 * code and mode from the query strings, and OnCloseDocument writes them back.
 */
#include "inventory/bills/frd_browse_doc.h"

#include "accounts/frd.h"
#include "core/param/sys_cs_tab.h"
#include "core/text/number_format.h"
#include "forms/form_column.h"
#include "forms/form_head_note.h"
#include "forms/kv_doc_template.h"
#include "inventory/bills/inventory_ui_services.h"
#include "inventory/catalogue/ch_subt.h"

namespace {

// Parameter groups holding the captions of the note columns; the party type is added to the
// second, so type 2 reads group 22.
constexpr int kItemNoteGroup = 11;
constexpr int kPartyNoteGroup = 20;

// Cuts the last segment: "01-02-03" gives "01-02", and a code without a dash gives the empty text,
// which stands for the top.
QString Parent(const QString& code)
{
    const int dash = int(code.lastIndexOf(QLatin1Char('-')));
    return dash < 0 ? QString() : code.left(dash);
}

} // namespace

// The record class chosen here must agree with the field indexes picked in IsLeafNode and
// ReloadRows, since both read the node through the common base by index.
std::unique_ptr<CKvData> CFrdBrowseDoc::MakeNode(const QString& code) const
{
    if (IsParties())
        return std::make_unique<CFrd>(m_nPartyType, code);
    return std::make_unique<CChSubt>(code);
}

bool CFrdBrowseDoc::IsLeafNode(const CKvData& node) const
{
    return node.Text(IsParties() ? int(CFrd::kIsParty) : CChSubt::kIsGoods) == QLatin1String("1");
}

void CFrdBrowseDoc::OnCloseDocument()
{
    QueryStrings() = QStringList{m_sQueryCode, QString::number(m_nListingMode)};
    CKvDoc::OnCloseDocument();
}

void CFrdBrowseDoc::OnInitDocument()
{
    // The party type has to be set before the captions are read, because it selects their
    // parameter group.
    m_nPartyType = IsParties() ? FormEntry().nForm : 0;
    CSysCsTab(Database()).GetList(IsParties() ? kPartyNoteGroup + m_nPartyType : kItemNoteGroup, m_aNoteCaptions);
    QStringList& s = QueryStrings();
    // Anything but exactly two strings is replaced by the top level in children mode.
    if (s.size() != 2)
        s = QStringList{QString(), QStringLiteral("0")};
    m_sQueryCode = s[0];
    m_nListingMode = s[1].toInt() == 1 ? 1 : 0;
    // The extra cell lies behind the shown columns; ReloadRows puts the name there when the name
    // column is hidden.
    MutableColumns().SetExtraCells(1);
}

void CFrdBrowseDoc::SetDefaultFormName(CFormTemplate& t)
{
    static const char* const parties[] = {"购货客户表", "销货客户表", "零售点表", "货物使用单位表"};
    t.sFna = IsParties() ? QString::fromUtf8(parties[std::clamp(m_nPartyType, 0, 3)]) : QStringLiteral("存货目录表");
    t.nOpen = 0;
    t.nTopNum = 1;
}

void CFrdBrowseDoc::SetDefaultColumns(CFormTemplate& t)
{
    auto add = [&t](int type, int fact, int less, int more, const QString& spec) {
        CFormColumn c;
        c.Set(type, fact, less, more, spec);
        t.m_aColumns.append(c);
    };
    add(Code + 100, 806, 0, 0, QStringLiteral("代码/CLASSNOSTRING/LEFT"));
    add(Name + 100, 3050, 0, 0, QStringLiteral("名称/STRING/LEFT"));
    add(Kind + 100, 404, 0, 0, QStringLiteral("属性/STRING/MID"));
    add(Level + 100, 303, 0, 0, QStringLiteral("级次/STRING/MID"));
    if (IsParties())
        add(Extra + 100, 1010, 0, 0, QStringLiteral("会计科目/STRING/LEFT"));
    else
        add(Extra + 100, 814, 2, 2, QStringLiteral("参考成本/NUMBER/RIGHT"));
    // All ten note columns are defined, but only those with a caption get the 100 added to their
    // id. With three captions, 50 to 52 go in as 150 to 152, and 53 to 59 stay as they are with an
    // "unused" title.
    for (int i = 0; FirstNote + i <= LastNote; ++i) {
        const bool used = i < m_aNoteCaptions.size();
        const QString caption = used ? m_aNoteCaptions[i] : QStringLiteral("第%1栏(未用)").arg(i + 1);
        add(FirstNote + i + (used ? 100 : 0), 1818, 0, 0, caption + QStringLiteral("/STRING/LEFT"));
    }
    CKvDoc::SetDefaultColumns(t);
}

int CFrdBrowseDoc::GetColumnShowMode(CFormTemplate& t, int column)
{
    const int id = t.m_aColumns.value(column).Id();
    if (id == Code)
        return 1;
    // The fixed columns lie below FirstNote and so always give 2; with three captions the note ids
    // 50 to 52 do too, and 53 onward give 0.
    return id < FirstNote + m_aNoteCaptions.size() ? 2 : 0;
}

void CFrdBrowseDoc::SetDefaultHeadNotes(CFormTemplate& t)
{
    struct Def { int tail; int position; int use; const char* note; const char* words; };
    static const Def defs[] = {
        {0, 2045, 1, "当前时间", "#yy年 #mm月 #dd日"}, {1, 70, 0, "制表前导", "制表："},
        {1, 75, 0, "操作员(制表)", "系统生成"},        {0, 0, 1, "主体名", "系统生成"},
        {1, 0, 1, "主管前导", "主管："},               {1, 7, 1, "主管名", "系统生成"},
        {0, 88, 1, "页码", "第 #pp 页"},               {0, 89, 1, "套打页码", "#pp"},
    };
    for (const Def& d : defs) {
        CFormHeadNote n;
        n.Set(d.tail, 0, d.position, d.use, 0, QString::fromUtf8(d.note), QString::fromUtf8(d.words));
        t.m_aHeadNotes.append(n);
    }
}

bool CFrdBrowseDoc::QueryCondition(int)
{
    // The code query asked before the list is shown.
    QString code = m_sQueryCode;
    // Goods are asked for with -1 in place of a party type. The dialog works on a copy, so a
    // refusal leaves the current query code unchanged.
    if (!InventoryUi().AskCode(Database(), IsParties() ? m_nPartyType : -1, code))
        return false;
    m_sQueryCode = code;
    QStringList& s = QueryStrings();
    s = QStringList{code, QString::number(m_nListingMode)};
    return true;
}

void CFrdBrowseDoc::LoadRows()
{
    ReloadRows();
}

void CFrdBrowseDoc::ReloadRows()
{
    ExchangeNoteFields(1);
    MutableRows().clear();
    // Cleared together with the rows, so that a row number means the same node in both lists, even
    // when the return below leaves them empty.
    m_aRowCodes.clear();
    InvalidateTotals();
    if (!Database())
        return;
    std::unique_ptr<CKvData> node = MakeNode(m_sQueryCode);
    CKvDataArray nodes;
    if (m_nListingMode == 1)
        node->LoadSubtree(Database(), &nodes);
    else
        node->SelectAll(Database(), &nodes, kvWhereChildren);
    // The two record classes number their fields differently, so the indexes are chosen once for
    // the whole load.
    const int codeIndex = IsParties() ? int(CFrd::kCode) : CChSubt::kCode;
    const int nameIndex = IsParties() ? int(CFrd::kName) : CChSubt::kName;
    const int noteIndex = IsParties() ? int(CFrd::kFirstNote) : CChSubt::kFirstNote;
    const bool nameShown = GetShownColumnIndex(Name) >= 0;
    for (const CKvData& n : nodes) {
        QStringList row;
        QString mark;
        MakeBlankRow(row, mark);
        // Columns that are not shown have no cell, and their text is dropped.
        auto set = [&](int id, const QString& text) {
            const int p = GetShownColumnIndex(id);
            if (p >= 0 && p < row.size())
                row[p] = text;
        };
        const QString code = n.Text(codeIndex);
        set(Code, code);
        if (nameShown)
            set(Name, n.Text(nameIndex));
        else if (row.size() > Columns().ShownCount())
            row[Columns().ShownCount()] = n.Text(nameIndex);
        set(Kind, IsLeafNode(n) ? (IsParties() ? QStringLiteral("客户") : QStringLiteral("存货")) : QStringLiteral("类组"));
        set(Level, QString::number(n.Long(0)));
        set(Extra, IsParties() ? n.Text(CFrd::kSpare)
                               : FormatNumber(n.Double(CChSubt::kReferenceCost), 0, 2, 2).remove(u','));
        // Stops at the last caption or the node's last text field, whichever comes first.
        for (int i = 0; i < m_aNoteCaptions.size() && noteIndex + i < n.TextCount(); ++i)
            set(FirstNote + i, n.Text(noteIndex + i));
        MutableRows().append(row, mark);
        m_aRowCodes.append(code);
    }
    // The filler row gets no entry in m_aRowCodes, so the range checks of the navigation methods
    // reject it.
    if (Rows().isEmpty())
        AddEmptyRow();
}

bool CFrdBrowseDoc::CanGoBack(int row) const
{
    // A code without a dash is already at the top and has no level to return to.
    return GetShownColumnIndex(Code) >= 0 && row >= 0 && row < m_aRowCodes.size() &&
           m_aRowCodes[row].contains(QLatin1Char('-'));
}

int CFrdBrowseDoc::GoBack(int row)
{
    if (!CanGoBack(row))
        return row;
    // Two segments are cut: from row "01-02-03" the parent is "01-02" and the new query code "01",
    // whose list contains "01-02" as the row to make current. If the parent is not found, the
    // first row is used.
    const QString parent = Parent(m_aRowCodes[row]);
    m_sQueryCode = Parent(parent);
    ReloadRows();
    return std::max(0, int(m_aRowCodes.indexOf(parent)));
}

bool CFrdBrowseDoc::CanGoForward(int row) const
{
    if (GetShownColumnIndex(Code) < 0 || row < 0 || row >= m_aRowCodes.size() || !Database())
        return false;
    std::unique_ptr<CKvData> node = MakeNode(m_aRowCodes[row]);
    // The node must be read from the database first, as IsLeafNode looks at a loaded field; a code
    // that no longer exists gives false.
    return node->Select(Database(), kvWhereSelf, false) > 0 && !IsLeafNode(*node);
}

bool CFrdBrowseDoc::GoForward(int row)
{
    if (row < 0 || row >= m_aRowCodes.size() || !Database())
        return false;
    std::unique_ptr<CKvData> node = MakeNode(m_aRowCodes[row]);
    // The subtree includes the node itself, so a count of one means there is nothing below it.
    if (node->Select(Database(), kvWhereSubtree, false) <= 1)
        return false;
    // Taken over before the reload, which empties m_aRowCodes.
    m_sQueryCode = m_aRowCodes[row];
    ReloadRows();
    return true;
}

int CFrdBrowseDoc::Refresh(int row)
{
    // Remembered before the reload clears the codes; a row out of range gives an empty code, which
    // ends at the last row like a code that has vanished.
    const QString code = m_aRowCodes.value(row);
    ReloadRows();
    const int found = int(m_aRowCodes.indexOf(code));
    return found >= 0 && !code.isEmpty() ? found : std::max(0, GetRowCount() - 1);
}

void CFrdBrowseDoc::SetListingMode(int mode)
{
    // Any mode other than 1 becomes 0. The rows stay as they are until the next ReloadRows.
    m_nListingMode = mode == 1 ? 1 : 0;
}
