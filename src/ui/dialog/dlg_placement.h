#pragma once

class QWidget;

// What placed dialogs need of the window-position store and the main
// window. Unless another is installed, the application's own store and main
// window serve (CAppDlgPlacement); without an application object placed
// dialogs open where Qt puts them and remember nothing.
class IKvDlgPlacement
{
public:
    virtual ~IKvDlgPlacement() = default;

    // Moves the window's top-left corner to the position stored for the id,
    // keeping its size; false when none is stored.
    virtual bool RestoreWindow(int id, QWidget* window) = 0;
    // The stored position, else the default placement of the type relative
    // to the main window (type 0: nothing); false when nothing was done.
    virtual bool PlaceWindow(int id, QWidget* window, int type) = 0;
    // Records the window's screen rectangle under the id.
    virtual void StoreWindow(int id, QWidget* window) = 0;
    // The program's main window, or null.
    virtual QWidget* MainWindow() const = 0;
};

// The installed placement, else the application's.
IKvDlgPlacement* KvDlgPlacement();
// Installs a placement (not owned; null: the application's again) and
// returns the previously installed one.
IKvDlgPlacement* SetKvDlgPlacement(IKvDlgPlacement* placement);
