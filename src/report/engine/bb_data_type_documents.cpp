/*
 * Links the report tab to its tree and opens reports in windows. The refresh, new, open and
 * saved-report calls go to the tree window and do nothing while none is set. Files picked in the
 * dialog and files of a group both go one by one through OpenReportDocument, which hands them to
 * the document template. They carry -1 as report number and an empty sub-number, since they are
 * named by path alone.
 */
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "report/engine/bb_data_type.h"
#include "report/engine/report_groups.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_doc_template.h"
#include "report/engine/report_tree_window.h"
#include "report/engine/report_ui_services.h"

void CBbDataType::RefreshModuleWindow()
{
    if (m_pTree)
        m_pTree->Fill();
}

void CBbDataType::NewForm()
{
    if (m_pTree)
        m_pTree->OnNew();
}

void CBbDataType::OpenForm()
{
    if (m_pTree)
        m_pTree->OnOpen();
}

bool CBbDataType::CanOpenForm(bool create) const
{
    return m_pTree && m_pTree->CanRun(create ? CommandId::New : CommandId::Open);
}

CKvarDoc* CBbDataType::OpenReportDocument(const QString& path, bool fromDatabase, int nNo, const QString& sSubNo,
                                          bool readOnly)
{
    CKvarDocTemplate& reports = KvarDocTemplate();
    if (!reports.HasWindowMaker()) {
        KvMessageBox(QStringLiteral("没有安装报表处理模块！"), MsgIcon::Error);
        return nullptr;
    }
    return reports.OpenReport(path, fromDatabase, nNo, sSubNo, readOnly, true, SessionSource());
}

void CBbDataType::OnOpenReportFile()
{
    QStringList paths;
    bool readOnly = false;
    if (!ReportUi().AskOpenReportFiles(paths, readOnly))
        return;
    // The returned window is not looked at, so a null for one path leaves the loop running for the
    // rest.
    for (const QString& path : paths)
        OpenReportDocument(path, false, -1, QString(), readOnly);
}

void CBbDataType::OpenByGroup(const QStringList& paths)
{
    for (const QString& path : paths) {
        const QString file = ReportGroups::FilePathOf(path);
        if (file.isEmpty())
            KvMessageBox(ReportGroups::InvalidPathMessage(path), MsgIcon::Error);
        else
            OpenReportDocument(file, false, -1, QString(), false);
    }
}

void CBbDataType::ShowSavedReport(int nNo, const QString& sSubNo)
{
    // Being static, it finds the module object through the application.
    auto* type = KvApp() ? dynamic_cast<CBbDataType*>(KvApp()->FindDataType(kModuleId)) : nullptr;
    if (!type || !type->m_pTree)
        return;
    type->m_pTree->SetPath(nNo, sSubNo);
    type->m_pTree->Fill();
}
