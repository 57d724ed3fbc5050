/*
 * Runs the behaviour shared by the dialogs: picture background, Enter and F12 keys, context menu
 * and the OK sequence. The constructor loads the picture before derived controls exist, so colours
 * are applied again on first show and on each resize. OK passes from accept through CheckInput and
 * OnOK to EndOK, and context commands pass from CreateContextMenu through ExecCommandMenu to
 * RunCommand; derived dialogs hook in at the virtual steps.
 */
#include "ui/dialog/kv_dlg.h"

#include "core/app/identity.h"
#include "core/app/message_sink.h"
#include "core/path/file_copy.h"
#include "core/session/command_ids.h"
#include "ui/dialog/calculator_runner.h"
#include "ui/dialog/command_menu.h"
#include "ui/frame/window_placement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStandardPaths>

namespace {

QString DataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace

CKvDlg::CKvDlg(int dialogId, QWidget* parent, int iconId)
    : QDialog(parent), m_nDialogId(dialogId), m_nIconId(iconId)
{
    setWindowIcon(QApplication::windowIcon());
    // The dialog's own picture, else the shared one.
    QString path = PicturePath(m_nDialogId);
    if (!QFileInfo::exists(path))
        path = SharedPicturePath();
    if (QFileInfo::exists(path))
        LoadBackground(path, 1);
}

CKvDlg::~CKvDlg() = default;

bool CKvDlg::CheckInput()
{
    return true;
}

void CKvDlg::CustomizeContextMenu(QMenu*)
{
}

bool CKvDlg::IsContextCommandEnabled(int)
{
    return true;
}

QString CKvDlg::PicturePath(int dialogId)
{
    return QDir(DataFolder()).filePath(QStringLiteral("%1_Dlg%2.bmp").arg(KvIdentity::InternalName).arg(dialogId));
}

QString CKvDlg::SharedPicturePath()
{
    return QDir(DataFolder()).filePath(KvIdentity::InternalName + QStringLiteral("_Dlg.bmp"));
}

void CKvDlg::LoadBackground(const QString& path, int drawMode)
{
    m_nDrawMode = drawMode;
    // A failed load has already cleared the old picture, so the repaint then shows the plain
    // dialog.
    m_dib.LoadFile(path);
    ApplyPictureColours();
    update();
}

QColor CKvDlg::PictureColourAt(const QPoint& pos) const
{
    if (!m_dib.IsLoaded() || width() <= 0 || height() <= 0)
        return {};
    const QImage& img = m_dib.Image();
    // Scales dialog coordinates to picture pixels: at x = 100 in a 400 wide dialog, a 200 wide
    // picture gives 100 * 200 / 400 = 50. The 64-bit product avoids overflow, and qBound keeps
    // points outside the dialog on the edge pixels.
    const int x = qBound(0, int(qint64(pos.x()) * img.width() / width()), img.width() - 1);
    const int y = qBound(0, int(qint64(pos.y()) * img.height() / height()), img.height() - 1);
    return img.pixelColor(x, y);
}

void CKvDlg::ApplyPictureColours()
{
    if (!m_dib.IsLoaded())
        return;
    // Edits that only show a value, and framed labels, take the colour of
    // the picture under their top-left corner.
    const auto edits = findChildren<QLineEdit*>();
    for (QLineEdit* edit : edits) {
        if (!edit->isReadOnly() && edit->isEnabled())
            continue;
        const QColor c = PictureColourAt(edit->mapTo(this, QPoint(1, 1)));
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Base, c);
        pal.setColor(QPalette::Window, c);
        edit->setPalette(pal);
    }
    const auto labels = findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->frameShadow() != QFrame::Sunken || label->frameShape() == QFrame::NoFrame)
            continue;
        const QColor c = PictureColourAt(label->mapTo(this, QPoint(1, 1)));
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, c);
        label->setPalette(pal);
        // A label does not fill its background by default, so without this the Window colour would
        // not show.
        label->setAutoFillBackground(true);
    }
}

bool CKvDlg::ReplaceBackground(const QString& chosenPath)
{
    const QString target = PicturePath(m_nDialogId);
    // When the chosen file already is the target, the copy is skipped, as it would copy the file
    // onto itself. Paths differing only in case count as one file.
    if (QFileInfo(chosenPath).absoluteFilePath().compare(QFileInfo(target).absoluteFilePath(), Qt::CaseInsensitive)
        != 0) {
        // The old picture stays until the new one is completely written.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !CopyFileReplacing(chosenPath, target)) {
            KvMessageBox(QStringLiteral("拷贝文件失败！"), MsgIcon::Error);
            return false;
        }
    }
    LoadBackground(target, 1);
    return true;
}

QMenu* CKvDlg::CreateContextMenu()
{
    auto* menu = new QMenu(this);
    static const KvMenuEntry items[] = {
        {"计算器\tF12", CommandId::Calculator},
        {"改变背景图案...", CommandId::BackgroundPicture},
    };
    AddMenuEntries(menu, items);
    CustomizeContextMenu(menu);
    // Runs after CustomizeContextMenu so that items added there are tested too.
    EnableMenuCommands(menu, [this](int command) { return IsContextCommandEnabled(command); });
    return menu;
}

void CKvDlg::RunCommand(int command)
{
    switch (command) {
    case CommandId::Calculator:
        ShowCalculator();
        break;
    case CommandId::BackgroundPicture: {
        const QString chosen = ChooseBackgroundFile(PicturePath(m_nDialogId));
        if (!chosen.isEmpty())
            ReplaceBackground(chosen);
        break;
    }
    default:
        break;
    }
}

void CKvDlg::accept()
{
    // A false result skips OnOK, and an OnOK override must reach EndOK, usually through its base,
    // or the dialog stays open.
    if (CheckInput())
        OnOK();
}

void CKvDlg::OnOK()
{
    EndOK();
}

void CKvDlg::OnInitDialog()
{
}

void CKvDlg::ShowCalculator()
{
    RunCalculator(false, QString(), nullptr);
}

QString CKvDlg::ChooseBackgroundFile(const QString& target)
{
    QFileDialog dlg(this, QStringLiteral("选择对话框背景图案"), QFileInfo(target).absolutePath());
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(QStringLiteral("bmp"));
    dlg.setNameFilter(QStringLiteral("位图文件(*.bmp)"));
    dlg.selectFile(QFileInfo(target).fileName());
    dlg.setLabelText(QFileDialog::Accept, QStringLiteral("&S.选定"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

void CKvDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events come again after each hide, so the flag limits this setup to the first. The
    // order matters: OnInitDialog may change controls or move the window, so the colours and the
    // on-screen check follow it.
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
        ApplyPictureColours();
        KvWindowPlacement::KeepOnScreen(this);
    }
}

void CKvDlg::paintEvent(QPaintEvent* event)
{
    if (!m_dib.IsLoaded()) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter p(this);
    // Stretches the whole picture over the client area, the same mapping PictureColourAt uses, so
    // the edits match what is painted beneath them.
    p.drawImage(rect(), m_dib.Image());
}

void CKvDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ApplyPictureColours();
}

void CKvDlg::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter)
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QWidget* focus = focusWidget();
        // Enter accepts when the OK button has the focus or when the dialog has turned focus
        // moving off; with no OK button registered it just moves on.
        if (m_bEnterMovesFocus && (!m_pOkButton || focus != m_pOkButton))
            focusNextChild();
        else
            accept();
        event->accept();
        return;
    }
    if (key == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        ShowCalculator();
        event->accept();
        return;
    }
    // Other keys, Escape among them, keep QDialog's handling.
    QDialog::keyPressEvent(event);
}

void CKvDlg::contextMenuEvent(QContextMenuEvent* event)
{
    if (!rect().contains(event->pos())) {
        QDialog::contextMenuEvent(event);
        return;
    }
    QMenu* menu = CreateContextMenu();
    const int command = ExecCommandMenu(menu, event->globalPos());
    // The chosen id is already copied out, so the menu can go before the command runs, which may
    // open a modal window.
    delete menu;
    if (command)
        RunCommand(command);
}
