#include "core/session/right_code.h"

#include "core/app/kv_app.h"

namespace RightCodes {

QString Make(ModuleId moduleId, const QString& item)
{
    const QString text = QString::number(moduleId + 100) + item;
    return text.right(4);
}

bool Contains(const QString& rights, const QString& code)
{
    if (code.isEmpty() || code.contains(QLatin1Char(' ')))
        return false;
    // Codes are separated by blanks, so a code without blanks can only match
    // a whole granted code.
    const QStringList granted = rights.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return granted.contains(code);
}

} // namespace RightCodes

bool HasRight(ModuleId moduleId, const QString& item)
{
    return HasRightCode(RightCode(moduleId, item));
}

bool HasRightCode(const QString& code)
{
    const CKvApp* app = KvApp();
    return app && app->HasRight(code);
}
