/*
 * Reads and changes the rows of MONEYDIR and keeps the settlement lines in MoneySheet in step with
 * them. Insert and Modify write first and then count the rows holding the code, leaving the
 * transaction uncommitted when the code turns out to be taken. Delete works the other way round
 * and looks for references before it removes anything. NextCode proposes a number, and PadCode
 * gives a code its stored form.
 */
#include "accounts/money_account.h"

#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"

#include <algorithm>

namespace {
constexpr int kMaxCode = 9999;

long CountWithCode(const QString& code, CDaoDatabase* db)
{
    return DaoSelectLong(db, QStringLiteral("Select Count(*) From MONEYDIR Where KNO = ?"), {code});
}

void ReadRow(const KV_Dbset& rs, CMoneyAccount& out)
{
    out.m_sCode = rs.m_sValues[0].trimmed();
    out.m_sName = rs.m_sValues[1];
    out.m_sBank = rs.m_sValues[2].trimmed();
}

KV_Dbset& Open(KV_Dbset& rs, const QString& sql, const QVariantList& params = {})
{
    // The order of the names fixes the indexes used in ReadRow: 0 is KNO, 1 is NA, 2 is MNO. A
    // column added here also needs the text count 3 in the callers' KV_Dbset raised.
    rs.SetNames({}, {}, {QStringLiteral("KNO"), QStringLiteral("NA"), QStringLiteral("MNO")});
    rs.Open(sql, params);
    return rs;
}
} // namespace

int CMoneyAccount::Read(const QString& code, CMoneyAccount& out, CDaoDatabase* db)
{
    KV_Dbset rs(0, 0, 3, db);
    Open(rs, QStringLiteral("Select KNO, NA, MNO From MONEYDIR Where KNO = ?"), {code});
    int count = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // Only the first row fills out; the loop runs on just to count the others.
        if (count++ == 0)
            ReadRow(rs, out);
    }
    return count;
}

int CMoneyAccount::LoadAll(QList<CMoneyAccount>& out, CDaoDatabase* db)
{
    out.clear();
    KV_Dbset rs(0, 0, 3, db);
    Open(rs, QStringLiteral("Select KNO, NA, MNO From MONEYDIR Order By KNO, MNO"));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CMoneyAccount account;
        ReadRow(rs, account);
        out.append(account);
    }
    return int(out.size());
}

int CMoneyAccount::FindIndex(const QString& code, const QList<CMoneyAccount>& list)
{
    // An absent code and a code in the first row both give 0, so the result cannot tell whether
    // the code exists.
    const auto it = std::find_if(list.begin(), list.end(), [&](const CMoneyAccount& a) { return a.m_sCode == code; });
    return it == list.end() ? 0 : int(it - list.begin());
}

QString CMoneyAccount::NextCode(CDaoDatabase* db)
{
    const long rows = DaoSelectLong(db, QStringLiteral("Select Count(*) From MONEYDIR"));
    if (rows == 0)
        return QStringLiteral("1");
    // Val compares the codes as numbers, so "0010" ranks above "9". With a largest code of 9999
    // the sum 10000 is cut back to 9999, a code already in use, which Insert then refuses.
    const long largest = DaoSelectLong(db, QStringLiteral("Select Max(Val(KNO)) From MONEYDIR"));
    return QString::number(std::min<long>(largest + 1, kMaxCode));
}

QString CMoneyAccount::PadCode(const QString& typed)
{
    QString code;
    if (!FormatZeroPadded(TextToInt(typed.trimmed()), &code, kCodeWidth, false))
        return QString();
    return code;
}

bool CMoneyAccount::Insert(CDaoDatabase* db) const
{
    CDaoTransaction tr(db);
    db->Execute(QStringLiteral("Insert Into MONEYDIR (KNO, NA, MNO) Values (?, ?, ?)"), {m_sCode, m_sName, m_sBank});
    // The new row is counted too: 1 means the code was free, 2 means another account had it.
    if (CountWithCode(m_sCode, db) != 1)
        return false;
    tr.Commit();
    return true;
}

bool CMoneyAccount::Modify(const QString& oldCode, CDaoDatabase* db) const
{
    CDaoTransaction tr(db);
    db->Execute(QStringLiteral("Update MONEYDIR Set KNO = ?, NA = ? Where KNO = ?"), {m_sCode, m_sName, oldCode});
    if (m_sCode != oldCode) {
        // The lines move in the same transaction as the account, so a refused code leaves both
        // tables as they were.
        db->Execute(QStringLiteral("Update MoneySheet Set KNo = ? Where KNo = ?"), {m_sCode, oldCode});
        if (CountWithCode(m_sCode, db) != 1)
            return false;
    }
    tr.Commit();
    return true;
}

bool CMoneyAccount::Delete(const QString& code, CDaoDatabase* db)
{
    if (DaoSelectLong(db, QStringLiteral("Select Count(*) From MoneySheet Where KNo = ?"), {code}) > 0)
        return false;
    db->Execute(QStringLiteral("Delete From MONEYDIR Where KNO = ?"), {code});
    return true;
}
