#pragma once

#include "ui/dialog/kv_dlg.h"
#include "ui/edit/mask_edit.h"

#include <QString>
#include <QStringList>

class CKvApp;
class QLineEdit;
class QListWidget;
class QPushButton;

// Dialog 813 "建立新年度数据文件": lists the year files of a folder and
// creates the file of a new year there (CNewYearFile does the work). It
// stays open after each creation and is left with "&X.关闭". Deleting a
// listed year file with the Delete key is allowed only when the caller
// allows it (the administrator's command, never the login forms).
class CNewYearFileDlg : public CKvDlg
{
    Q_OBJECT
public:
    CNewYearFileDlg(CKvApp& app, const QString& folder, QWidget* parent = nullptr);

    void SetDeleteAllowed(bool allowed) { m_deleteAllowed = allowed; }

    // The folder (with a trailing "/") and year of the file created last;
    // empty when none was created.
    QString CreatedFolder() const { return m_createdFolder; }
    QString CreatedYear() const { return m_createdYear; }
    QString CreatedPath() const;

    QLineEdit* FolderEdit() const { return m_folder; }
    QLineEdit* YearEdit() const { return m_year; }
    QListWidget* YearList() const { return m_list; }
    QPushButton* NewButton() const { return m_new; }

    // The steps of the dialog, public for the keyboard and for tests.
    void OnFolderChange();
    void OnYearChange();
    void OnBrowse();
    // "&N.新建" (OK): creates the file; the dialog always stays open.
    bool CheckInput() override;
    void OnCreate();
    void OnDeleteSelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CKvApp& m_app;
    QString m_ext;
    bool m_deleteAllowed = false;
    CMaskEdit* m_folder;
    CMaskEdit* m_year;
    QListWidget* m_list;
    QPushButton* m_new;
    QString m_createdFolder;
    QString m_createdYear;
};
