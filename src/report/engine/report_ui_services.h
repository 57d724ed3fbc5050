#pragma once

#include "core/app/ui_services.h"

#include <QString>
#include <QStringList>

class CBbSaveForm;

// What the report module's logic asks of the user: the password and
// catalogue-entry dialogs, file dialogs, the please-wait popup, the wait
// cursor and the report window's status line. The defaults are a run without windows:
// every dialog is cancelled.
class IReportUiServices
{
public:
    virtual ~IReportUiServices() = default;

    // The password dialog: true once the typed password matches stored.
    virtual bool CheckPassword(const QString& name, const QString& stored) { return false; }
    // The report save dialog over its form; true on OK.
    virtual bool EditCatalogEntry(CBbSaveForm& form) { return false; }
    // A save-file dialog proposing name; the chosen path, empty on cancel.
    virtual QString AskSaveFile(const QString& filter, const QString& defaultSuffix, const QString& name)
    {
        return QString();
    }
    // The report-file dialog: the chosen files and the read-only box.
    virtual bool AskOpenReportFiles(QStringList& paths, bool& readOnly) { return false; }
    virtual void ShowWait(bool show) {}
    // The wait cursor alone, for a short wait such as a report's opening.
    virtual void ShowWaitCursor(bool show) {}
    // The active report window's status line.
    virtual void ShowStatus(const QString& text) {}
    // A report was saved: the report tree selects it and refills.
    virtual void ReportSaved(int nNo, const QString& sSubNo) {}
};

inline IReportUiServices& ReportUi()
{
    return KvUiServices<IReportUiServices>::Get();
}

// Shows the please-wait popup while it lives.
class CReportWait
{
public:
    CReportWait() { ReportUi().ShowWait(true); }
    ~CReportWait() { ReportUi().ShowWait(false); }
    CReportWait(const CReportWait&) = delete;
    CReportWait& operator=(const CReportWait&) = delete;
};

// Shows the wait cursor while it lives.
class CReportWaitCursor
{
public:
    CReportWaitCursor() { ReportUi().ShowWaitCursor(true); }
    ~CReportWaitCursor() { ReportUi().ShowWaitCursor(false); }
    CReportWaitCursor(const CReportWaitCursor&) = delete;
    CReportWaitCursor& operator=(const CReportWaitCursor&) = delete;
};
