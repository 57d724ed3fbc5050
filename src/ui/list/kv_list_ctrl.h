#pragma once

#include <QIcon>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QMenu;
class QStackedLayout;
class QStandardItemModel;
class QTreeView;

// Base of every list of the program. One item model is shown either by an
// icon/list view (view modes 43008 icons, 43009 small icons, 43010 list) or
// by a details view with column headings (43011, the default); both share
// one selection.
//
// All lists get the same context menu, keyboard shortcuts, find with a
// remembered history (Ctrl+F, F3), type-ahead by the pinyin initials of the
// find column, and copy, cut and paste of items between lists of the same
// kind through a private clipboard format (see ClipItemsText). Every menu
// command and shortcut goes through IsCommandEnabled: first the state test
// (ListCommandStatePasses), then the derived list's IsCommandAllowed.
//
// A derived list supplies its clipboard format, database name, column
// alignment and icons through the virtual operations, implements OnNew,
// OnOpen, OnModify, OnDelete, OnPaste and the level moves, and is used as:
// construct, Init() once, then AddColumns/AddRow as often as it refills.
// OnPaste reads the items with GetClipboardItems, which accepts only texts
// from the list's own database or another existing year file and whose
// every item passes IsClipboardItemValid; ClipboardSource() then tells
// whether the items come from the list's own file.
class CKvListCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit CKvListCtrl(QWidget* parent = nullptr);
    ~CKvListCtrl() override;

    // --- Own virtual operations, in contract order ------------------------------
    // Texts of the selected items for the clipboard (column 0, row order).
    virtual int GetSelectedTexts(QStringList& texts);
    // Puts the selected items on the clipboard; nothing without a selection.
    virtual void CopyToClipboard(bool cut);
    // The items of the clipboard text of the list's format; 0 (and no items)
    // when there is none, it is malformed, its source is not accepted or an
    // item is refused. A cut is emptied from the clipboard once read.
    virtual int GetClipboardItems(QStringList& items, bool& cut);
    // Lets a derived list change its context menu once, at Init.
    virtual void CustomizeContextMenu(QMenu* menu);
    virtual bool IsCommandAllowed(int command);
    // The state test, then IsCommandAllowed.
    virtual bool IsCommandEnabled(int command);
    virtual unsigned GetClipboardFormat();   // 512
    virtual QString GetDatabaseName();       // empty
    virtual Qt::Alignment GetColumnFormat(int column);   // left for every column
    // The icons of the list; an item's image index is a position here.
    virtual QList<QIcon> GetIcons();
    virtual bool GetOwnPrintKey(int& number, QString& name);
    virtual void OnNew();
    virtual void OnOpen();
    virtual void OnModify();
    virtual void OnDelete();
    virtual void Cut();
    virtual void Copy();
    virtual void OnPaste();
    virtual void SelectAll();
    // Toggles every item; returns the item count.
    virtual int InvertSelection();
    virtual void OnLevelUp();
    virtual void OnLevelDown();
    // A command of a derived list's own menu items; the base has none.
    virtual void OnOwnCommand(int command);
    virtual void Print();
    virtual void PageSetup();
    virtual void PrintSetup();
    // The check of one pasted item (default: a hierarchical code).
    virtual bool IsClipboardItemValid(const QString& item);

    // --- Set-up and filling --------------------------------------------------------
    // Once, after construction: clipboard format and database name from the
    // virtuals, the context menu, the icons.
    void Init();
    void LoadIcons();
    void AddColumns(const QStringList& titles, const QList<int>& widths);
    // Appends a row: texts[0] in column 0 with the icon (image < 0: none),
    // the other texts in columns 1, 2, ...; an empty list adds nothing.
    void AddRow(const QStringList& texts, int image = -1);
    void DeleteAllItems();
    void DeleteItem(int row);
    // Check boxes before the items (the check-box extended style).
    void SetCheckBoxes(bool on);
    bool HasCheckBoxes() const { return m_bCheckBoxes; }
    void SetCheck(int row, bool checked);
    bool GetCheck(int row) const;
    void SetSingleSelection(bool single);
    bool IsSingleSelection() const;

    int ItemCount() const;
    int ColumnCount() const { return m_nColumnCount; }
    QString ItemText(int row, int column) const;
    void SetItemText(int row, int column, const QString& text);

    // --- Selection -----------------------------------------------------------------
    int GetFirstSelected() const;
    QList<int> GetSelectedIndexes() const;
    int SelectedCount() const;
    bool IsSelected(int row) const;
    // Selects (or deselects) one row; selecting also focuses it.
    void SelectRow(int row, bool select = true);
    void ClearSelection();
    // The first row whose column-0 text equals the text, or with sorted the
    // first not less than it (else the last row), is selected, focused and
    // shown; -1 for an empty list or no match.
    int FindItem(const QString& text, bool sorted);
    // Selects every row whose column-0 text is one of the texts, each text
    // used once; returns how many texts were found.
    int SelectItems(const QStringList& texts);

    // --- Printing --------------------------------------------------------------------
    // The key of the list's print settings: the derived list's own, else the
    // id and caption of the dialog that holds the list; false without a
    // database name.
    bool GetPrintKey(int& number, QString& name);
    bool CanPrint();
    // The list printer and the printer set-up plug in here (command 57607,
    // 57605 or 57606 with the print key).
    using PrintHandler = std::function<void(CKvListCtrl& list, int command, int key, const QString& name)>;
    static PrintHandler SetPrintHandler(PrintHandler handler);

    // --- Commands --------------------------------------------------------------------
    // Runs a command as the context menu does (no enable test). A derived
    // list runs its own commands and passes the others on.
    virtual void RunCommand(int command);
    // The context menu with every item enabled by IsCommandEnabled.
    QMenu* PrepareContextMenu();
    // The screen point of the last context menu; find takes its column.
    void SetRightClickPoint(const QPoint& globalPos);
    void Find();
    void FindNext();

    // --- State -------------------------------------------------------------------------
    unsigned ClipboardFormat() const { return m_nClipFormat; }
    QString DatabaseName() const { return m_sDatabaseName; }
    // The source named by the last clipboard text read.
    QString ClipboardSource() const { return m_sClipSource; }
    int IconCount() const { return int(m_icons.size()); }
    QString FindText() const { return m_sFindText; }
    bool PinyinMode() const { return m_bPinyin; }
    int FindColumn() const { return m_nFindColumn; }
    void SetFindColumn(int column) { m_nFindColumn = column; }
    int LastHit() const { return m_nLastHit; }
    // 43008 to 43011.
    int ViewMode() const { return m_nViewMode; }
    void SetViewMode(int command);

    QStandardItemModel* Model() const { return m_pModel; }
    QAbstractItemView* CurrentView() const;
    QListView* IconView() const { return m_pIconView; }
    // The view of the details mode; it takes the list's rows when first
    // needed (shown, or asked for here).
    QTreeView* DetailsView() const;

protected:
    // Asks for the find text (dialog 803); false when cancelled.
    virtual bool AskFindText(int column, QString& text);
    virtual void ShowCalculator();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool HandleKey(QKeyEvent* event);
    void TypeAhead(QChar letter);
    int ColumnAtPoint(const QPoint& globalPos) const;
    void BuildContextMenu();
    void ShowContextMenu(const QPoint& globalPos);

    unsigned m_nClipFormat = 512;
    QString m_sDatabaseName;
    QString m_sClipSource;
    QMenu* m_pMenu = nullptr;
    QList<QIcon> m_icons;
    bool m_bPinyin = true;
    QString m_sFindText;
    int m_nFindColumn = 1;
    int m_nLastHit = 0;
    int m_nColumnCount = 0;
    QPoint m_rightClickPoint;
    bool m_bRightClickValid = false;
    bool m_bCheckBoxes = false;
    int m_nViewMode;

    QStandardItemModel* m_pModel;
    QItemSelectionModel* m_pSelection;
    QListView* m_pIconView;
    QTreeView* m_pDetailsView;
    // Whether the details view has the model yet, and the column widths
    // it takes then.
    mutable bool m_detailsAttached = false;
    mutable QList<int> m_pendingWidths;
    QStackedLayout* m_pStack;
};
