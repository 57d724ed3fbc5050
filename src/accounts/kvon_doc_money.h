#pragma once

#include "accounts/settlement_line.h"
#include "forms/kv_bill_doc.h"

#include <optional>
#include <QString>
#include <QStringList>

// The document of a settlement bill (form kind 160): form 0 pays a supplier
// (payable settlement), form 1 collects from a customer (receivable
// settlement). The header is one MoneySheetDir row; each grid row settles
// an amount of one purchase or sale bill (by its year and number) through
// one money account. The document lays out the grid and note fields,
// creates a new bill or loads a stored one, decides when the bill is
// read-only, checks it and gives the save of CKvBillDoc its header, lines
// and store calls (header and lines), and carries the entry work of its view: the look-ups of typed codes and goods
// bills, the serial numbers and the automatic generation of rows.
// Findings go to the information box.
class CKvonDocMoney : public CKvBillDoc
{
public:
    CKvonDocMoney();

    static constexpr int kTemplateId = 160;
    // Column ids of the grid.
    enum Column {
        kGoodsYear = 1,
        kGoodsNo = 2,
        kAccountCode = 3,
        kAccountName = 4,
        kDue = 10,
        kSettledBefore = 11,
        kPaidNow = 12,
    };
    // The settlement list's query strings: [0] the serial number last chosen
    // or saved, [1] business month, [2] operator, [3] party, [4] voucher
    // filter "0" all, "1" with voucher only, "2" without.
    static constexpr int kQueryStrings = 5;

    // ---- CKvDoc ------------------------------------------------------------
    void OnInitDocument() override;
    void SetDefaultFormName(CFormTemplate& t) override;
    void SetDefaultColumns(CFormTemplate& t) override;
    int GetColumnShowMode(CFormTemplate& t, int column) override;
    void SetDefaultHeadNotes(CFormTemplate& t) override;
    void SetDefaultTopWords(CFormTemplate& t) override;
    bool IsReadOnly() override;
    bool QueryCondition(int open) override;
    void MakeBlankRow(QStringList& row, QString& mark) override;

    // ---- Checks (kvon_doc_money_save.cpp) -------------------------------------
    // Takes the note fields into the header, checks the date (CheckDate,
    // which sets JTT for a date of the year) and the party.
    QString CheckHeader() override;
    // One settlement line per valid row, in row order; every faulty row is
    // reported in the information box. Returns the number of faulty rows.
    int CheckLines(CSettlementLineArray& lines);

    // ---- Entry (kvon_doc_money_entry.cpp) -------------------------------------
    // What an entry step asks of the view besides redrawing.
    struct EntryResult
    {
        bool beep = false;    // the question beep: a look-up failed
        QString message;      // a message box text, or empty
    };
    // A goods-bill number (or year) typed into a row: checks the header,
    // pads the number, looks the bill up and fills due, settled before and,
    // when empty, paid now.
    EntryResult OnGoodsBillChanged(int row);
    // A money account code typed into a row: padded, looked up, its name
    // shown.
    EntryResult OnAccountCodeChanged(int row);
    // A party code typed into the party field (text): looked up, the name
    // kept, every row recomputed.
    EntryResult OnPartyChanged(const QString& text);
    // Every row's goods bill looked up again (after the party changed).
    EntryResult RecomputeAllRows();
    // The serial number field: padded.
    void OnSerialNoChanged();
    // The first free number (or the largest + 1) into the serial field;
    // false with the reason in the box and in message when the date is
    // wrong.
    bool FillSerialNumber(bool firstFree, EntryResult& result);
    // Appends one row per goods bill of the party not settled at the bill's
    // date; the rows appended (0 with a message when none or the header is
    // wrong). Each appended row is looked up as if typed.
    int AutoGenerate(EntryResult& result);
    // The party information lines for the information box.
    QStringList PartyInfo(const QString& code, bool& found);

    // ---- Helpers ---------------------------------------------------------------
    // The business month of a date in the year file (0 before, 13 after).
    int GetBusinessMonth(const QString& date) const;
    // The name of the party field: "收款方名称" (payable) or "付款方名称".
    QString PartyFieldName() const;
    static bool IsPartyField(const QString& name);
    // The cell of a shown column (null when hidden) and setting it.
    std::optional<QString> Cell(int row, int id) const;
    void SetCell(int row, int id, const QString& text);
    void SetMark(int row, int id, bool bad);
    bool IsMarked(int row, int id) const;
    void SetNoteMark(const QString& name, bool bad);
    // A plain amount text of the grid: at most 2 decimals, empty for zero.
    static QString AmountText(double value, int minDecimals = 0);

    // ---- Data ------------------------------------------------------------------
    // 0 payable, 1 receivable; the party type too
    int Kind() const { return m_nKind; }
    // The bill as edited
    const CSettlementHeader& BillHeader() const { return m_Header; }
    // The party code of the edited header, as a picker chose it.
    void SetPartyCode(const QString& code) { m_Header.m_sFNo = code; }
    // The edited header to fill in directly, as the note fields would.
    CSettlementHeader& EditBillHeader() { return m_Header; }
    // As last read from or written to the file
    const CSettlementHeader& StoredHeader() const { return m_StoredHeader; }
    // 出纳: name(number)
    const QString& OperatorText() const { return m_sOperatorText; }
    const QStringList& PartyNoteCaptions() const { return m_aPartyNoteCaptions; }
    // The captions of the party notes PartyInfo shows; read from the year
    // file as the document opens.
    void SetPartyNoteCaptions(const QStringList& captions) { m_aPartyNoteCaptions = captions; }

protected:
    // ---- CKvBillDoc: opening (kvon_doc_money.cpp) -------------------------------
    bool LoadHeader(const QString& number) override;
    void MakeNewHeader() override;
    void TakeLoadedHeader() override;
    QString PartyName(const QString& code) override;
    void LoadBillRows() override;

    // ---- CKvBillDoc: checks and save (kvon_doc_money_save.cpp) --------------------
    HeaderFields Fields(Header which) override;
    void SetBusinessMonth(int month) override;
    LineCount CollectLines() override;
    bool StoredLinesDiffer(const QString& number) override;
    bool HeaderChanged() override;
    // Save as stores a new bill of this operator, so the stored bill's
    // author and voucher do not make it read-only.
    bool NewBillIsWritable() const override { return true; }
    bool IsStored(const QString& number) override;
    QString FreeNumber(bool firstFree) override;
    QByteArray StoredMark(const QString& number) override;
    void TakeHeaderToSave(bool saveAs) override;
    void DeleteStored() override;
    bool InsertSaving() override;
    void OnSaved(bool saveAs) override;
    LogKind SaveLog() const override;

private:
    int m_nKind = 0;
    QString m_sTypeText;
    CSettlementHeader m_Header;
    CSettlementHeader m_StoredHeader;
    QString m_sOperatorText;
    QStringList m_aPartyNoteCaptions;
    // The goods bill's figures of one row into its amount cells.
    void LookUpRow(int row, EntryResult& result);

    CSettlementHeader m_savingHeader;   // the header a save is storing
    CSettlementLineArray m_savingLines; // the lines made last from the rows
};
