#pragma once

#include "inventory/bills/ch_report_doc.h"
#include "ui/dialog/kv_dlg.h"

class CDaoDatabase;
class CMaskEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The query of the balance-and-turnover tables (dialog 914): the date
// range, item, warehouse, business type, party, remove-empty flag and mode.
// The party and its picker are open only for the types 0 to 3. After OK
// Query() holds the accepted conditions.
class CChReportQueryDlg : public CKvDlg
{
    Q_OBJECT

public:
    CChReportQueryDlg(CDaoDatabase* db, const CChReportDoc::Query& query, bool classified, QWidget* parent = nullptr);

    const CChReportDoc::Query& Query() const { return m_Query; }
    bool CheckInput() override;

    // The dialog as the tables' query (IInventoryUiServices::AskBalanceTable).
    static bool Run(CChReportDoc& doc, CChReportDoc::Query& query);

    QComboBox* TypeList() const { return m_pType; }
    QComboBox* WarehouseList() const { return m_pWarehouse; }
    QLineEdit* PartyEdit() const;

private:
    void UpdatePartyState();
    void OnBrowseGoods();
    void OnBrowseParty();

    CDaoDatabase* m_pDb;
    CChReportDoc::Query m_Query;
    QLineEdit* m_pDate[6];
    CMaskEdit* m_pItem;
    CMaskEdit* m_pParty;
    QPushButton* m_pBrowseGoods;
    QPushButton* m_pBrowseParty;
    QComboBox* m_pWarehouse;
    QComboBox* m_pType;
    QCheckBox* m_pRemoveEmpty;
    QRadioButton* m_pGoodsMode;
    QRadioButton* m_pLowerMode;
};
