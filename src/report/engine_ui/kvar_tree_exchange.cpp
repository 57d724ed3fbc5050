// The report tree's group and exchange commands.
#include "core/session/command_ids.h"
#include "report/engine/bb_data_type.h"
#include "report/engine_ui/bb_exchange_dlg.h"
#include "report/engine_ui/bb_group_dlg.h"
#include "report/engine_ui/bb_group_format_dlg.h"
#include "report/engine_ui/bb_group_open_dlg.h"
#include "report/engine_ui/kvar_tree.h"

// Both tests come before any dialog is built, so the cases below can rely on a non-null db and an
// enabled command.
void CKvarTree::RunGroupOrExchange(int command)
{
    CDaoDatabase* db = Database();
    if (!db || !IsCommandEnabled(command))
        return;
    switch (command) {
    case CommandId::ReportOpenByGroup: {
        CBbGroupOpenDlg dlg(db, this);
        if (dlg.exec() == QDialog::Accepted && m_pType)
            m_pType->OpenByGroup(dlg.Paths());
        break;
    }
    case CommandId::ReportGroups: {
        CBbGroupDlg dlg(db, this);
        dlg.exec();
        break;
    }
    case CommandId::ReportGroupFormats: {
        CBbGroupFormatDlg dlg(db, this);
        dlg.exec();
        break;
    }
    case CommandId::ReportExport:
    case CommandId::ReportLoad: {
        const CKvSession session = Session();
        // The dialog's session joins the tree's own database to the year, operator and unit name
        // that Session() returned.
        CBbExchangeDlg dlg(
            command == CommandId::ReportExport ? CBbExchange::Export : CBbExchange::Load,
            CKvSession(db, session.Year(), session.OperatorNo(), session.OperatorName(), session.UnitName()), this);
        dlg.exec();
        // The result of exec() is not looked at, so a load refreshes the tree even after a cancel;
        // an export changes nothing here that the tree would have to reread.
        if (command == CommandId::ReportLoad)
            OnRefresh();
        break;
    }
    default: break;
    }
}
