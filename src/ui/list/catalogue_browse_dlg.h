#pragma once

#include "ui/dialog/kv_dlg.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class CCatalogBrowseList;
class CDaoDatabase;
class CKvData;
class QMenu;
class QPushButton;
class QVBoxLayout;

// The shared design of the catalogue dialogs: a list showing one level of
// a hierarchical catalogue, with going down into a group and back up, new,
// modify, delete, cut, copy and paste (also from another year file), and
// picking an entry. The base knows no table: the concrete dialog answers
// the virtual operations below. The rules of levels, opening and pasting
// are those of CatalogueBrowse.
//
// The concrete dialog sets the initial code (SetLevel) before the dialog
// is shown; after a pick the accepted code stands there (Level()).
class CCatalogBrowseDlg : public CKvDlg
{
    Q_OBJECT

public:
    // mode: 0 keep the catalogue, 1 pick a leaf entry, 2 or more any entry.
    CCatalogBrowseDlg(int dialogId, CDaoDatabase* db, int mode, QWidget* parent = nullptr);
    ~CCatalogBrowseDlg() override;

    CDaoDatabase* Database() const { return m_pDb; }
    QString DatabaseName() const;
    int Mode() const { return m_nMode; }
    QString Level() const { return m_sLevel; }
    void SetLevel(const QString& code) { m_sLevel = code; }
    CCatalogBrowseList* List() const { return m_pList; }
    // The dialog's button of the id (buttons are named after their ids).
    QPushButton* Button(int id) const;

    // --- What the concrete dialog answers ------------------------------------
    // Asked before the list runs a command (menu, key, double click, Enter,
    // open button); false: the dialog handled or refused it.
    virtual bool FilterCommand(int command);
    virtual void InitColumns();
    // Fills the list with the children of the current level.
    virtual void FillList();
    // Adds the catalogue's own items to the list's context menu.
    virtual void CustomizeListMenu(QMenu* menu);
    // The last word on enabling a list command.
    virtual bool IsListCommandAllowed(int command);
    virtual QList<QIcon> GetIcons();
    virtual Qt::Alignment GetColumnFormat(int column);
    virtual unsigned GetClipboardFormat();
    // The user accepted the entry now in Level(): ends with OK.
    virtual void OnAccept();
    virtual bool CodeExists(const QString& code);
    virtual bool IsReferenced(const QString& code);
    virtual bool IsLeafEntry(const QString& code);
    virtual bool CanEnter(const QString& code);
    // Adds (isNew; code the selected entry or empty) or modifies an entry;
    // true when something was stored, code then the stored entry's.
    virtual bool EditEntry(QString& code, bool isNew);
    // Asks, checks and reports before one entry goes.
    virtual bool CanDelete(const QString& code);
    virtual void DeleteEntry(const QString& code);
    // Copies or moves one entry with its subtree to target (which may come
    // back changed); false when nothing was pasted.
    virtual bool PasteEntry(CDaoDatabase* source, const QString& code, QString& target, bool cut);
    // A cut on the clipboard may be carried out as a move here.
    virtual bool CanMove();
    // A source year file holds this catalogue.
    virtual bool IsSourceUsable(CDaoDatabase* source);
    virtual void CopyToClipboard(bool cut);
    virtual int GetClipboardItems(QStringList& items, bool& cut);
    // First and last steps of the initialisation.
    virtual void InitFilters();
    virtual void AfterInit();

    // --- What the list and the buttons run ------------------------------------
    void OpenSelected();
    void GoBack();
    void GoForward();
    void NewEntries();
    void ModifySelected();
    void DeleteSelected();
    void PasteClipboard();
    // The close button: one level up, or cancel at the top.
    void CloseOrBack();
    // Refills the list and selects the codes (the first row when none is
    // found and firstWhenNone).
    void Refill(const QStringList& select = {}, bool firstWhenNone = false);

    // OK and the open button: open the selected entry (never closes).
    bool CheckInput() override;

protected:
    void OnInitDialog() override;
    // Enters a group: it becomes the level, its first row is selected.
    void EnterGroup(const QString& code);

    // The column of buttons beside the list: the open button (the default
    // button, it accepts), then the others in order, then a stretch.
    QVBoxLayout* MakeButtonColumn(int openId, const QString& openText,
                                  const QList<std::pair<int, QString>>& others);
    // The entry's own delete check (CanDelete's last step); the reason of a
    // refusal is shown as a warning.
    bool PassesDeleteCheck(CKvData& node);
    // The button runs the list command only when the list enables it.
    void ConnectListButton(int id, int command, std::function<void()> run);
    // Renames the list menu's "new" to adding a group and puts the command
    // that adds a leaf entry, under the text, before it.
    static void InsertAddLeafAction(QMenu* menu, const QString& text);

private:
    CDaoDatabase* m_pDb;
    int m_nMode;
    QString m_sLevel;
    CCatalogBrowseList* m_pList;
};
