#pragma once

#include <QMargins>
#include <QPoint>

class CWindowPosStore;
class QWidget;

// The window-position store applied to widgets. A window's rectangle is its
// client area's, in screen pixels: that round-trips exactly whether or not
// the window manager has framed the window yet (a frame is known only some
// time after the window is shown).
namespace KvWindowPlacement {
// Records the window's rectangle under the id; nothing for a null window.
void StoreWindow(CWindowPosStore& store, int id, QWidget* window);
// Moves the window's top-left corner to the stored place, keeping its size,
// and onto the screen; false for a null window or an id without a position.
bool RestoreWindow(const CWindowPosStore& store, int id, QWidget* window);
// The stored place, else for type 0 nothing, else the default placement
// relative to the owner (given; else the parent when useParent; else the
// main window, else the parent). False for a null window or when no owner
// is found.
bool PlaceWindow(const CWindowPosStore& store, int id, QWidget* window, int type, bool useParent,
                 QWidget* owner = nullptr);

// The frame the window has, or will have once shown: its own when known,
// else the main window's (the same window manager frames both).
QMargins FrameMargins(const QWidget* window);
// Puts the window's client area at the point and keeps it on the screen.
void MoveClientTo(QWidget* window, const QPoint& clientTopLeft);
// Moves (and when it is larger, shrinks) a top-level window so that it lies
// wholly, frame and all, on the available area of the screen that holds
// its parent (else the main window, else its own).
void KeepOnScreen(QWidget* window);
} // namespace KvWindowPlacement
