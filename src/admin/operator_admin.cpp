/*
 * Maintains the operator table OPR and the rights table PWR of the session's database, which Db()
 * fetches anew for each use. The constructor takes the tabs and the list of known rights once;
 * Rights combines that list with the grants stored in PWR. The writing methods test IsAllowed
 * before they touch a table and log after the last write. The operator code links OPR, PWR and the
 * modules' tables, so changing a code or deleting an operator runs in a transaction.
 */
#include "admin/operator_admin.h"

#include "admin/admin_ui_services.h"
#include "core/app/app_services.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/session/operator.h"
#include "core/text/number_format.h"

namespace {

constexpr int kLogOperators = 10; // 操作员管理
const QString kSharedPrefix = QStringLiteral("00");

} // namespace

// Labels and prefixes grow in step, so one tab index fits both lists; module id 7 gets the prefix
// "07".
COperatorAdmin::COperatorAdmin(CKvApp& app) : m_app(app)
{
    m_tabLabels << QStringLiteral("共享权限");
    m_tabPrefixes << kSharedPrefix;
    for (const auto& type : app.DataTypes()) {
        m_tabLabels << type->m_sTabLabel;
        m_tabPrefixes << QStringLiteral("%1").arg(type->m_nModuleId, 2, 10, QLatin1Char('0'));
    }
    app.GetRightsList(m_codes, m_names);
}

CDaoDatabase* COperatorAdmin::Db() const
{
    return m_app.GetEnv().GetDatabase();
}

bool COperatorAdmin::IsAllowed() const
{
    return m_app.GetEnv().GetOperatorNo() == COperator::kAdministrator;
}

QString COperatorAdmin::DatabaseName() const
{
    return Db()->GetName();
}

void COperatorAdmin::Log(const QString& note)
{
    AppServices::WriteLog(AppServices::kFrameworkModule, kLogOperators, note);
}

QList<KvRightRow> COperatorAdmin::Rights(const QString& operatorNo, int tab) const
{
    QList<KvRightRow> rows;
    const bool admin = operatorNo == COperator::kAdministrator;
    const QString prefix = m_tabPrefixes.value(tab);
    for (qsizetype i = 0; i < m_codes.size(); ++i) {
        const QString& code = m_codes[i];
        // Index 0 is the administrator's right and is skipped on each tab for other operators; a
        // code "0703" appears under the prefix "07". For the administrator the loop takes index 0
        // whatever the tab, then stops.
        if (!admin && (i == 0 || code.left(2) != prefix))
            continue;
        // The administrator's right counts as granted without a PWR row when its code is in the
        // shared group; otherwise the table decides.
        const bool granted = (admin && code.left(2) == kSharedPrefix)
                             || COperator::QueryRight(operatorNo, code, Db()) > 0;
        rows.append({code, m_names.value(i), granted});
        if (admin)
            break;
    }
    return rows;
}

bool COperatorAdmin::SetRight(const QString& operatorNo, const KvRightRow& right, bool grant)
{
    if (!IsAllowed() || operatorNo == COperator::kAdministrator)
        return false;
    if (grant) {
        Db()->Execute(QStringLiteral("INSERT INTO PWR (OPNO, PWR) VALUES (?, ?)"), {operatorNo, right.code});
        Log(QStringLiteral("为操作员(%1)授权：%2").arg(operatorNo, right.name));
    } else {
        Db()->Execute(QStringLiteral("DELETE FROM PWR WHERE Trim(OPNO) = ? AND Trim(PWR) = ?"),
                      {operatorNo, right.code});
        Log(QStringLiteral("取消操作员(%1)的操作权：%2").arg(operatorNo, right.name));
    }
    return true;
}

COperatorArray COperatorAdmin::LoadOperators() const
{
    COperatorArray list;
    COperator::LoadList(&list, Db(), true);
    return list;
}

QString COperatorAdmin::ProposeCode(const COperatorArray& operators)
{
    // Codes 101 and 104 lead to the proposal 105; an empty list leads to 001.
    int largest = 0;
    for (const COperator& op : operators) {
        bool ok = false;
        const int n = op.m_sNumber.toInt(&ok);
        if (ok && n > largest)
            largest = n;
    }
    QString code;
    FormatZeroPadded(largest + 1, &code, 3, true);
    return code;
}

COperatorAdmin::SaveResult COperatorAdmin::Save(bool isNew, const QString& oldCode, const QString& oldName,
                                                const QString& code, const QString& name)
{
    auto refuse = [](const QString& text, Field focus) {
        KvMessageBox(text, MsgIcon::Error);
        return SaveResult{false, text, focus};
    };
    // Refused without a message box: the result has saved = false, no text and no focus.
    if (!IsAllowed())
        return SaveResult{};
    // The administrator keeps his code.
    const QString newCode = !isNew && oldCode == COperator::kAdministrator ? oldCode : code;
    if (newCode < COperator::kAdministrator)
        return refuse(QStringLiteral("代码应不小于101，请重输！"), Field::Code);
    if (name.isEmpty())
        return refuse(QStringLiteral("姓名不能为空，请重输！"), Field::Name);
    COperator taken;
    // On an edit that keeps the code, the row found is the operator's own and does not count as
    // taken.
    if (COperator::LoadByNumber(newCode, &taken, Db()) && (isNew || newCode != oldCode))
        return refuse(QStringLiteral("该代码已存在，请重输！"), Field::Code);

    if (isNew) {
        // The new row has no password text, and no rights are written with it; those are granted
        // through SetRight.
        Db()->Execute(QStringLiteral("INSERT INTO OPR (OPNO, NA, PSD) VALUES (?, ?, NULL)"), {newCode, name});
        Log(QStringLiteral("增加操作员：") + COperator::DisplayName(name, newCode));
        return SaveResult{true, QString(), Field::None};
    }
    if (newCode == oldCode && name == oldName)
        return SaveResult{true, QString(), Field::None};

    {
        // Commit comes last, so an exception in one of the updates leaves the block before it. The
        // block also ends the transaction object before the session and the log are updated.
        CDaoTransaction tr(Db());
        if (newCode != oldCode) {
            Db()->Execute(QStringLiteral("UPDATE PWR SET OPNO = ? WHERE Trim(OPNO) = ?"), {newCode, oldCode});
            m_app.RenameKeyReferences(Db(), QStringLiteral("OPR"), oldCode, newCode);
        }
        Db()->Execute(QStringLiteral("UPDATE OPR SET OPNO = ?, NA = ? WHERE RTrim(OPNO) = ?"),
                      {newCode, name, oldCode});
        tr.Commit();
    }
    // IsAllowed has passed, so the administrator is the one logged in, and the session's copy of
    // the name must follow.
    if (oldCode == COperator::kAdministrator)
        m_app.GetEnv().SetOperatorName(name);
    Log(QStringLiteral("修改操作员(%1)为：").arg(oldCode) + COperator::DisplayName(name, newCode));
    return SaveResult{true, QString(), Field::None};
}

COperatorAdmin::DeleteResult COperatorAdmin::Delete(const COperator& op)
{
    if (!IsAllowed() || op.m_sNumber == COperator::kAdministrator)
        return DeleteResult::NotAllowed;
    if (!m_app.IsKeyUnreferenced(Db(), QStringLiteral("OPR"), op.m_sNumber)) {
        KvMessageBox(QStringLiteral("该操作员已有操作记录，不能删除！"), MsgIcon::Error);
        return DeleteResult::HasRecords;
    }
    {
        CDaoTransaction tr(Db());
        Db()->Execute(QStringLiteral("DELETE FROM OPR WHERE RTrim(OPNO) = ?"), {op.m_sNumber});
        // Rights are found by the operator code alone, so rows left behind would pass to a later
        // operator given the same code.
        Db()->Execute(QStringLiteral("DELETE FROM PWR WHERE Trim(OPNO) = ?"), {op.m_sNumber});
        tr.Commit();
    }
    Log(QStringLiteral("删除操作员：") + COperator::DisplayName(op.m_sName, op.m_sNumber));
    return DeleteResult::Deleted;
}
