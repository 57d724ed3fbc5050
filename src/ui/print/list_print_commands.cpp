/*
 * Runs a list's print job or page set-up dialog on a database opened just for that command, and
 * routes the list controls' own commands here. The handler that InstallListPrinting sets gets the
 * list, command, print key and name, and passes them on with the list's database name. Printer
 * set-up needs no database and goes straight to the application's printer.
 */
#include "ui/print/list_print_commands.h"

#include "core/db/dao_database.h"
#include "core/session/command_ids.h"
#include "ui/list/kv_list_ctrl.h"
#include "ui/print/app_printer.h"
#include "ui/print/list_ctrl_print_data.h"
#include "ui/print/list_page_setup_dlg.h"
#include "ui/print/list_print.h"
#include "ui/print/special_print_dlg.h"

namespace ListPrintCommands {

bool Print(const IListPrintData& data, int printKey, const QString& title, const QString& databasePath, int command)
{
    // Declared before the job, so it is destroyed after it and the job's pointer to it stays
    // valid.
    CDaoDatabase db;
    db.Open(databasePath);
    CListPrint job(&data, &db);
    // The key must be set before the job runs, since the job loads its settings by it while
    // preparing.
    job.m_set.m_nPrintKey = printKey;
    job.m_set.m_sText[CListPrintSet::Title] = title;
    return job.Print(command);
}

bool PageSetup(int printKey, const QString& title, const QString& databasePath, QWidget* parent)
{
    CDaoDatabase db;
    db.Open(databasePath);
    CListPageSetupDlg dlg(parent);
    dlg.Settings().m_nPrintKey = printKey;
    dlg.Settings().m_sText[CListPrintSet::Title] = title;
    dlg.SetDatabase(&db);
    dlg.InitDialog();
    return dlg.exec() == QDialog::Accepted;
}

void SpecialPrintSettings(CDaoDatabase* yearDb, QWidget* parent)
{
    CSpecialPrintDlg dlg(yearDb, parent);
    dlg.InitDialog();
    dlg.exec();
}

void InstallListPrinting()
{
    CKvListCtrl::SetPrintHandler([](CKvListCtrl& list, int command, int key, const QString& name) {
        switch (command) {
        case CommandId::FilePrint: {
            const CListCtrlPrintData data(&list);
            Print(data, key, name, list.DatabaseName(), command);
            break;
        }
        case CommandId::FilePageSetup:
            PageSetup(key, name, list.DatabaseName(), list.window());
            break;
        case CommandId::FilePrintSetup:
            AppPrinter().OnFilePrintSetup(list.window());
            break;
        default:
            break;
        }
    });
}

} // namespace ListPrintCommands
