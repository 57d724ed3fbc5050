#pragma once

#include "admin/sql_maintenance.h"
#include "ui/dialog/kv_dlg.h"

class QPlainTextEdit;
class QPushButton;

// "SQL语言数据维护": a statement typed or read from a file runs against the
// open year file, and is committed only when the user says so. Enter, also
// in the edit, runs it (Ctrl+Enter breaks the line); the dialog stays open
// until 关闭.
class CSqlToolDlg : public CKvDlg
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 795;

    explicit CSqlToolDlg(CKvApp& app, QWidget* parent = nullptr);

    // 执行SQL: runs the statement and keeps the dialog open.
    bool CheckInput() override;
    void OnReadSql();
    void OnSaveSql();

    QPlainTextEdit* Edit() const { return m_pEdit; }
    QPushButton* ReadButton() const { return m_pRead; }
    QPushButton* SaveButton() const { return m_pSave; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The file dialog for reading or saving; empty when cancelled.
    QString ChooseFile(bool save);

    CKvApp& m_app;
    CSqlMaintenance m_sql;
    QPlainTextEdit* m_pEdit;
    QPushButton* m_pRead;
    QPushButton* m_pSave;
};
