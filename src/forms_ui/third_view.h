#pragma once

#include "forms_ui/second_view.h"

class QContextMenuEvent;
class QMenu;

// The third level of the view chain: the layout every concrete view runs
// through (from the form template of its document) and the shortcut keys.
// Printing builds on this level.
class CThirdView : public CSecondView
{
    Q_OBJECT
public:
    explicit CThirdView(QWidget* parent = nullptr);

    void InitLayout() override;
    void InitView() override;
    bool HandleShortcut(QKeyEvent* event) override;
    // The command whose menu text shows the key, or 0.
    int ShortcutCommand(QKeyEvent* event);

    // The template the layout is built from, or null.
    virtual const CFormTemplate* GetFormTemplate() { return nullptr; }
    // Enter in an editable view; true when handled.
    virtual bool OnEnterKey() { return false; }
    // The text of one cell or field as the level draws it.
    virtual void OutputCellText(int row, int column, QPainter* p, const QString& text, const QString& align,
                                const QString& area, int yOffset);

    // ---- Context menu --------------------------------------------------------
    // The concrete view adds its own items to the context menu (once).
    virtual void BuildContextMenu(QMenu* menu) {}
    // False greys the context-menu item of the command.
    virtual bool IsContextCommandEnabled(int command) { return true; }
    // The context menu: odd and even pages (when printing provides them),
    // the clipboard and row commands, select all, find and replace, then the
    // concrete view's items; built on first use.
    QMenu* ContextMenu();
    // Enables and checks the context menu's items for the present state.
    void UpdateContextMenu();

    int m_nOddEven = 0;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QMenu* m_pContextMenu = nullptr;
};
