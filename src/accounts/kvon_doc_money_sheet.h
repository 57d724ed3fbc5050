#pragma once

#include "forms/kv_doc.h"

#include <QString>
#include <QStringList>

// The account-current ledger (form kind 161, "往来账"): every settlement
// row of one party (of the four party types) with its debit or credit and
// the balance that results, either by goods bill with a balance per bill
// ("逐单往来帐") or in date order ("序时往来帐"). Read-only; the party type,
// code and ledger kind are its three query strings.
class CKvonDocMoneySheet : public CKvDoc
{
public:
    enum Column { Account = 20, Debit = 30, Credit = 31, BillBalance = 32, Balance = 33 };
    enum LedgerKind { ByBill = 0, ByDate = 1 };

    // What the party picker shows and hands back.
    struct Query
    {
        int partyType = 0;
        QString partyCode;
        int ledgerKind = ByBill;
    };
    void OnInitDocument() override;
    void SetDefaultFormName(CFormTemplate& t) override;
    void SetDefaultColumns(CFormTemplate& t) override;
    int GetColumnShowMode(CFormTemplate& t, int column) override;
    void SetDefaultHeadNotes(CFormTemplate& t) override;
    // Three strings: party type, party code, ledger kind; false when they
    // are not three or name no party.
    bool RestoreQuery(QStringList strings) override;
    // Asks the picker; false on cancel or when the chosen party is missing.
    bool QueryCondition(int open) override;
    void LoadRows() override;

    // The text of "客户名称": "(code)name"; false for other fields.
    bool FormatNoteField(const QString& note, QString& words) const;

    const QString& PartyCode() const { return m_sPartyCode; }
    const QString& ShownPartyName() const { return m_sPartyName; }
    int GetLedgerKind() const { return m_nLedgerKind; }

private:
    int m_nPartyType = 0;
    QString m_sPartyType = QStringLiteral("0");
    QString m_sPartyCode;
    QString m_sPartyName;
    int m_nLedgerKind = ByBill;
    void TakeQuery(const QStringList& strings);
    void StoreQuery();
    // Reads the party of the type and code; false when there is none.
    bool ReadParty();

};
