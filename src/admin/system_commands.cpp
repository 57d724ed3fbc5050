/*
 * Carries out the system commands for compaction, interface data and the log viewer. Each On...
 * handler asks Allowed first and returns false if the rule fails; after that it returns true even
 * when the user cancels or the work reports an error, so true says nothing about success. Both
 * compaction commands meet in Compact, which differs only in the database, the log category and
 * the text. The interface data commands let the user choose a folder and pass it to
 * CInterfaceData.
 */
#include "admin/system_commands.h"

#include "admin/admin_ui_services.h"
#include "admin/admin_wait.h"
#include "admin/file_compactor.h"
#include "admin/interface_data.h"
#include "core/app/app_services.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/session/command_ids.h"
#include "core/session/command_rules.h"

#include <QFileInfo>

namespace {
// Log categories of the framework (module 0).
constexpr int kLogCompactDataFile = 8; // 整理数据文件
constexpr int kLogCompactLogFile = 9;  // 整理日志文件

// The interface data's folder browser opens at the year file's folder.
QString YearFileFolder(CKvApp& app)
{
    CDaoDatabase* db = app.GetEnv().GetDatabase();
    // Without an open year file the folder browser gets an empty start folder.
    return db && db->IsOpen() ? QFileInfo(db->GetName()).absolutePath() : QString();
}
} // namespace

CSystemCommands::CSystemCommands(CKvApp& app) : m_app(app) {}

bool CSystemCommands::Allowed(int commandId) const
{
    // The state is gathered anew on each call, so a changed operator, changed rights or a closed
    // child window count at once.
    CommandState state;
    state.operatorNo = m_app.GetEnv().GetOperatorNo();
    state.rights = m_app.GetEnv().GetRights();
    state.hasActiveChildFrame = HasActiveChildFrame();
    return CommandRules::IsEnabled(commandId, state);
}

void CSystemCommands::Compact(bool logFile)
{
    CDaoDatabase* db = logFile ? AdminUi().GetLogDatabase() : m_app.GetEnv().GetDatabase();
    if (!db || !db->IsOpen())
        return;
    CompactResult r;
    {
        // The inner block ends the wait before a message box opens; the result is declared outside
        // it to survive.
        CAdminWait wait;
        r = CFileCompactor(db).Run();
    }
    if (!r.error.isEmpty()) {
        KvMessageBox(r.error, MsgIcon::Error);
        return;
    }
    const QString head = logFile ? QStringLiteral("当前日志文件：“%1”\n") : QStringLiteral("当前年度文件：“%1”\n");
    // Written only after a compaction without error, and after the work on the file is over.
    AppServices::WriteLog(AppServices::kFrameworkModule, logFile ? kLogCompactLogFile : kLogCompactDataFile, QString());
    KvMessageBox(head.arg(r.path) + CFileCompactor::SizeText(r.sizeBefore, r.sizeAfter));
}

bool CSystemCommands::OnCompactDataFile()
{
    if (!Allowed(CommandId::CompactDataFile))
        return false;
    Compact(false);
    return true;
}

bool CSystemCommands::OnCompactLogFile()
{
    if (!Allowed(CommandId::CompactLogFile))
        return false;
    // Asked after the rule, so an operator without the right never sees this message. It still
    // counts as handled.
    if (!AdminUi().IsLogSwitchOn()) {
        KvMessageBox(QStringLiteral("日志开关未打开！"), MsgIcon::Error);
        return true;
    }
    Compact(true);
    return true;
}

bool CSystemCommands::OnViewLog()
{
    if (!Allowed(CommandId::ViewLog))
        return false;
    // Modules are asked in their registered order, and the first one that opens a log viewer ends
    // the search. When none does, nothing is shown.
    for (const auto& type : m_app.DataTypes())
        if (type->OpenOperationLog())
            break;
    return true;
}

bool CSystemCommands::OnExportInterfaceData()
{
    if (!Allowed(CommandId::ExportInterfaceData))
        return false;
    const QString folder = AdminUi().BrowseFolder(YearFileFolder(m_app));
    if (folder.isEmpty())
        return true;
    CInterfaceData(m_app).Export(folder);
    return true;
}

bool CSystemCommands::OnImportInterfaceData()
{
    if (!Allowed(CommandId::ImportInterfaceData))
        return false;
    const QString folder = AdminUi().BrowseFolder(YearFileFolder(m_app));
    if (folder.isEmpty())
        return true;
    ImportInterfaceData(folder);
    return true;
}

bool CSystemCommands::ImportInterfaceData(const QString& folder)
{
    // No rule is checked here: that is left to the caller. The result is that of the import
    // itself, which the menu handler does not pass on.
    return CInterfaceData(m_app).Import(folder);
}
