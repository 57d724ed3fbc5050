#pragma once

#include "report/engine/report_ui_services.h"

#include <memory>

class CWaitPopup;

// The report module's dialogs, file dialogs and waits on the screen.
class CReportUiServices final : public IReportUiServices
{
public:
    CReportUiServices();
    ~CReportUiServices() override;

    bool CheckPassword(const QString& name, const QString& stored) override;
    bool EditCatalogEntry(CBbSaveForm& form) override;
    // Starts in the folder used last (home at first).
    QString AskSaveFile(const QString& filter, const QString& defaultSuffix, const QString& name) override;
    bool AskOpenReportFiles(QStringList& paths, bool& readOnly) override;
    void ShowWait(bool show) override;
    void ShowWaitCursor(bool show) override;
    void ShowStatus(const QString& text) override;
    void ReportSaved(int nNo, const QString& sSubNo) override;

    // The folder the report file dialogs start in.
    static QString LastFolder();
    static void SetLastFolder(const QString& folder);

    // Installs the services once for the program's run.
    static void Install();

private:
    std::unique_ptr<CWaitPopup> m_wait;
    int m_waits = 0;
};
