/*
 * Registers the system commands in the main window's command table and builds the system menu from
 * them. Handlers are first collected by command id, then joined to the texts of CommandRules, and
 * the admin dialogs add theirs before the menu is filled. The resulting object belongs to the
 * window as its QObject child.
 */
#include "admin_ui/system_command_set.h"

#include "admin/system_commands.h"
#include "admin_ui/admin_dialog_commands.h"
#include "core/app/kv_app.h"
#include "core/session/command_ids.h"
#include "core/session/command_rules.h"
#include "formula_ui/data_check_dlg.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/print/app_printer.h"
#include "ui/print/list_print_commands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <functional>
#include <map>

CSystemCommandSet::CSystemCommandSet(CKvApp& app, CKvMainFrm& frame)
    : QObject(&frame)
    , m_commands(std::make_unique<CSystemCommands>(app))
{
    using namespace CommandId;
    // The handlers keep this bare pointer, which is valid as long as the set that owns m_commands.
    // They also hold app and frame by reference.
    CSystemCommands* cmds = m_commands.get();
    const std::map<int, std::function<void()>> handlers = {
        {CompactDataFile, [cmds] { cmds->OnCompactDataFile(); }},
        {CompactLogFile, [cmds] { cmds->OnCompactLogFile(); }},
        {ViewLog, [cmds] { cmds->OnViewLog(); }},
        {ImportInterfaceData, [cmds] { cmds->OnImportInterfaceData(); }},
        {ExportInterfaceData, [cmds] { cmds->OnExportInterfaceData(); }},
        {DataCheck,
         [&app] {
             // The rule is tested again at the moment of the call, before any dialog opens.
             if (!CommandRules::IsEnabledNow(DataCheck))
                 return;
             CDataCheckDlg dlg(app.Session());
             dlg.exec();
         }},
        {SpecialPrintSetup,
         [&app, &frame] {
             if (!CommandRules::IsEnabledNow(SpecialPrintSetup))
                 return;
             ListPrintCommands::SpecialPrintSettings(app.GetEnv().GetDatabase(), &frame);
         }},
        {FilePrintSetup,
         [&frame] {
             if (!CommandRules::IsEnabledNow(FilePrintSetup))
                 return;
             AppPrinter().OnFilePrintSetup(&frame);
         }},
    };
    CKvCommandTable& table = frame.Commands();
    for (const CommandRule& rule : CommandRules::All()) {
        // An id already in the table keeps its entry and handler.
        if (table.Contains(rule.id))
            continue;
        const auto it = handlers.find(rule.id);
        // A rule without a handler here is still added, with an empty one, so its id and text are
        // present.
        table.Add(rule.id, rule.text, it == handlers.end() ? CKvCommandTable::Handler() : it->second);
    }
    InstallAdminDialogCommands(app, frame);

    m_menu = new QMenu(QStringLiteral("系统(&Y)"), &frame);
    table.FillMenu(m_menu, {Login, 0, Operators, Password, 0, NewYearFile, YearFileInfo, YearEnd, BusinessMonth, 0,
                            CompactDataFile, CompactLogFile, ViewLog, 0, Backup, Restore, 0, DataCheck,
                            SpecialPrintSetup, SqlTool, 0, ImportInterfaceData, ExportInterfaceData, 0,
                            FilePrintSetup});
    QMenuBar* bar = frame.menuBar();
    const QList<QAction*> menus = bar->actions();
    // Inserting before the second menu makes this one second: File, Edit becomes File, System,
    // Edit. With fewer than two menus the null pointer makes insertMenu append.
    QAction* after = menus.size() > 1 ? menus[1] : nullptr;
    bar->insertMenu(after, m_menu);
}

// Defined here because unique_ptr needs the complete CSystemCommands to delete it, and the header
// only declares that class.
CSystemCommandSet::~CSystemCommandSet() = default;

CSystemCommandSet* InstallSystemCommands(CKvApp& app, CKvMainFrm& frame)
{
    return new CSystemCommandSet(app, frame);
}
