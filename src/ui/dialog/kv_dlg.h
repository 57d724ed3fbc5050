#pragma once

#include "ui/dialog/dlg_dib.h"

#include <QDialog>
#include <QString>

class QAbstractButton;
class QMenu;

// Base of the program's dialogs.
//
// - Enter moves the focus to the next control unless the OK button has it
//   (then OK runs); a dialog that clears EnterMovesFocus closes on Enter.
// - F12 and the context menu open the calculator.
// - OK (accept(), however it is reached) runs CheckInput first; false keeps
//   the dialog open with its values. Derived dialogs read their controls and
//   show their own message in CheckInput.
// - A background picture "Kvon_Dlg<id>.bmp", else the shared "Kvon_Dlg.bmp",
//   from the program's data folder is stretched over the dialog; labels and
//   buttons stay transparent, read-only and disabled edits take the colour
//   of the picture under their top-left corner. The context menu lets the
//   user replace the dialog's own picture.
//
// A derived dialog builds its controls in its constructor, calls SetOkButton
// for its OK button, connects OK to accept() and Cancel to reject(), and may
// override OnInitDialog (run once, when the dialog is first shown).
class CKvDlg : public QDialog
{
    Q_OBJECT

public:
    CKvDlg(int dialogId, QWidget* parent = nullptr, int iconId = 128);
    ~CKvDlg() override;

    int DialogId() const { return m_nDialogId; }
    int IconId() const { return m_nIconId; }

    bool EnterMovesFocus() const { return m_bEnterMovesFocus; }
    void SetEnterMovesFocus(bool on) { m_bEnterMovesFocus = on; }

    // The button that Enter presses instead of moving the focus.
    void SetOkButton(QAbstractButton* button) { m_pOkButton = button; }
    QAbstractButton* OkButton() const { return m_pOkButton; }

    // --- Own virtual operations ---------------------------------------------
    // The input check of OK; false keeps the dialog open.
    virtual bool CheckInput();
    // Lets a derived dialog change the context menu before it is enabled.
    virtual void CustomizeContextMenu(QMenu* menu);
    // Whether a context-menu command is enabled.
    virtual bool IsContextCommandEnabled(int command);

    // --- Background picture ----------------------------------------------------
    // Reads the picture (draw mode 1: stretched over the dialog).
    void LoadBackground(const QString& path, int drawMode = 1);
    bool HasBackground() const { return m_dib.IsLoaded(); }
    const CDlgDib& Background() const { return m_dib; }
    // The colour of the stretched picture at a point of the dialog; invalid
    // without a picture.
    QColor PictureColourAt(const QPoint& pos) const;
    // "Kvon_Dlg<id>.bmp" and "Kvon_Dlg.bmp" in the program's data folder.
    static QString PicturePath(int dialogId);
    static QString SharedPicturePath();
    // Makes the chosen file this dialog's own picture (copied over
    // PicturePath) and shows it; "拷贝文件失败！" when it cannot be copied.
    bool ReplaceBackground(const QString& chosenPath);

    // --- Context menu and commands ---------------------------------------------
    // The context menu ("计算器", "改变背景图案..."), customised and
    // enabled; the caller owns it.
    QMenu* CreateContextMenu();
    // Runs a command of the context menu.
    virtual void RunCommand(int command);

    // OK: the input check, then the dialog ends with Accepted.
    void accept() override;

protected:
    // Runs once when the dialog is first shown.
    virtual void OnInitDialog();
    // OK after the input check passed; CPlacedDlg records its position here.
    virtual void OnOK();
    // Ends the dialog with Accepted without the check.
    void EndOK() { QDialog::accept(); }
    virtual void ShowCalculator();
    // Asks for the picture file (43022); empty when cancelled.
    virtual QString ChooseBackgroundFile(const QString& target);

    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ApplyPictureColours();

    int m_nDialogId;
    int m_nIconId;
    bool m_bEnterMovesFocus = true;
    CDlgDib m_dib;
    int m_nDrawMode = 1;
    bool m_bInitialised = false;
    QAbstractButton* m_pOkButton = nullptr;
};
