/*
 * Builds the ledger rows of one money account from its settlement lines. The account code comes
 * from the single query string or from a picker, and ReadAccount turns it into the name shown in
 * the heading. LoadRows then writes the code back to the query strings, loads headers and lines as
 * parallel arrays and carries a running balance down the rows. The code must be set before
 * LoadRows, since an empty one gives just the empty row.
 */
#include "accounts/kvon_doc_money_book.h"

#include "accounts/accounts_ui_services.h"
#include "accounts/frd.h"
#include "accounts/ledger_cells.h"
#include "accounts/money_account.h"
#include "accounts/settlement_line.h"
#include "forms/kv_doc_template.h"

#include <QHash>

bool CKvonDocMoneyBook::ReadAccount()
{
    // Cleared first, so that a failed read does not leave the previous account's name beside the
    // new code.
    m_sAccountName.clear();
    if (!Database() || m_sAccountCode.isEmpty())
        return false;
    CMoneyAccount account;
    if (CMoneyAccount::Read(m_sAccountCode, account, Database()) <= 0)
        return false;
    m_sAccountName = account.m_sName;
    return true;
}

void CKvonDocMoneyBook::OnInitDocument()
{
    const QStringList& strings = QueryStrings();
    // A count of strings other than one leaves the code empty; the name is not read here but in
    // RestoreQuery and QueryCondition.
    m_sAccountCode = strings.size() == 1 ? strings.first().trimmed() : QString();
}

void CKvonDocMoneyBook::SetDefaultFormName(CFormTemplate& t)
{
    t.sFna = QStringLiteral("货币资金账");
    t.nOpen = 0;
    t.nTopNum = 1;
}

void CKvonDocMoneyBook::SetDefaultColumns(CFormTemplate& t)
{
    LedgerCells::AddColumns(t, {
        {120, 3030, 0, "客户/STRING DIGIT/LEFT"},
        {130, 1214, 2, "借方金额/NUMBER/RIGHT"},
        {131, 1214, 2, "贷方金额/NUMBER/RIGHT"},
        {132, 1214, 2, "余  额/NUMBER/RIGHT"},
    });
    CKvDoc::SetDefaultColumns(t);
}

int CKvonDocMoneyBook::GetColumnShowMode(CFormTemplate& t, int column)
{
    return LedgerCells::AmountColumnShowMode(t.m_aColumns.value(column).Id());
}

void CKvonDocMoneyBook::SetDefaultHeadNotes(CFormTemplate& t)
{
    LedgerCells::AddNotes(t, {
        {0, 0, "账户前导", "账户："},
        {0, 5008, "账户名称", "系统生成"},
        {0, 293, "页码", "第 #pp 页"},
        {0, 294, "套打页码", "#pp"},
        {1, 0, "主体名", "系统生成"},
        {1, 50, "主管前导", "主管："},
        {1, 57, "主管名", "系统生成"},
        {1, 80, "出纳员前导", "出纳："},
        {1, 87, "操作员(出纳)", "系统生成"},
    });
}

bool CKvonDocMoneyBook::RestoreQuery(QStringList strings)
{
    if (strings.size() != 1)
        return false;
    m_sAccountCode = strings.first().trimmed();
    return ReadAccount();
}

bool CKvonDocMoneyBook::QueryCondition(int)
{
    QString code = m_sAccountCode;
    // When the picker returns false nothing has been assigned yet, so the account shown so far
    // stays.
    if (!AccountsUi().PickMoneyAccount(Database(), code))
        return false;
    m_sAccountCode = code.trimmed();
    return ReadAccount();
}

void CKvonDocMoneyBook::LoadRows()
{
    QueryStrings() = {m_sAccountCode};
    MutableRows().clear();
    CSettlementHeaderArray headers;
    CSettlementLineArray lines;
    if (Database() && !m_sAccountCode.isEmpty())
        CSettlementLine::LoadOfAccount(m_sAccountCode, headers, lines, Database());
    if (lines.isEmpty()) {
        AddEmptyRow();
        return;
    }
    QHash<QString, QString> partyNames;
    // With the column hidden no party is read at all.
    const bool partyShown = GetShownColumnIndex(Party) >= 0;
    double balance = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const CSettlementHeader& h = headers[i];
        const CSettlementLine& l = lines[i];
        QStringList row;
        QString mark;
        MakeBlankRow(row, mark);
        LedgerCells::FillCommon(*this, row, h, l);
        if (partyShown) {
            // Type and code together form the key, because the party is looked up by both. A party
            // not found is kept with an empty name, so it is searched for once per load.
            const QString key = h.m_sYw + QLatin1Char('|') + h.m_sFNo;
            auto it = partyNames.constFind(key);
            if (it == partyNames.constEnd()) {
                CFrd party(h.m_sYw.toInt(), h.m_sFNo);
                it =
                    partyNames.insert(key, party.Select(Database(), kvWhereSelf, false) > 0 ? party.Name() : QString());
            }
            LedgerCells::Set(*this, row, Party, QLatin1Char('(') + h.m_sFNo + QLatin1Char(')') + *it);
        }
        // Money received is a credit line of the party (F -1), money paid
        // out a debit line.
        LedgerCells::Set(*this, row, Debit, l.m_nF < 0 ? LedgerCells::Amount(l.m_dMy) : QString());
        LedgerCells::Set(*this, row, Credit, l.m_nF > 0 ? LedgerCells::Amount(l.m_dMy) : QString());
        // The sign factor is -1 for a receipt, so subtracting adds it: 500 received gives 0 + 500
        // = 500, then 200 paid out with factor 1 gives 500 - 200 = 300.
        balance -= l.m_nF * l.m_dMy;
        LedgerCells::Set(*this, row, Balance, LedgerCells::Amount(balance));
        MutableRows().append(row, mark);
    }
}

bool CKvonDocMoneyBook::FormatNoteField(const QString& note, QString& words) const
{
    if (note != QStringLiteral("账户名称"))
        return false;
    words = QLatin1Char('(') + m_sAccountCode + QLatin1Char(')') + m_sAccountName;
    return true;
}
