/*
 * Builds the list of rights that can be granted and checks one code against the session's rights.
 * Codes and names are two parallel lists, filled from the fixed table, then the modules' shared
 * rights, then each module's own items.
 */
#include "core/app/kv_app.h"

#include "core/session/right_code.h"

namespace {

// The framework's own rights, the first entries of the rights list.
struct FrameworkRight {
    const char* code;
    const char* name;
};
// InsertInitialRows skips index 0 of the finished list when it grants rights to operator 102, so
// "0001" must stay the first entry.
constexpr FrameworkRight kFrameworkRights[] = {
    {"0001", "系统管理"},         {"0006", "数据备份"},         {"0003", "数据关系检测"},
    {"0004", "数据关系主题操纵"}, {"0005", "特殊打印设置"},     {"0007", "SQL语言数据维护"},
};

} // namespace

void CKvApp::GetRightsList(QStringList& codes, QStringList& names)
{
    codes.clear();
    names.clear();
    for (const FrameworkRight& r : kFrameworkRights) {
        codes << QString::fromUtf8(r.code);
        names << QString::fromUtf8(r.name);
    }
    for (const auto& t : DataTypes()) {
        QStringList shared, sharedNames;
        t->GetSharedRights(shared, sharedNames);
        for (int i = 0; i < shared.size(); ++i) {
            // A shared code that several modules report is listed once, under the name met first.
            if (!codes.contains(shared[i])) {
                codes << shared[i];
                // value(i) gives an empty name when the module returned too few, which keeps both
                // lists the same length.
                names << sharedNames.value(i);
            }
        }
    }
    for (const auto& t : DataTypes()) {
        QStringList items, itemNames;
        t->GetRights(items, itemNames);
        for (int i = 0; i < items.size(); ++i) {
            codes << RightCode(t->m_nModuleId, items[i]);
            names << itemNames.value(i);
        }
    }
}

bool CKvApp::HasRight(const QString& code) const
{
    return RightCodes::Contains(m_env.GetRights(), code);
}
