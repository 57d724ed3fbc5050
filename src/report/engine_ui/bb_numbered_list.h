#pragma once

#include "ui/list/kv_list_ctrl.h"

#include <QDialog>
#include <QList>
#include <QRect>

#include <memory>

class CDaoDatabase;
class CKvDlg;
class QLayout;

// A list of the numbered rows of the group dialogs (groups; formats, keys
// and values): new repeats the add dialog until it is cancelled, each
// prefilled from the row that was last when the command began; modify
// edits the first selected row; open modifies; nothing is copied, cut or
// pasted. After a save the list is read again and the saved row selected.
class CBbNumberedList : public CKvListCtrl
{
    Q_OBJECT

public:
    explicit CBbNumberedList(QWidget* parent = nullptr) : CKvListCtrl(parent) {}

    bool IsCommandAllowed(int command) override;
    unsigned GetClipboardFormat() override { return 516; }
    QString GetDatabaseName() override;
    QList<QIcon> GetIcons() override;
    void OnNew() override;
    void OnOpen() override { OnModify(); }
    void OnModify() override;

    virtual void Fill() = 0;
    // The number of each row, in row order.
    virtual QList<int> Numbers() const = 0;

protected:
    virtual CDaoDatabase* Database() const = 0;
    // The edit dialog of a row (-1: empty fields), to add or to change it.
    virtual std::unique_ptr<QDialog> MakeEditDialog(bool add, int row) = 0;
    // The number the accepted dialog saved.
    virtual int SavedNumber(QDialog* dlg) const = 0;
    // After a save, once the list is filled again and the row selected.
    virtual void Saved() {}
    // Selects the row again after a delete: the same position or the last.
    void SelectAfterDelete(int row);

private:
    bool Edit(bool add, int row);

    // Where the edit dialog was last saved; until then it opens over its
    // parent, as every dialog does (kept whole on the screen either way).
    QRect m_editRect;
};

// Lays a list dialog out: its lists above a right-aligned "&X.关闭" (object
// name "cancel") that closes it.
void KvLayOutWithClose(CKvDlg* dlg, QLayout* lists);
