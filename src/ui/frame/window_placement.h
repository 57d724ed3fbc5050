#pragma once

class CWindowPosStore;
class QWidget;

// The window-position store applied to widgets (frame geometry in screen
// pixels).
namespace KvWindowPlacement {
// Records the window's rectangle under the id; nothing for a null window.
void StoreWindow(CWindowPosStore& store, int id, QWidget* window);
// Moves the window's top-left corner to the stored place, keeping its size;
// false for a null window or an id without a position.
bool RestoreWindow(const CWindowPosStore& store, int id, QWidget* window);
// The stored place, else for type 0 nothing, else the default placement
// relative to the owner (given; else the parent when useParent; else the
// main window, else the parent). False for a null window or when no owner
// is found.
bool PlaceWindow(const CWindowPosStore& store, int id, QWidget* window, int type, bool useParent,
                 QWidget* owner = nullptr);
} // namespace KvWindowPlacement
