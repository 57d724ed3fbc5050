#pragma once

#include "core/db/dao_database.h"
#include "forms/kv_bill_doc.h"
#include "inventory/bills/goods_bill_header.h"
#include "inventory/bills/goods_bill_kind.h"
#include "inventory/bills/goods_bill_line.h"
#include "inventory/catalogue/accounting_method.h"

#include <QString>
#include <QStringList>

// The document of every goods bill (form kind 150; the entry's form number
// is the bill kind, GoodsBillKind): purchase, sale, internal transfer,
// requisition, warehouse move, loss or gain, and the read-only cost views of
// sales and transfers. It lays out the bill's grid and note fields, creates
// a new bill or loads a stored one into rows (one row per line, one per
// pair of lines on a move bill), decides when the bill is read-only, checks
// it and gives the save of CKvBillDoc its header, lines and store calls
// (header, lines and the payable or receivable line of a purchase or sale).
//
// A view reads and writes the rows and note fields, and reads the members
// below (kind, headers, party name, operator texts, options and caption
// lists). Opening a stored bill asks the bill directory
// (IInventoryUiServices::ChooseBill).
class CKvonDocDj : public CKvBillDoc
{
public:
    CKvonDocDj();

    // Column ids of the bill grid.
    enum Column {
        kWarehouse = 1,       // warehouse; the source warehouse of a move
        kTargetWarehouse = 2, // move bills
        kItemCode = 3,
        kItemName = 4,
        kSummary = 5,
        kQuantity = 10,
        kPrice = 14,
        kAmount = 18,   // the net amount of a sale with discounts
        kDiscount = 19, // sales with discounts
        kGross = 20,    // sales with discounts: the amount before discount
        kTax = 22,      // purchases and sales
        kFirstItemNote = 50,
        kFirstPriceKind = 70, // sales and transfers
    };
    // The query strings of the bill directory: [0] the serial number last
    // opened or saved, [1] business month, [2] biller, [3] warehouse keeper,
    // [4] party, [5] receipt filter, [6] voucher filter.
    static constexpr int kQueryStrings = 7;

    // ---- CKvDoc ------------------------------------------------------------
    void OnInitDocument() override;
    void SetDefaultFormName(CFormTemplate& t) override;
    void SetDefaultColumns(CFormTemplate& t) override;
    int GetColumnShowMode(CFormTemplate& t, int column) override;
    void SetDefaultHeadNotes(CFormTemplate& t) override;
    bool IsReadOnly() override;
    bool QueryCondition(int open) override;

    // ---- Checks and lookups ------------------------------------------------
    // The item's tax rate in percent; 17 for an item the catalogue lacks.
    double GetTaxRate(const QString& item);
    // Takes the note fields into the edited header and checks it: serial
    // number, date (CheckDate), party. The reason, or empty.
    QString CheckHeader() override;
    // Makes the bill lines of the valid rows, in row order, reporting every
    // faulty row in the information box; returns the number of faulty rows.
    // The rows stored with an amount of 0 for want of a price and an amount
    // go to atZero, each as "第%d行：" and the reason.
    int CheckLines(CGoodsBillLineArray& lines, QStringList* atZero = nullptr);

    int StoredType() const { return GoodsBill::StoredType(m_nKind); }
    // A sale bill with discount columns (list-price sale switched off).
    bool HasDiscountColumns() const
    {
        return m_nKind == BILL_SALE && !m_Options.IsOn(CAccountingMethod::SalesAtListPrice);
    }

    // ---- Data ----------------------------------------------------------------
    int Kind() const { return m_nKind; }
    // The bill as shown and edited
    const CGoodsBillHeader& BillHeader() const { return m_Header; }
    // The party code of the edited header, as a picker chose it.
    void SetPartyCode(const QString& code) { m_Header.m_sFNo = code; }
    // The edited header to fill in directly, as the note fields would.
    CGoodsBillHeader& EditBillHeader() { return m_Header; }
    // As last loaded from or written to the file
    const CGoodsBillHeader& StoredHeader() const { return m_StoredHeader; }
    // The biller's name and number, e.g. 管理员(101)
    const QString& BillerText() const { return m_sBillerText; }
    // The same for the warehouse keeper
    const QString& KeeperText() const { return m_sKeeperText; }
    const CAccountingMethod& Options() const { return m_Options; }
    const QStringList& HeaderNoteCaptions() const { return m_aHeaderNoteCaptions; }
    const QStringList& PartyNoteCaptions() const { return m_aPartyNoteCaptions; }
    const QStringList& WarehouseNoteCaptions() const { return m_aWarehouseNoteCaptions; }
    const QStringList& ItemNoteCaptions() const { return m_aItemNoteCaptions; }
    const QStringList& PriceKindNames() const { return m_aPriceKindNames; }

protected:
    // ---- CKvBillDoc: opening and note fields (kvon_doc_dj.cpp) ------------------
    HeaderFields Fields(Header which) override;
    bool LoadHeader(const QString& number) override;
    void MakeNewHeader() override;
    void TakeLoadedHeader() override;
    QString PartyName(const QString& code) override;
    void LoadBillRows() override;
    void ExchangeOwnNoteField(const QString& name, QString& text, bool toFields) override;

    // ---- CKvBillDoc: checks (kvon_doc_dj_checks.cpp) -----------------------------
    void SetBusinessMonth(int month) override;
    // A costed month takes no new bills.
    QString CheckMonth(int month) override;
    // The bill's month has been costed (since it was opened, as the read-only
    // rule found): the reason as the month check gives it.
    QString ReadOnlyReason() override;
    LineCount CollectLines() override;
    bool StoredLinesDiffer(const QString& number) override;
    bool HeaderChanged() override;

    // ---- CKvBillDoc: the store (kvon_doc_dj_save.cpp) ----------------------------
    bool IsStored(const QString& number) override;
    QString FreeNumber(bool firstFree) override;
    QByteArray StoredMark(const QString& number) override;
    void TakeHeaderToSave(bool saveAs) override;
    void DeleteStored() override;
    bool InsertSaving() override;
    void OnSaved(bool saveAs) override;
    LogKind SaveLog() const override;

private:
    int m_nKind = BILL_PURCHASE;
    QString m_sFormNumber;
    CGoodsBillHeader m_Header;
    CGoodsBillHeader m_StoredHeader;
    QString m_sBillerText;
    QString m_sKeeperText;
    CAccountingMethod m_Options;
    QStringList m_aHeaderNoteCaptions;
    QStringList m_aPartyNoteCaptions;
    QStringList m_aWarehouseNoteCaptions;
    QStringList m_aItemNoteCaptions;
    QStringList m_aPriceKindNames;
    int WarehouseCount() const;
    // The rows' cell of a column id, or null when the column is not shown.
    const QString* Cell(const QStringList& row, int id) const;
    // Sets the cell of a shown column; a hidden column is skipped.
    void SetCell(QStringList& row, int id, const QString& text) const;
    void AppendLoadedRow(const CGoodsBillLine& first, const CGoodsBillLine& last);
    QString DefaultSummary();
    // What the checks know of the bill's party of a type and code: whether
    // it exists, its party flag and name.
    struct PartyFacts
    {
        int type = -1;
        QString code;
        DaoChangeStamp stamp; // the file's when they were read
        quint64 checks = 0;   // the save's checks that read or took them
        bool found = false;
        QString isParty;
        QString name;
    };
    // The party's facts, read again once anything was written to the file
    // since the last reading (the header check and the lines' summary of
    // one save ask for the same party; within one save's checks they are
    // taken as they were found first).
    const PartyFacts& ReadParty(int type, const QString& code);
    // The last costed month; the read-only rule and the month check of one
    // save share one reading.
    int LastCostedMonth();
    // The read-only rule's costed month: the whole year costed, or the
    // stored bill's month.
    bool IsOfCostedMonth();

    CGoodsBillHeader m_savingHeader;   // the header a save is storing
    CGoodsBillLineArray m_savingLines; // the lines made last from the rows
    PartyFacts m_party;
    quint64 m_lastCostedChecks = 0; // the save's checks that read m_lastCosted
    int m_lastCosted = 0;
};
