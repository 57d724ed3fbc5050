#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

class QMenu;

// Base of the program's trees. Like the list base it gives its subclasses a
// context menu and shortcuts enabled through IsCommandEnabled (the state
// test TreeCommandStatePasses, then IsCommandAllowed), F12 for the
// calculator, item icons with a separate selected form, and copy, cut and
// paste of the selected item's path (its text and its ancestors', root
// first) through a private clipboard format (see ClipItemsText).
//
// A derived tree supplies its clipboard format, database name and icons,
// implements OnNew, OnOpen, OnModify, OnDelete and OnPaste, and calls Init()
// once after construction. Double-clicking a leaf opens it; double-clicking
// a folder only expands or collapses it. OnPaste reads the path with
// GetClipboardItems, which accepts only texts from the tree's own database
// or another existing year file whose every item passes
// IsClipboardItemValid.
class CKvTreeCtrl : public QTreeWidget
{
    Q_OBJECT

public:
    explicit CKvTreeCtrl(QWidget* parent = nullptr);
    ~CKvTreeCtrl() override;

    // --- Own virtual operations, in contract order ------------------------------
    virtual void ShowCalculator();
    // Clipboard format and database name from the virtuals, the context
    // menu (given once to CustomizeContextMenu); the icons are loaded when
    // first asked for (ItemIcon, IconCount).
    virtual void Init();
    // Makes the 16-pixel icons from GetIcons.
    virtual void LoadIcons();
    virtual unsigned GetClipboardFormat();   // 512
    virtual QString GetDatabaseName();       // empty
    // Normal and selected icons, index for index.
    virtual void GetIcons(QList<QIcon>& normal, QList<QIcon>& selected);
    virtual void CustomizeContextMenu(QMenu* menu);
    virtual bool IsCommandEnabled(int command);
    virtual bool IsCommandAllowed(int command);
    // Texts of the item (null: the selected item) and all its ancestors,
    // root first; 0 when there is no item.
    virtual int GetItemPath(QStringList& path, QTreeWidgetItem* item = nullptr);
    // The text of the selected item; false (and empty) when none is selected.
    virtual bool GetSelectedText(QString& text);
    virtual void CopyToClipboard(bool cut);
    // The items of the clipboard text; false when there is none, it is
    // malformed, its source is not accepted or an item is refused. A cut is
    // emptied from the clipboard once read.
    virtual bool GetClipboardItems(QStringList& items, bool& cut);
    virtual void OnDelete();
    virtual void OnNew();
    virtual void OnModify();
    virtual void OnOpen();
    virtual void Copy();
    virtual void Cut();
    virtual void OnPaste();
    // The check of one pasted path text (default: not empty, one line).
    virtual bool IsClipboardItemValid(const QString& item);

    // The icon of an index of the icon lists (normal and selected forms);
    // a null icon outside them.
    QIcon ItemIcon(int index);
    int IconCount();

    QTreeWidgetItem* SelectedItem() const;
    unsigned ClipboardFormat() const { return m_nClipFormat; }
    QString DatabaseName() const { return m_sDatabaseName; }
    QString ClipboardSource() const { return m_sClipSource; }

    // Runs a command as the context menu does (no enable test); a derived
    // tree runs its own commands and passes the others on.
    virtual void RunCommand(int command);
    // The context menu with every item enabled by IsCommandEnabled.
    QMenu* PrepareContextMenu();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildContextMenu();
    void LoadIconsOnce();

    unsigned m_nClipFormat = 512;
    QString m_sDatabaseName;
    QString m_sClipSource;
    QMenu* m_pMenu = nullptr;
    QList<QIcon> m_icons;
    bool m_bIconsLoaded = false;
};
