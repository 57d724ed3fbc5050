/*
 * Supplies the password dialog's texts: the input mask, the prompt and a verdict whose empty
 * string means the password was accepted.
 */
#include "report/engine/bb_password_check.h"

#include "core/session/operator.h"

namespace BbPasswordCheck {

QString Mask()
{
    return QStringLiteral("STRING 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

QString Prompt(const QString& name)
{
    return QStringLiteral("“") + name + QStringLiteral("”有密码保护");
}

QString Refusal(const QString& typed, const QString& stored)
{
    // Tested first so that empty input gets its own message, whatever is stored.
    if (typed.isEmpty())
        return QStringLiteral("请输入密码以进行验证。密码应区分大小写字母。");
    if (!COperator::CheckPassword(typed, stored))
        return QStringLiteral("输入的密码不正确。密码应区分大小写字母。");
    return QString();
}

} // namespace BbPasswordCheck
