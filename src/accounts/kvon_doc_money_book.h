#pragma once

#include "forms/kv_doc.h"

#include <QString>
#include <QStringList>

// The money-account ledger (form kind 164, "货币资金账"): every settlement
// line paid from or into one cash or bank account, in date order, with the
// money received, the money paid out and the running balance. Read-only;
// the account code is its one query string.
class CKvonDocMoneyBook : public CKvDoc
{
public:
    enum Column { Party = 20, Debit = 30, Credit = 31, Balance = 32 };

    void OnInitDocument() override;
    void SetDefaultFormName(CFormTemplate& t) override;
    void SetDefaultColumns(CFormTemplate& t) override;
    int GetColumnShowMode(CFormTemplate& t, int column) override;
    void SetDefaultHeadNotes(CFormTemplate& t) override;
    // One string, the account code; false otherwise or when no such account.
    bool RestoreQuery(QStringList strings) override;
    bool QueryCondition(int open) override;
    void LoadRows() override;

    // The text of "账户名称": "(code)name"; false for other fields.
    bool FormatNoteField(const QString& note, QString& words) const;

    const QString& AccountName() const { return m_sAccountName; }

private:
    QString m_sAccountCode;
    QString m_sAccountName;
    bool ReadAccount();

};
