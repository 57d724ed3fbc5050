#pragma once

#include "inventory/bills/kvon_goods_doc.h"
#include "ui/dialog/kv_dlg.h"

class CDaoDatabase;
class CMaskEdit;
class QComboBox;
class QPushButton;

// The query of the item detail ledger: the period (business months), the
// warehouse ("全部" for all) and the item, typed or picked with "浏览...".
// OK takes only the code of an item (a catalogue row with nothing below
// it). The inventory catalogue dialog may take its place as the ledger's
// query (CKvonGoodsDoc::SetQueryDialog).
class CItemLedgerQueryDlg : public CKvDlg
{
    Q_OBJECT

public:
    CItemLedgerQueryDlg(CDaoDatabase* db, int year, const CKvonGoodsDoc::Query& query, QWidget* parent = nullptr);

    const CKvonGoodsDoc::Query& Query() const { return m_Query; }
    bool CheckInput() override;

    static bool Run(CKvonGoodsDoc& doc, CKvonGoodsDoc::Query& query);

    QComboBox* StartMonth() const { return m_pStart; }
    QComboBox* EndMonth() const { return m_pEnd; }
    QComboBox* WarehouseList() const { return m_pWarehouse; }
    CMaskEdit* ItemEdit() const { return m_pItem; }

private:
    void OnBrowse();

    CDaoDatabase* m_pDb;
    CKvonGoodsDoc::Query m_Query;
    QComboBox* m_pStart;
    QComboBox* m_pEnd;
    QComboBox* m_pWarehouse;
    CMaskEdit* m_pItem;
    QPushButton* m_pBrowse;
};
