/*
 * Gives the user an editor for SQL text, with buttons to run it, load it from a file and save it
 * to one. The run button and plain Enter both go through accept to CheckInput, which passes the
 * whole text to m_sql and refuses to close, so only reject ends the dialog. Reading and saving
 * share one file chooser and treat an empty path as a cancel.
 */
#include "admin_ui/sql_tool_dlg.h"

#include "core/app/kv_app.h"
#include "core/path/file_path.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CSqlToolDlg::CSqlToolDlg(CKvApp& app, QWidget* parent)
    : CKvDlg(kDialogId, parent)
    , m_app(app)
    , m_sql(app)
    , m_pEdit(new QPlainTextEdit(this))
    , m_pRead(new QPushButton(QStringLiteral("&R.读取SQL"), this))
    , m_pSave(new QPushButton(QStringLiteral("&W.保存SQL"), this))
{
    setWindowTitle(QStringLiteral("SQL语言数据维护"));
    SetEnterMovesFocus(false);
    m_pEdit->setObjectName(QStringLiteral("1000"));
    // QPlainTextEdit would turn Enter into a line break itself, so the dialog has to see the key
    // first.
    m_pEdit->installEventFilter(this);
    m_pRead->setObjectName(QStringLiteral("1063"));
    m_pSave->setObjectName(QStringLiteral("1064"));
    auto* run = new QPushButton(QStringLiteral("&E.执行SQL"), this);
    run->setDefault(true);
    SetOkButton(run);
    auto* close = new QPushButton(QStringLiteral("&X.关闭"), this);
    // An auto-default button becomes the default while it has the focus; switching that off leaves
    // Enter to the run button.
    for (QPushButton* b : {m_pRead, m_pSave, close})
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pRead);
    buttons->addWidget(m_pSave);
    buttons->addStretch(1);
    buttons->addWidget(run);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pEdit);
    layout->addLayout(buttons);
    resize(560, 320);

    connect(run, &QPushButton::clicked, this, &CSqlToolDlg::accept);
    connect(close, &QPushButton::clicked, this, &CSqlToolDlg::reject);
    connect(m_pRead, &QPushButton::clicked, this, &CSqlToolDlg::OnReadSql);
    connect(m_pSave, &QPushButton::clicked, this, &CSqlToolDlg::OnSaveSql);
}

bool CSqlToolDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pEdit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Tests for the Ctrl bit only, so Ctrl+Shift+Enter also breaks the line. Either way
            // the key is consumed, and the edit does not handle it a second time.
            if (key->modifiers() & Qt::ControlModifier)
                m_pEdit->insertPlainText(QStringLiteral("\n"));
            else
                accept();
            return true;
        }
    }
    return CKvDlg::eventFilter(watched, event);
}

bool CSqlToolDlg::CheckInput()
{
    // The text stays in the edit after the run, ready to be corrected and run again.
    m_sql.Run(m_pEdit->toPlainText());
    return false;
}

QString CSqlToolDlg::ChooseFile(bool save)
{
    QFileDialog dlg(this);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setNameFilter(QStringLiteral("SQL语句(*.sql)"));
    // A name typed without an extension gets this one: "report" becomes "report.sql".
    dlg.setDefaultSuffix(QStringLiteral("sql"));
    dlg.setDirectory(m_app.GetEnv().GetDataFolder());
    // Proposes the unit's name as file name, passed through SafeFileName because a unit name is
    // free text.
    dlg.selectFile(SafeFileName(m_app.GetEnv().GetUnitName()));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().first();
}

void CSqlToolDlg::OnReadSql()
{
    const QString path = ChooseFile(false);
    QString text;
    // The file is read into a local string, so a cancel or a failed read leaves the edit
    // untouched. A successful read replaces the whole text and, as setPlainText does, clears the
    // undo history.
    if (path.isEmpty() || !CSqlMaintenance::ReadFile(path, text))
        return;
    m_pEdit->setPlainText(text);
    m_pEdit->setFocus();
}

void CSqlToolDlg::OnSaveSql()
{
    const QString text = m_pEdit->toPlainText();
    // With nothing to save the file dialog does not even open.
    if (text.isEmpty())
        return;
    const QString path = ChooseFile(true);
    if (!path.isEmpty() && CSqlMaintenance::WriteFile(path, text))
        m_pEdit->setFocus();
}
