/*
 * Puts the report engine's questions, file choosers, wait signs and status texts on the screen,
 * behind the IReportUiServices interface. Install() hands out one static object, so the wait popup
 * and its counter are shared by all who call through it. Both file choosers start in a folder kept
 * in the user settings and store the new folder once a file was picked. The password and catalogue
 * dialogs come down to a bool that is true only when they were accepted.
 */
#include "report/engine_ui/report_ui_services.h"

#include "core/app/user_settings.h"
#include "report/engine/bb_data_type.h"
#include "report/engine_ui/bb_password_check_dlg.h"
#include "report/engine_ui/bb_save_dlg.h"
#include "report/engine_ui/kvar_file_dialog.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/wait_popup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QStatusBar>

namespace {

QString FolderKey()
{
    return KvUserSettings::AppKey() + QStringLiteral("/Report/LastFolder");
}

// The active window, or the main window while none is (a question just
// answered): a dialog opens over its window, never alone in the middle of
// the screen.
QWidget* DialogParent()
{
    QWidget* active = QApplication::activeWindow();
    return active ? active : KvMainWindow();
}

} // namespace

// Constructor and destructor are defined here because the header only forward-declares CWaitPopup,
// and unique_ptr needs the complete type to delete it.
CReportUiServices::CReportUiServices() = default;
CReportUiServices::~CReportUiServices() = default;

bool CReportUiServices::CheckPassword(const QString& name, const QString& stored)
{
    CBbPasswordCheckDlg dlg(name, stored, DialogParent());
    return dlg.exec() == QDialog::Accepted;
}

bool CReportUiServices::EditCatalogEntry(CBbSaveForm& form)
{
    CBbSaveDlg dlg(form, DialogParent());
    return dlg.exec() == QDialog::Accepted;
}

QString CReportUiServices::LastFolder()
{
    const QString folder = KvUserSettings::Value(FolderKey()).toString();
    // A remembered folder that was deleted since, or was never stored, gives way to the home
    // folder.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void CReportUiServices::SetLastFolder(const QString& folder)
{
    KvUserSettings::SetValue(FolderKey(), folder);
}

QString CReportUiServices::AskSaveFile(const QString& filter, const QString& defaultSuffix, const QString& name)
{
    CKvarFileDialog dlg(QFileDialog::AcceptSave, filter, DialogParent());
    dlg.setDefaultSuffix(defaultSuffix);
    dlg.setDirectory(LastFolder());
    dlg.selectFile(name);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    const QString path = dlg.selectedFiles().first();
    SetLastFolder(QFileInfo(path).absolutePath());
    return path;
}

bool CReportUiServices::AskOpenReportFiles(QStringList& paths, bool& readOnly)
{
    CKvarFileDialog dlg(QFileDialog::AcceptOpen,
                        QStringLiteral("朔禾岚报表文件(*.BSJ;*.JVQ)|*.BSJ;*.JVQ|朔禾岚报表子表文件(*.BSJ)|*.BSJ|"
                                       "朔禾岚报表文件(*.JVQ)|*.JVQ||"),
                        DialogParent());
    dlg.setWindowTitle(QStringLiteral("打开报表文件"));
    dlg.setFileMode(QFileDialog::ExistingFiles);
    dlg.setDefaultSuffix(QStringLiteral("BSJ"));
    dlg.setDirectory(LastFolder());
    // On a cancel both out parameters keep the caller's values.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    paths = dlg.selectedFiles();
    readOnly = dlg.ReadOnlyChosen();
    if (!paths.isEmpty())
        SetLastFolder(QFileInfo(paths.first()).absolutePath());
    return !paths.isEmpty();
}

void CReportUiServices::ShowWait(bool show)
{
    // Nested waits are counted: show, show, hide takes m_waits through 1, 2, 1 and keeps the
    // popup, and the second hide reaches 0 and destroys it. A hide without a show leaves the count
    // at 0.
    if (show && m_waits++ == 0)
        m_wait = std::make_unique<CWaitPopup>();
    else if (!show && m_waits > 0 && --m_waits == 0)
        m_wait.reset();
}

void CReportUiServices::ShowWaitCursor(bool show)
{
    // Qt stacks override cursors, so each show needs its own hide before the former cursor
    // returns.
    if (show)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void CReportUiServices::ShowStatus(const QString& text)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(top);
        if (main && main->statusBar() && main->isVisible()) {
            main->statusBar()->showMessage(text);
            // showMessage() only schedules the painting; repaint() draws the text at once, even if
            // the caller works on without returning to the event loop.
            main->statusBar()->repaint();
        }
    }
}

void CReportUiServices::ReportSaved(int nNo, const QString& sSubNo)
{
    CBbDataType::ShowSavedReport(nNo, sSubNo);
}

void CReportUiServices::Install()
{
    // Being static, the object outlives this call, so the pointer handed over stays valid.
    static CReportUiServices services;
    KvUiServices<IReportUiServices>::Install(&services);
}
