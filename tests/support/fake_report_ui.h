#pragma once

#include "report/engine/bb_password_check.h"
#include "report/engine/bb_save_form.h"
#include "report/engine/report_ui_services.h"

#include <QList>
#include <QStringList>

#include <functional>

// The report module's user-interface services for tests: passwords are
// answered from a queue of typed texts (an empty queue cancels), the save
// dialog and file dialogs by the functions set (unset: cancelled). It keeps
// what was asked. Installed while it lives.
class CFakeReportUi final : public IReportUiServices
{
public:
    QStringList typedPasswords;           // one per password dialog; none left: cancelled
    QStringList passwordNames;            // the names the dialogs showed
    std::function<bool(CBbSaveForm&)> editEntry;
    QString saveFile;                     // the path a save dialog answers
    QStringList proposedNames;            // the names save dialogs proposed
    QStringList openFiles;
    bool openReadOnly = false;
    QStringList statuses;
    QList<QPair<int, QString>> saved;     // ReportSaved calls

    bool CheckPassword(const QString& name, const QString& stored) override
    {
        passwordNames << name;
        while (!typedPasswords.isEmpty()) {
            const QString typed = typedPasswords.takeFirst();
            if (BbPasswordCheck::Refusal(typed, stored).isEmpty())
                return true;
        }
        return false;
    }
    bool EditCatalogEntry(CBbSaveForm& form) override { return editEntry && editEntry(form); }
    QString AskSaveFile(const QString&, const QString&, const QString& name) override
    {
        proposedNames << name;
        return saveFile;
    }
    bool AskOpenReportFiles(QStringList& paths, bool& readOnly) override
    {
        paths = openFiles;
        readOnly = openReadOnly;
        return !openFiles.isEmpty();
    }
    void ShowStatus(const QString& text) override { statuses << text; }
    void ReportSaved(int nNo, const QString& sSubNo) override { saved.append({nNo, sSubNo}); }

private:
    KvScopedUiServices<IReportUiServices> m_installed{*this};
};
