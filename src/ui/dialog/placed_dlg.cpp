/*
 * Adds a remembered position to CKvDlg's show and OK sequence. The first show restores or places
 * the window by its id, then checks it against the main window; OK and, if StoreOnCancel is set,
 * Cancel record the rectangle before the base class closes the dialog.
 */
#include "ui/dialog/placed_dlg.h"

#include "ui/dialog/dlg_placement.h"
#include "ui/frame/window_placement.h"

CPlacedDlg::CPlacedDlg(int dialogId, QWidget* parent, int iconId) : CKvDlg(dialogId, parent, iconId)
{
}

void CPlacedDlg::OnInitDialog()
{
    CKvDlg::OnInitDialog();
    IKvDlgPlacement* placement = KvDlgPlacement();
    if (!placement)
        return;
    if (m_nPlacementType == 0)
        placement->RestoreWindow(DialogId(), this);
    else
        placement->PlaceWindow(DialogId(), this, m_nPlacementType);

    // A position left on another screen or outside a smaller main window
    // would hide the dialog: it opens in the middle of the main window.
    QWidget* main = placement->MainWindow();
    if (!main || main == this)
        return;
    const QRect mainRect = main->frameGeometry();
    const QMargins frame = KvWindowPlacement::FrameMargins(this);
    // Tests the outer frame corner, not the client corner. For a main window at (100, 100) of 800
    // by 600 and frame margins of 8 and 30, the client goes to (508, 430), so the frame corner
    // lands on the centre (500, 400).
    if (!mainRect.contains(geometry().topLeft() - QPoint(frame.left(), frame.top())))
        KvWindowPlacement::MoveClientTo(this, QPoint(mainRect.left() + mainRect.width() / 2 + frame.left(),
                                                     mainRect.top() + mainRect.height() / 2 + frame.top()));
}

void CPlacedDlg::OnOK()
{
    if (IKvDlgPlacement* placement = KvDlgPlacement())
        placement->StoreWindow(DialogId(), this);
    CKvDlg::OnOK();
}

void CPlacedDlg::reject()
{
    if (m_bStoreOnCancel) {
        if (IKvDlgPlacement* placement = KvDlgPlacement())
            placement->StoreWindow(DialogId(), this);
    }
    CKvDlg::reject();
}
