/*
 * Forwards window placement to KvWindowPlacement, using the positions kept by the application
 * object. Without that object nothing is stored, and restoring or placing returns false;
 * MainWindow() does not depend on it.
 */
#include "ui/dialog/app_dlg_placement.h"

#include "core/app/kv_app.h"
#include "core/app/window_pos_store.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/window_placement.h"

bool CAppDlgPlacement::RestoreWindow(int id, QWidget* window)
{
    CKvApp* app = KvApp();
    return app && KvWindowPlacement::RestoreWindow(app->WindowPositions(), id, window);
}

bool CAppDlgPlacement::PlaceWindow(int id, QWidget* window, int type)
{
    CKvApp* app = KvApp();
    return app && KvWindowPlacement::PlaceWindow(app->WindowPositions(), id, window, type, false, nullptr);
}

void CAppDlgPlacement::StoreWindow(int id, QWidget* window)
{
    if (CKvApp* app = KvApp())
        KvWindowPlacement::StoreWindow(app->WindowPositions(), id, window);
}

QWidget* CAppDlgPlacement::MainWindow() const
{
    return KvMainWindow();
}
