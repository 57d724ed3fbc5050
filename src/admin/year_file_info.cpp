/*
 * Reads and stores the year file's descriptive texts and switches the operation log. Save works in
 * a fixed order: year file first, then the session's copy, then the log note, and the switch last.
 * The switch is kept in the settings database, so its change is a second transaction, separate
 * from that of the texts.
 */
#include "admin/year_file_info.h"

#include "admin/admin_ui_services.h"
#include "core/app/app_services.h"
#include "core/app/kv_app.h"
#include "core/db/dao_database.h"
#include "core/log/kv_log.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"

namespace {
constexpr int kLogYearFileInfo = 2;
} // namespace

CYearFileInfo::CYearFileInfo(CKvApp& app) : m_app(app) {}

CYearFileInfoValues CYearFileInfo::Current() const
{
    CKvEnv& env = m_app.GetEnv();
    // The values fill the struct by position, so their order must follow its fields.
    return {env.GetUnitName(), env.GetLegalRep(), env.GetSupervisor(), env.GetIdentCode(), m_app.IsLogOn()};
}

bool CYearFileInfo::CanSave(const CYearFileInfoValues& values) const
{
    // The comparison includes logOn, so a changed switch alone is enough to save. The legal
    // representative and the ident code may be empty.
    return !(values == Current()) && !values.unitName.isEmpty() && !values.supervisor.isEmpty();
}

void CYearFileInfo::Save(const CYearFileInfoValues& values)
{
    CKvEnv& env = m_app.GetEnv();
    CDaoDatabase* db = env.GetDatabase();
    {
        CDaoTransaction tr(db);
        // The parameters bind by position, and this order differs from the struct's. There is no
        // Where, so whatever rows SYSTAB has are updated.
        db->Execute(QStringLiteral("Update SYSTAB Set NA = ?, AN = ?, KJ = ?, T1 = ?"),
                    {values.unitName, values.identCode, values.supervisor, values.legalRep});
        tr.Commit();
    }
    // Only after the commit, so a failed update leaves the session with the old texts. T13 is not
    // edited here and is passed back unchanged.
    env.SetUnitInfo(values.unitName, values.supervisor, values.legalRep, env.GetT13());
    env.SetIdentCode(values.identCode);
    AppServices::WriteLog(AppServices::kFrameworkModule, kLogYearFileInfo,
                          QStringLiteral("修改主体及主管名为：%1 和 %2").arg(values.unitName, values.supervisor));
    if (values.logOn != m_app.IsLogOn())
        SetLogSwitch(values.logOn);
}

void CYearFileInfo::SetLogSwitch(bool on)
{
    CDaoDatabase* settings = m_app.GetSettingsDatabase();
    const long group = SysCsGroup::LogSwitchOrBookPattern;
    {
        CDaoTransaction tr(settings);
        CSysCsTab rows(settings);
        // Off is stored as a row with "0", on as no row at all. Deleting first also keeps a
        // repeated switch-off from adding a second row.
        rows.DeleteRow(group, 0);
        if (!on) {
            CSysCsTab row;
            row.SetValues(group, 0, QStringLiteral("日志开关"), QStringLiteral("0"));
            rows.InsertRow(row, nullptr, dbFailOnError);
        }
        tr.Commit();
    }
    // The work session's end is still written while the switch is on.
    if (on) {
        m_app.SetLogOn(true);
        CKvLog::BeginWork(QString());
    } else {
        CKvLog::EndWork(QString());
        m_app.SetLogOn(false);
    }
}
