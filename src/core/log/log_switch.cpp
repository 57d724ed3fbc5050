/*
 * Reads the operation-log switch as trimmed text, so even "00" counts as on.
 */
#include "core/log/log_switch.h"

#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"

bool ReadLogSwitch(CDaoDatabase* settings)
{
    const CSysCsTab cs(settings);
    return cs.GetValue(SysCsGroup::LogSwitchOrBookPattern, 0).trimmed() != QLatin1String("0");
}
