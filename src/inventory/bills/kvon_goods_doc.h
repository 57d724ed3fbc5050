#pragma once

#include "forms/kv_doc.h"
#include "inventory/bills/item_ledger.h"
#include "inventory/catalogue/ch_subt.h"

#include <QString>
#include <QStringList>

// The item detail ledger (form kind 152, "存货明细账"): every stored line
// of one item, optionally in one warehouse, over a range of business
// months, with the running balance, month totals and the year to date.
// Read-only. Its four query strings: start month, end month, warehouse,
// item.
class CKvonGoodsDoc : public CKvDoc
{
public:
    enum Column {
        Year = 2, Month = 3, Day = 4, MonthDay = 5, Date = 6, BillNumber = 7, AccountingMonth = 8,
        AccountingDay = 9, AccountingMonthDay = 10, Voucher = 11, Warehouse = 12, Party = 13, Abstract = 14,
        Biller = 15, Keeper = 16, InQuantity = 20, InPrice = 21, InAmount = 22, OutQuantity = 23, OutPrice = 24,
        OutAmount = 25, BalanceQuantity = 26, BalancePrice = 27, BalanceAmount = 28, Income = 30, Tax = 31
    };

    struct Query
    {
        QString startMonth = QStringLiteral("01");
        QString endMonth = QStringLiteral("12");
        QString warehouse;
        QString item;
    };
    void OnInitDocument() override;
    // The item notes' captions.
    void ReadWithLayout() override;
    void SetDefaultFormName(CFormTemplate& t) override;
    void SetDefaultColumns(CFormTemplate& t) override;
    void SetDefaultHeadNotes(CFormTemplate& t) override;
    // Item code, warehouse, start month, end month (the last three may be
    // left out): true when the code names one item of the catalogue.
    bool RestoreQuery(QStringList strings) override;
    bool QueryCondition(int open) override;
    void LoadRows() override;
    bool OpensByReadingOnly() const override { return true; }
    void SetDefaultTopWords(CFormTemplate& t) override;

    // The texts of the item's fields and of the period; false for others.
    bool FormatNoteField(const QString& note, QString& words) const;

    // True when code names exactly one catalogue row with nothing below it.
    static bool IsItemCode(const QString& code, CDaoDatabase* db);

    const QString& TitleText() const { return m_sTitle; }
    const QStringList& NoteCaptions() const { return m_aNoteCaptions; }

private:
    Query m_Query;
    QString m_sTitle;
    QStringList m_aNoteCaptions;
    void StoreQuery();
    // The item's catalogue row, read with the rows.
    void ReadItem(CDaoDatabase* db) const;
    // The query's item as the file holds it (only its code when it holds
    // none), and that item made the one read.
    CChSubt SelectItem(CDaoDatabase* db) const;
    void TakeItem(const CChSubt& item) const;
    // positions: the shown position of each column id (-1 hidden).
    void AppendLine(const LedgerRow& line, const QString& lastCosted, const QList<int>& positions);

    // The catalogue row of the item the rows were read for (the head's
    // fields show it on every paint).
    mutable CChSubt m_item;
    mutable QString m_sItemRead;
    mutable bool m_bItemRead = false;

};

// Opens the item ledger of the item (and warehouse) over the whole year,
// or its query when the code is not an item's; null when nothing opened.
// The goods bill view links its rows to the ledger through it.
CKvDoc* OpenItemLedger(const QString& item, const QString& warehouse);
