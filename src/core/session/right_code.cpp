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
    // a whole granted code: one found with a blank or an end on each side.
    // Asked for every command rule on every refresh, it allocates nothing.
    for (qsizetype at = rights.indexOf(code); at >= 0; at = rights.indexOf(code, at + 1)) {
        const qsizetype end = at + code.size();
        if ((at == 0 || rights[at - 1] == QLatin1Char(' ')) && (end == rights.size() || rights[end] == QLatin1Char(' ')))
            return true;
    }
    return false;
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
