#pragma once

#include "ui/dialog/dlg_placement.h"

// The placement over the application's window-position store and main
// window: what placed dialogs use when no other placement is installed.
class CAppDlgPlacement : public IKvDlgPlacement
{
public:
    bool RestoreWindow(int id, QWidget* window) override;
    bool PlaceWindow(int id, QWidget* window, int type) override;
    void StoreWindow(int id, QWidget* window) override;
    QWidget* MainWindow() const override;
};
