#pragma once

#include <QMdiSubWindow>

class CKvCommandTable;

// The base of the document windows: always shown maximised, also when it is
// activated again after another one was restored.
class CKvChildFrm : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit CKvChildFrm(QWidget* parent = nullptr);

    // Maximises the window and makes it the active document window. Given a
    // widget of a new window, the widget takes the focus first, which
    // activates the window, and the window is then shown maximised (by the
    // area, beside a maximised window): its buttons go into the menu bar
    // once.
    void ActivateFrame(QWidget* focus = nullptr);
    // The commands of the window's view, which the main window's menu items
    // of the same ids run while this window is active; null when none.
    virtual CKvCommandTable* ChildCommands() const { return nullptr; }

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The title bar's own copy of the title, which it elides anew on every
    // step of a window's first show, follows the title from then on.
    void ReleaseTitleBar();
    // Whether the area maximises a window it activates: another of its
    // windows is shown maximised.
    bool AreaMaximisesNewWindows() const;

    // Set while a new window is shown: its activation maximises nothing.
    bool m_opening = false;
    // Until the first show the title bar keeps no title.
    bool m_titleBarHeld = true;
};
