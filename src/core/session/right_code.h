#pragma once

#include "core/app/kv_data_type.h"

#include <QString>

// A right is a four-character code: the two-digit module id followed by a
// two-digit item ("0713" is item 13 of module 7). The operator's rights string
// holds the granted codes, each followed by one blank.
namespace RightCodes {
// The last four characters of the module id + 100 followed by the item.
QString Make(ModuleId moduleId, const QString& item);
// True when the rights string holds the code as a whole code. An empty code
// or one holding a blank is never granted.
bool Contains(const QString& rights, const QString& code);
} // namespace RightCodes

// The code of an item of a module ("0713" for module 7, item "13").
inline QString RightCode(ModuleId moduleId, const QString& item)
{
    return RightCodes::Make(moduleId, item);
}

// Tests against the rights string of the application's session; false while
// no application is installed.
bool HasRight(ModuleId moduleId, const QString& item);
bool HasRightCode(const QString& code);
