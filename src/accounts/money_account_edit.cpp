/*
 * Carries out the editor's OK and the list's delete on top of CMoneyAccount, adding the messages
 * and the log lines. Save pads and checks the input, stores it, and reports through Outcome what
 * happened and where the focus belongs. Delete goes code by code and collects the ones that went
 * through. Both write to the log only after the database change.
 */
#include "accounts/money_account_edit.h"

#include "accounts/ch_m_data_type.h"
#include "accounts/money_account.h"
#include "core/app/app_services.h"
#include "core/app/message_sink.h"
#include "core/db/kv_dbset.h"

namespace MoneyAccountEdit {

namespace {
// Operation "货币资金帐户设置" of the module's log.
constexpr int kLogOperation = 2;
// Deleted codes per line of the log note.
constexpr int kCodesPerLine = 20;

Outcome Refuse(Outcome outcome, Field focus, const QString& message)
{
    // The outcome arrives by value with its code already padded, and stored is still false, so a
    // refusal hands back the code together with the field to correct.
    KvMessageBox(message, MsgIcon::Warning);
    outcome.focus = focus;
    return outcome;
}
} // namespace

Outcome Save(bool isNew, const QString& oldCode, const QString& typedCode, const QString& typedName,
             CDaoDatabase* db)
{
    Outcome outcome;
    outcome.code = CMoneyAccount::PadCode(typedCode);
    const QString name = KvRightTrim(typedName);
    if (outcome.code.isEmpty())
        return Refuse(outcome, Field::Code, QStringLiteral("账户代码不能为空！重输。"));
    if (name.isEmpty())
        return Refuse(outcome, Field::Name, QStringLiteral("账户名称不能为空！重输。"));
    if (name.size() > CMoneyAccount::kNameWidth)
        return Refuse(outcome, Field::Name,
                      QStringLiteral("账户名称不能超过%1个字符！重输。").arg(CMoneyAccount::kNameWidth));

    CMoneyAccount account;
    account.m_sCode = outcome.code;
    account.m_sName = name;
    // Both calls return false for a code that is already taken, hence one message and the focus on
    // the code.
    if (!(isNew ? account.Insert(db) : account.Modify(oldCode, db)))
        return Refuse(outcome, Field::Code, QStringLiteral("账户代码“%1”已存在！重输。").arg(outcome.code));
    outcome.stored = true;
    const QString note = isNew ? QStringLiteral("新增：%1").arg(outcome.code)
                               : QStringLiteral("修改：%1为%2_%3").arg(oldCode, outcome.code, name);
    AppServices::WriteLog(CChMDataType::kModuleId, kLogOperation, note);
    return outcome;
}

QStringList Delete(const QStringList& codes, CDaoDatabase* db)
{
    QStringList deleted;
    QString note;
    for (const QString& code : codes) {
        // Each code is deleted on its own, so a refusal neither stops the loop nor undoes earlier
        // deletions.
        if (!CMoneyAccount::Delete(code, db)) {
            KvMessageBox(QStringLiteral("“%1”已被引用，不能删除！").arg(code), MsgIcon::Warning);
            continue;
        }
        deleted << code;
        note += QStringLiteral("  ") + code;
        // Only deleted codes count towards the line length: 45 of them put breaks after the 20th
        // and the 40th.
        if (deleted.size() % kCodesPerLine == 0)
            note += QLatin1Char('\n');
    }
    if (!deleted.isEmpty())
        AppServices::WriteLog(CChMDataType::kModuleId, kLogOperation, QStringLiteral("删除：") + note);
    return deleted;
}

} // namespace MoneyAccountEdit
