/*
 * Builds the ledger of one party from its settlement lines, either grouped by goods bill or in
 * date order. Party type, party code and ledger kind travel as three query strings: TakeQuery
 * reads them into the members and StoreQuery writes them back. RestoreQuery and QueryCondition
 * both end in ReadParty, which fetches the name for the heading. LoadRows uses the same members to
 * load the lines and to carry the balances down the rows.
 */
#include "accounts/kvon_doc_money_sheet.h"

#include "accounts/accounts_ui_services.h"
#include "accounts/frd.h"
#include "accounts/ledger_cells.h"
#include "accounts/settlement_line.h"
#include "forms/kv_doc_template.h"

namespace {

constexpr int kQueryStrings = 3;

// Text that is no number or lies outside the range gives low, so a damaged query string falls back
// to the first choice instead of failing.
int ReadInt(const QString& text, int low, int high)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v >= low && v <= high ? v : low;
}

} // namespace

void CKvonDocMoneySheet::TakeQuery(const QStringList& strings)
{
    // A missing string reads as empty and so becomes the lowest type. The text form is derived
    // from the checked number, which keeps the two in step.
    m_nPartyType = ReadInt(strings.value(0), PartyType::Supplier, PartyType::ConsumingUnit);
    m_sPartyType = QString::number(m_nPartyType);
    m_sPartyCode = strings.value(1).trimmed();
    m_nLedgerKind = ReadInt(strings.value(2), ByBill, ByDate);
}

void CKvonDocMoneySheet::StoreQuery()
{
    QueryStrings() = {QString::number(m_nPartyType), m_sPartyCode, QString::number(m_nLedgerKind)};
}

bool CKvonDocMoneySheet::ReadParty()
{
    // Cleared first, so a failed read does not leave the name of the party shown before.
    m_sPartyName.clear();
    if (!Database() || m_sPartyCode.isEmpty())
        return false;
    CFrd party(m_nPartyType, m_sPartyCode);
    if (party.Select(Database(), kvWhereSelf, false) <= 0)
        return false;
    m_sPartyName = party.Name();
    return true;
}

void CKvonDocMoneySheet::OnInitDocument()
{
    const QStringList& strings = QueryStrings();
    // A wrong number of strings is replaced as a whole, which leaves the party code empty.
    TakeQuery(strings.size() == kQueryStrings ? strings
                                              : QStringList{QStringLiteral("0"), QString(), QStringLiteral("0")});
}

void CKvonDocMoneySheet::SetDefaultFormName(CFormTemplate& t)
{
    t.sFna = QStringLiteral("往来账");
    t.nOpen = 0;
    t.nTopNum = 1;
}

void CKvonDocMoneySheet::SetDefaultColumns(CFormTemplate& t)
{
    LedgerCells::AddColumns(t, {
        {20, 404, 0, "账户/STRING DIGIT/MID"},
        {130, 1214, 2, "借方金额/NUMBER/RIGHT"},
        {131, 1214, 2, "贷方金额/NUMBER/RIGHT"},
        {132, 1214, 2, "逐单余额/NUMBER/RIGHT"},
        {133, 1214, 2, "余  额/NUMBER/RIGHT"},
    });
    CKvDoc::SetDefaultColumns(t);
}

int CKvonDocMoneySheet::GetColumnShowMode(CFormTemplate& t, int column)
{
    return LedgerCells::AmountColumnShowMode(t.m_aColumns.value(column).Id());
}

void CKvonDocMoneySheet::SetDefaultHeadNotes(CFormTemplate& t)
{
    LedgerCells::AddNotes(t, {
        {0, 0, "客户前导", "客户："},
        {0, 5008, "客户名称", "系统生成"},
        {0, 293, "页码", "第 #pp 页"},
        {0, 294, "套打页码", "#pp"},
        {1, 0, "主体名", "系统生成"},
        {1, 50, "主管前导", "主管："},
        {1, 57, "主管名", "系统生成"},
        {1, 80, "操作员前导", "记账："},
        {1, 87, "操作员(记账)", "系统生成"},
    });
}

bool CKvonDocMoneySheet::RestoreQuery(QStringList strings)
{
    if (strings.size() != kQueryStrings)
        return false;
    TakeQuery(strings);
    return ReadParty();
}

bool CKvonDocMoneySheet::QueryCondition(int)
{
    // The picker works on a local copy, so when it returns false the current query is unchanged.
    Query query{m_nPartyType, m_sPartyCode, m_nLedgerKind};
    if (!AccountsUi().PickLedgerParty(Database(), query))
        return false;
    // Going through TakeQuery applies the same range checks and trimming to the picked values as
    // to stored ones.
    TakeQuery({QString::number(query.partyType), query.partyCode, QString::number(query.ledgerKind)});
    StoreQuery();
    return ReadParty();
}

void CKvonDocMoneySheet::LoadRows()
{
    MutableRows().clear();
    CSettlementHeaderArray headers;
    CSettlementLineArray lines;
    if (Database())
        CSettlementLine::LoadOfParty(m_nPartyType, m_sPartyCode, m_nLedgerKind == ByDate, headers, lines, Database());
    if (lines.isEmpty()) {
        AddEmptyRow();
        return;
    }
    // A positive balance is what is still owed: to a supplier, or by the
    // other kinds of party.
    const int sign = m_nPartyType == PartyType::Supplier ? -1 : 1;
    double billBalance = 0;
    double balance = 0;
    QString previousKey;
    for (int i = 0; i < lines.size(); ++i) {
        const CSettlementHeader& h = headers[i];
        const CSettlementLine& l = lines[i];
        QStringList row;
        QString mark;
        MakeBlankRow(row, mark);
        LedgerCells::FillCommon(*this, row, h, l);
        LedgerCells::Set(*this, row, Account, l.m_sKNo);
        LedgerCells::Set(*this, row, Debit, l.m_nF > 0 ? LedgerCells::Amount(l.m_dMy) : QString());
        LedgerCells::Set(*this, row, Credit, l.m_nF < 0 ? LedgerCells::Amount(l.m_dMy) : QString());
        const double change = l.m_nF * sign * l.m_dMy;
        const QString key = l.m_sPy + l.m_sGNo;
        if (m_nLedgerKind == ByBill) {
            // Restarting at a new key relies on the lines of one goods bill standing together.
            // Changes of 100 and -40 on one bill, then 50 on the next, give bill balances 100, 60,
            // 50, while the overall balance runs 100, 60, 110. By date the bill balance is not
            // filled in.
            if (key != previousKey)
                billBalance = 0;
            billBalance += change;
            LedgerCells::Set(*this, row, BillBalance, LedgerCells::Amount(billBalance));
        }
        balance += change;
        LedgerCells::Set(*this, row, Balance, LedgerCells::Amount(balance));
        MutableRows().append(row, mark);
        previousKey = key;
    }
}

bool CKvonDocMoneySheet::FormatNoteField(const QString& note, QString& words) const
{
    // For other fields words is left untouched, so the caller must look at the returned value
    // first.
    if (note != QStringLiteral("客户名称"))
        return false;
    words = QLatin1Char('(') + m_sPartyCode + QLatin1Char(')') + m_sPartyName;
    return true;
}
