#include "core/login/initial_password.h"

#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "core/session/operator.h"

namespace KvInitialPassword {

namespace {
constexpr long kItem = 1;
} // namespace

QString Load(CDaoDatabase* settings)
{
    if (!settings)
        return QString();
    const QString value = CSysCsTab(settings).GetValue(SysCsGroup::InitialPassword, kItem).trimmed();
    // Only a digest is honoured: a value kept in clear is no password setting.
    return value.startsWith(QLatin1Char('$')) ? value : QString();
}

void Save(CDaoDatabase* settings, const QString& typed)
{
    CSysCsTab tab(settings);
    if (typed.isEmpty()) {
        tab.DeleteRow(SysCsGroup::InitialPassword, kItem);
        return;
    }
    CSysCsTab row;
    row.SetValues(SysCsGroup::InitialPassword, kItem, QStringLiteral("初始口令"), COperator::MakePasswordText(typed));
    tab.ReplaceRow(row);
}

} // namespace KvInitialPassword
