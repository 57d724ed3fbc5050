#pragma once

#include "ui/list/catalogue_browse_dlg.h"

#include <QString>
#include <QStringList>

#include <functional>

class CGoodsEditDlg;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "存货目录..." (dialog 917): the inventory catalogue, one level at a time.
// It keeps the catalogue (command 44202), the opening balances of the items
// in one warehouse (44207, opening flag), and picks an item or a class for
// bills, ledgers and queries (modes 1 to 3), in period mode also a month
// range and a warehouse. After a pick Code() holds the accepted code.
class CGoodsCatalogDlg : public CCatalogBrowseDlg
{
    Q_OBJECT

public:
    CGoodsCatalogDlg(CDaoDatabase* db, int mode, const QString& code, const QString& warehouse, bool period,
                     bool opening, QWidget* parent = nullptr);

    // Period mode: 4 characters of year, 2 of the first month, 2 of the last.
    void SetPeriodText(const QString& text) { m_sPeriod = text; }
    // Opening mode: the operator the balances entered are stamped with.
    void SetOperatorNo(const QString& operatorNo) { m_operatorNo = operatorNo; }

    QString Code() const { return Level(); }
    QString Warehouse() const { return m_sWarehouse; }
    QString FromMonth() const { return m_sFromMonth; }
    QString ToMonth() const { return m_sToMonth; }
    bool IsOpening() const { return m_bOpening; }
    int Rights() const { return m_nRights; }

    QLineEdit* NameFilter() const { return m_pFilter; }
    QLabel* LevelLabel() const { return m_pLevelText; }
    QLabel* TotalLabel() const { return m_pTotal; }
    QComboBox* WarehouseCombo() const { return m_pWarehouses; }
    QLineEdit* FromEdit() const { return m_pFrom; }
    QLineEdit* ToEdit() const { return m_pTo; }

    // Runs the entry editor modally; tests may replace it.
    std::function<int(CGoodsEditDlg&)> m_runEditor;

    // --- The browser's operations -----------------------------------------------
    bool FilterCommand(int command) override;
    void InitColumns() override;
    void FillList() override;
    void CustomizeListMenu(QMenu* menu) override;
    bool IsListCommandAllowed(int command) override;
    QList<QIcon> GetIcons() override;
    Qt::Alignment GetColumnFormat(int column) override;
    unsigned GetClipboardFormat() override { return 515; }
    void OnAccept() override;
    bool CodeExists(const QString& code) override;
    bool IsReferenced(const QString& code) override;
    bool IsLeafEntry(const QString& code) override;
    bool CanEnter(const QString& code) override;
    bool EditEntry(QString& code, bool isNew) override;
    bool CanDelete(const QString& code) override;
    void DeleteEntry(const QString& code) override;
    bool PasteEntry(CDaoDatabase* source, const QString& code, QString& target, bool cut) override;
    bool IsSourceUsable(CDaoDatabase* source) override;
    void InitFilters() override;

private:
    void Add(bool item);
    void OnWarehouseChosen(int index);
    bool MayEditCatalogue() const { return m_nRights & 1; }
    bool MayEnterBalances() const { return m_nRights & 2; }

    QString m_sWarehouse;
    QString m_sPeriod;
    QString m_sFromMonth;
    QString m_sToMonth;
    QString m_sBookStart;
    QString m_operatorNo;
    QString m_sNameFilter;
    QStringList m_noteCaptions;
    bool m_bPeriod;
    bool m_bOpening;
    int m_nNewKind = 1;
    int m_nRights = 0;

    QLineEdit* m_pFilter;
    QLabel* m_pLevelText;
    QLabel* m_pTotal;
    QLabel* m_pTime;
    QComboBox* m_pWarehouses;
    QLineEdit* m_pFrom;
    QLineEdit* m_pTo;
    QWidget* m_pBottom;
};
