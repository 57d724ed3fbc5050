// Set-up, layout, note fields, loading and the read-only rule of the
// settlement bill document.
#include "accounts/kvon_doc_money.h"

#include "accounts/accounts_ui_services.h"
#include "accounts/frd.h"
#include "accounts/money_account.h"
#include "core/app/kv_app.h"
#include "core/calendar/business_months.h"
#include "core/calendar/local_date.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "core/session/operator.h"
#include "core/text/number_format.h"
#include "forms/kv_doc_template.h"


int CKvonDocMoney::GetBusinessMonth(const QString& date) const
{
    // The leading :: is needed: without it the name would resolve to this member instead of the
    // free function.
    return ::GetBusinessMonth(Database(), date);
}

QString CKvonDocMoney::PartyFieldName() const
{
    // Must give the same text as the party field in SetDefaultHeadNotes, since note fields are
    // found by name.
    return m_nKind == 0 ? QStringLiteral("收款方名称") : QStringLiteral("付款方名称");
}

bool CKvonDocMoney::IsPartyField(const QString& name)
{
    // Drops the first character, the sole difference between 收款方名称 and 付款方名称, so one test covers
    // both kinds.
    return name.mid(1) == QStringLiteral("款方名称");
}

QString CKvonDocMoney::AmountText(double value, int minDecimals)
{
    return FormatPlainNumber(value, minDecimals, 2);
}

// The kind is not known until OnInitDocument, so the base gets the part of the party caption that
// both kinds share.
CKvonDocMoney::CKvonDocMoney() : CKvBillDoc(QStringLiteral("款方名称"), QStringLiteral("结算")) {}

void CKvonDocMoney::OnInitDocument()
{
    CKvBillDoc::OnInitDocument();
    // The kind comes from the form number of the opened entry: 0 for payables, 1 for receivables.
    // Captions, columns, database lookups and the party type depend on it, so it is set before the
    // party note captions are read.
    m_nKind = FormEntry().nForm;
    m_sTypeText = QString::number(m_nKind);
    CSysCsTab(Database()).GetList(SysCsGroup::PartyCaptionsFirst + m_nKind, m_aPartyNoteCaptions);
    // The money account's name while its column is hidden.
    MutableColumns().SetExtraCells(1);

    QStringList& strings = QueryStrings();
    // The strings are filled in when their count is wrong; otherwise the earlier filters stay. The
    // month is today's business month moved into the data year, as two digits, "03" for March; a
    // result outside 1 to 12 becomes "01".
    if (strings.size() != kQueryStrings) {
        const int month = GetBusinessMonth(KvDateInYear(Session().DataYear(), KvToday()));
        strings = QStringList(kQueryStrings);
        strings[1] = QString::asprintf("%02d", month >= 1 && month <= 12 ? month : 1);
        strings[4] = QStringLiteral("0");
    }
}

void CKvonDocMoney::SetDefaultFormName(CFormTemplate& t)
{
    // Two heading rows are what lets SetDefaultTopWords build its two-level headings; with one row
    // it falls back to the base version.
    t.nTopNum = 2;
    t.nOpen = 0;
    if (m_nKind == 0)
        t.sFna = QStringLiteral("应付账款结算单");
    else if (m_nKind == 1)
        t.sFna = QStringLiteral("应收账款结算单");
}

void CKvonDocMoney::SetDefaultColumns(CFormTemplate& t)
{
    // One character makes the captions fit the kind: 应付金额 for kind 0, 应收金额 otherwise.
    const QString p = m_nKind == 0 ? QStringLiteral("付") : QStringLiteral("收");
    const auto add = [&t](int type, int width, int less, int more, const QString& spec) {
        CFormColumn c;
        c.Set(type, width, less, more, spec);
        t.m_aColumns.append(c);
    };
    add(kGoodsYear, 404, 0, 0, QStringLiteral("存货单年度/STRING DIGIT/MID"));
    add(kGoodsNo, 606, 0, 0, QStringLiteral("存货单号/STRING DIGIT/MID"));
    add(kAccountCode, 404, 0, 0, p + QStringLiteral("款账户代码/STRING DIGIT/LEFT"));
    add(100 + kAccountName, 2050, 0, 0, p + QStringLiteral("款账户名称/MDBSTRING/LEFT"));
    add(100 + kDue, 1214, 2, 2, QStringLiteral("应") + p + QStringLiteral("金额/NUMBER/RIGHT"));
    add(100 + kSettledBefore, 1214, 2, 2, QStringLiteral("已") + p + QStringLiteral("金额/NUMBER/RIGHT"));
    add(kPaidNow, 1214, 2, 2, QStringLiteral("本次实") + p + QStringLiteral("金额/NUMBER/RIGHT"));
    CKvDoc::SetDefaultColumns(t);
}

// The four columns answered with 1 are those SetDefaultColumns adds under their plain id; the
// account name, the due amount and the amount settled before, added with 100 on top, get 2.
int CKvonDocMoney::GetColumnShowMode(CFormTemplate& t, int column)
{
    switch (t.m_aColumns[column].Id()) {
    case kGoodsYear:
    case kGoodsNo:
    case kAccountCode:
    case kPaidNow:
        return 1;
    default:
        return 2;
    }
}

void CKvonDocMoney::SetDefaultHeadNotes(CFormTemplate& t)
{
    // Fifteen fields, whatever a stored list held.
    t.m_aHeadNotes.resize(15);
    const QString typed = QStringLiteral("用户录入");
    const QString system = QStringLiteral("系统生成");
    const QString side = m_nKind == 0 ? QStringLiteral("收款方") : QStringLiteral("付款方");
    struct Field
    {
        int tail;
        int position;
        int entered;
        QString name;
        QString words;
    };
    // Ten fields belong to the head and five to the tail. Those with entered set to 1 are the
    // party name, the three date parts and the serial number. A new field needs both the resize
    // above and the loop bound below raised.
    const Field fields[] = {
        {0, 0, 0, side + QStringLiteral("前导"), side + QStringLiteral("：")},
        {0, 2209, 1, side + QStringLiteral("名称"), typed},
        {0, 440, 1, QStringLiteral("结算年"), typed},
        {0, 46, 0, QStringLiteral("结算年后缀"), QStringLiteral("年")},
        {0, 249, 1, QStringLiteral("结算月"), typed},
        {0, 52, 0, QStringLiteral("结算月后缀"), QStringLiteral("月")},
        {0, 255, 1, QStringLiteral("结算日"), typed},
        {0, 58, 0, QStringLiteral("结算日后缀"), QStringLiteral("日")},
        {0, 82, 0, QStringLiteral("流水号前导"), QStringLiteral("流水号：")},
        {0, 692, 1, QStringLiteral("流水号"), typed},
        {1, 0, 0, QStringLiteral("主体名"), system},
        {1, 50, 0, QStringLiteral("主管前导"), QStringLiteral("主管：")},
        {1, 57, 0, QStringLiteral("主管名"), system},
        {1, 80, 0, QStringLiteral("出纳员前导"), QStringLiteral("出纳：")},
        {1, 87, 0, QStringLiteral("出纳员"), system},
    };
    for (int i = 0; i < 15; ++i) {
        const Field& f = fields[i];
        t.m_aHeadNotes[i].Set(f.tail, 0, f.position, 1, f.entered, f.name, f.words);
    }
}

void CKvonDocMoney::SetDefaultTopWords(CFormTemplate& t)
{
    const int rows = t.nTopNum;
    int first = -1;
    QList<int> found;
    // Both goods bill columns must be in the group; the account group may lack its name column,
    // which is handled further down.
    const bool bill = GetColumnGroup(t, first, found, {kGoodsYear, kGoodsNo}) && found.size() == 2;
    int accountFirst = -1;
    QList<int> account;
    const bool accounts = GetColumnGroup(t, accountFirst, account, {kAccountCode, kAccountName});
    if (rows <= 1 || !bill || !accounts) {
        CKvDoc::SetDefaultTopWords(t);
        return;
    }
    t.m_aTopWords.clear();
    // Splits the heading into a group title above and column titles below: 2 rows give row 1 and
    // row 2, 3 rows give row 1 and rows 2 to 3.
    const int h = rows / 2;
    const auto word = [&t](int col1, int row1, int col2, int row2, const QString& words) {
        CFormTopWord w;
        w.Set(col1, row1, col2, row2, words);
        t.m_aTopWords.append(w);
    };
    // Heading cells count columns from 1, so a hidden column, whose index is -1, comes out as 0;
    // the tests for more than 0 depend on that.
    const auto column = [&](int id) { return GetShownColumnIndex(id, &t) + 1; };
    word(column(kGoodsYear), 1, column(kGoodsNo), h, QStringLiteral("货  单"));
    word(column(kGoodsYear), h + 1, column(kGoodsYear), rows, QStringLiteral("年度"));
    word(column(kGoodsNo), h + 1, column(kGoodsNo), rows, QStringLiteral("单号"));
    if (column(kAccountName) > 0) {
        word(column(kAccountCode), 1, column(kAccountName), h, QStringLiteral("货币资金账户"));
        word(column(kAccountCode), h + 1, column(kAccountCode), rows, QStringLiteral("代码"));
        word(column(kAccountName), h + 1, column(kAccountName), rows, QStringLiteral("名称"));
    } else {
        // With the name column hidden there is nothing to group, so the code column takes one
        // title over the full height.
        word(column(kAccountCode), 1, column(kAccountCode), rows, QStringLiteral("货币资\\金账户"));
    }
    const QString q = m_nKind == 0 ? QStringLiteral("付金额") : QStringLiteral("收金额");
    const std::pair<int, QString> amounts[] = {
        {kDue, QStringLiteral("应") + q}, {kSettledBefore, QStringLiteral("已") + q},
        {kPaidNow, QStringLiteral("本次实\\") + q}};
    for (const auto& [id, words] : amounts)
        if (column(id) > 0)
            word(column(id), 1, column(id), rows, words);
}

void CKvonDocMoney::MakeBlankRow(QStringList& row, QString& mark)
{
    CKvDoc::MakeBlankRow(row, mark);
    const int position = GetShownColumnIndex(kGoodsYear);
    // A new line starts with the session's data year as its goods bill year; the user can type
    // over it.
    if (position >= 0 && position < row.size())
        row[position] = QString::asprintf("%4d", Session().DataYear());
}

bool CKvonDocMoney::IsReadOnly()
{
    if (!IsOpened())
        return false;
    CSettlementHeader stored;
    // Reads the header again from the database under the stored number, not the one in the edited
    // header, so a change saved elsewhere counts. A bill that is not found is not read-only.
    if (!stored.Load(m_nKind, m_StoredHeader.m_sJNo, Database()))
        return false;
    // Open for editing just to the operator recorded in m_sOp2, and not once m_sTt holds anything.
    return stored.m_sOp2 != Session().OperatorNo() || !stored.m_sTt.isEmpty();
}

bool CKvonDocMoney::LoadHeader(const QString& number)
{
    // Fills m_Header alone; TakeLoadedHeader makes the stored copy and the operator text from it.
    return m_Header.Load(m_nKind, number, Database()) > 0;
}

bool CKvonDocMoney::QueryCondition(int open)
{
    if (!open)
        return true;
    // The settlement list of the document's type.
    CSettlementHeader chosen;
    // The choice goes into a local header, so a cancelled list leaves m_Header as it was.
    if (!AccountsUi().ChooseSettlement(*this, QueryStrings(), chosen))
        return false;
    m_Header = chosen;
    return true;
}

void CKvonDocMoney::MakeNewHeader()
{
    m_Header.InitNew(m_nKind, Session().DataYear(), Session().OperatorNo(), KvToday(), Database());
    // The stored copy starts equal to the new header. The operator text comes last because it
    // needs the number InitNew has put into the header.
    m_StoredHeader = m_Header;
    m_sOperatorText = COperator::DisplayName(Session().OperatorName(), m_Header.m_sOp2);
}

std::optional<QString> CKvonDocMoney::Cell(int row, int id) const
{
    const int position = GetShownColumnIndex(id);
    // No value means the row or column is not there, which callers can tell apart from an empty
    // cell.
    if (row < 0 || row >= Rows().size() || position < 0 || position >= Rows().cellCount(row))
        return std::nullopt;
    return Rows().cell(row, position);
}

void CKvonDocMoney::SetCell(int row, int id, const QString& text)
{
    const int position = GetShownColumnIndex(id);
    if (row >= 0 && row < Rows().size() && position >= 0)
        MutableRows().setCell(row, position, text);
}

void CKvonDocMoney::SetMark(int row, int id, bool bad)
{
    const int position = GetShownColumnIndex(id);
    if (row < 0 || row >= Rows().size() || position < 0)
        return;
    QString mark = Rows().mark(row);
    // A mark string has one character per shown column and may be shorter than the row. It is
    // padded with "0" up to the position: marking position 2 of an empty string gives "001".
    while (mark.size() <= position)
        mark += u'0';
    mark[position] = bad ? u'1' : u'0';
    MutableRows().setMark(row, mark);
}

bool CKvonDocMoney::IsMarked(int row, int id) const
{
    const int position = GetShownColumnIndex(id);
    const QString mark = Rows().mark(row);
    // A string too short to reach the column counts as unmarked, which matches the padding in
    // SetMark.
    return position >= 0 && position < mark.size() && mark[position] == u'1';
}

void CKvonDocMoney::SetNoteMark(const QString& name, bool bad)
{
    int row = 0, position = 0;
    bool tail = false;
    if (!FindNoteField(name, row, position, tail))
        return;
    SetNoteFieldMark(tail, row, position, bad);
}

void CKvonDocMoney::TakeLoadedHeader()
{
    m_StoredHeader = m_Header;
    COperator op;
    // An empty operator number skips the lookup; that and an unknown operator both leave the text
    // empty.
    m_sOperatorText = !m_Header.m_sOp2.isEmpty() && COperator::LoadByNumber(m_Header.m_sOp2, &op, Database())
                          ? COperator::DisplayName(op.m_sName, m_Header.m_sOp2)
                          : QString();
}

QString CKvonDocMoney::PartyName(const QString& code)
{
    // The document's kind serves as the party type: payables look among type 0, receivables among
    // type 1. An unknown code gives an empty name.
    CFrd party(m_nKind, code);
    return party.Select(Database(), kvWhereSelf, false) > 0 ? party.Name() : QString();
}

void CKvonDocMoney::LoadBillRows()
{
    CDaoDatabase* db = Database();
    CSettlementLineArray lines;
    CSettlementLine::LoadOfBill(m_nKind, m_Header.m_sJNo, lines, db);
    for (const CSettlementLine& line : lines) {
        AddEmptyRow();
        // Rows are appended to those already there, so the row just added is the last one.
        const int r = int(Rows().size()) - 1;
        SetCell(r, kGoodsYear, line.m_sPy);
        SetCell(r, kGoodsNo, line.m_sGNo);
        CMoneyAccount account;
        const bool found = CMoneyAccount::Read(line.m_sKNo, account, db) > 0;
        SetCell(r, kAccountCode, line.m_sKNo);
        // The code stays visible even when its account is missing; the cell is marked bad and the
        // name left empty.
        SetMark(r, kAccountCode, !found);
        const QString name = found ? account.m_sName : QString();
        if (GetShownColumnIndex(kAccountName) >= 0)
            SetCell(r, kAccountName, name);
        else
            MutableRows().setCell(r, Columns().ShownCount(), name);
        // While the name column is hidden, SetCell would drop the name, so it goes into the extra
        // cell behind the shown ones that OnInitDocument reserved.
        double due = 0, settled = 0;
        CSettlementLine::GetPaidOfGoodsBill(m_nKind, line.m_sPy, line.m_sGNo, m_Header.m_sJt, due, settled,
                                            QString(), db);
        SetCell(r, kDue, AmountText(due));
        // Takes this line's own amount out of the settled sum: with 500 settled and 200 on this
        // line, the row shows 300 as settled before and 200 as paid now.
        SetCell(r, kSettledBefore, AmountText(settled - line.m_dMy));
        SetCell(r, kPaidNow, AmountText(line.m_dMy));
    }
}
