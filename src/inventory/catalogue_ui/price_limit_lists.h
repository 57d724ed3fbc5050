#pragma once

#include "inventory/catalogue/price_limit.h"
#include "ui/list/kv_list_ctrl.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CDaoDatabase;
class CPriceLimitEditDlg;
class QAction;

// The upper list of the price and stock-limit dialog (control 1028): one
// level of the inventory catalogue; open goes down into a class, back (the
// Left arrow, the menu's 43012) up again to the row left there.
class CPriceCatalogList : public CKvListCtrl
{
    Q_OBJECT

public:
    explicit CPriceCatalogList(CDaoDatabase* db, QWidget* parent = nullptr);

    // Loads the children of the current class (the top level when empty).
    void LoadLevel();
    QString ClassCode() const { return m_sClass; }
    // The code of the single selected row when it is an item; else empty.
    QString SelectedItem() const;
    QString SelectedCode() const;
    bool IsItemRow(int row) const;
    void SelectOnly(int row);

    void CustomizeContextMenu(QMenu* menu) override;
    bool IsCommandAllowed(int command) override;
    QString GetDatabaseName() override;
    QList<QIcon> GetIcons() override;
    void OnOpen() override;
    void OnLevelUp() override;

Q_SIGNALS:
    void levelChanged();

private:
    static int Depth(const QString& code);

    CDaoDatabase* m_pDb;
    QString m_sClass;
    QList<int> m_rows; // the row remembered per level
    QStringList m_noteCaptions;
    QAction* m_pBack = nullptr;
};

// The lower list (control 1016): the dated settings of one item, each in
// use or not; new, modify and delete through the edit dialog.
class CPriceSettingList : public CKvListCtrl
{
    Q_OBJECT

public:
    CPriceSettingList(CDaoDatabase* db, int kind, QWidget* parent = nullptr);

    void SetItem(const QString& item) { m_sItem = item; }
    QString Item() const { return m_sItem; }
    int Kind() const { return m_nKind; }
    // Reads the item's settings again (empties the list without an item).
    void Refresh();
    // Selects the row of the date (the last row when none), shown.
    void SelectDate(const QString& date);

    void CustomizeContextMenu(QMenu* menu) override;
    bool IsCommandAllowed(int command) override;
    QString GetDatabaseName() override;
    Qt::Alignment GetColumnFormat(int column) override;
    QList<QIcon> GetIcons() override;
    void OnNew() override;
    void OnModify() override;
    void OnDelete() override;

    // Runs the edit dialog modally; tests replace it.
    std::function<int(CPriceLimitEditDlg&)> m_runEditor;

Q_SIGNALS:
    void refreshed();

private:
    CDaoDatabase* m_pDb;
    int m_nKind;
    QString m_sItem;
    QStringList m_titles;
    QList<CPriceLimit> m_settings;
};
