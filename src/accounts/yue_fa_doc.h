#pragma once

#include "accounts/party_balances.h"
#include "forms/kv_doc.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The payables (form kind 162, suppliers) and receivables (163, customers)
// tables: per party or party group below the group shown, the opening
// balance, the debit and credit turnover of the period and the closing
// balance, debit-positive. Read-only; every opening asks the balance query
// dialog, filled with the five query strings (start, end, party code,
// next-level flag, drop-idle flag). The user moves down into a group and
// back up, switches between the next level and all levels below the group
// and drops parties without turnover; those changes last until the table
// closes.
class CYueFaDoc : public CKvDoc
{
public:
    enum Column {
        Code = 2, Name = 3, OpeningSide = 4, Opening = 20, OpeningDebit = 21, OpeningCredit = 22, Debit = 23,
        Credit = 24, ClosingSide = 25, Closing = 26, ClosingDebit = 27, ClosingCredit = 28
    };
    // The extra texts of a row, after its shown cells.
    enum Extra { ExtraName = 0, ExtraOpening = 1, ExtraClosing = 2, ExtraCount = 3 };

    // The conditions of the query dialog.
    struct Query
    {
        QString kind; // "0" payables, "1" receivables
        QString start;
        QString end;
        QString partyCode;
        int nextLevel = 1;
        int dropIdle = 0;
    };
    void OnInitDocument() override;
    QList<int> RememberedDatePositions() const override { return {0, 1}; }
    void SetDefaultFormName(CFormTemplate& t) override;
    void SetDefaultColumns(CFormTemplate& t) override;
    int GetColumnShowMode(CFormTemplate& t, int column) override;
    void SetDefaultHeadNotes(CFormTemplate& t) override;
    bool QueryCondition(int open) override;
    void LoadRows() override;
    bool OpensByReadingOnly() const override { return true; }
    void SetDefaultTopWords(CFormTemplate& t) override;

    // Empties the rows and fills them for the group shown.
    void BuildRows();

    // ---- Navigation (the view's commands) --------------------------------
    // The party code of a body row; empty beyond the rows.
    QString RowCode(int row) const;
    // The row's party has parties below it, as the catalogue was when the
    // rows were built (or when first asked after that).
    bool CanDrillDown(int row) const;
    // Shows the parties below the row's party, as the catalogue is now;
    // false when it has none.
    bool DrillDown(int row);
    // A group is shown and the row's code has a parent.
    bool CanGoBack(int row) const;
    // Shows the group above the one shown and returns the row of the group
    // just left (0 when it is not listed); -1 when there is no way back.
    int GoBack(int row);
    // True when the document shows the totals row (next-level mode only).
    bool ShowsTotals() const { return m_nNextLevel == 1; }

    // "账户代码", "账户名称" and "日期"; false for other fields.
    bool FormatNoteField(const QString& note, QString& words) const;

    // The figures of the shown rows as the totals row shows them (two
    // decimals, thousands separated): one text per shown column, empty where
    // nothing is summed. rows are the body rows summed (none: "平" and
    // zeros).
    QStringList ComputeTotals(int first, int end) const;

    const QString& PartyCode() const { return m_sPartyCode; }
    const QString& ShownPartyName() const { return m_sPartyName; }
    int NextLevel() const { return m_nNextLevel; }
    int DropIdle() const { return m_nDropIdle; }
    // 1: the group's next level with the totals row, 0: every level below
    // it; the rows follow at the next BuildRows.
    void SetNextLevel(int nextLevel) { m_nNextLevel = nextLevel; }
    // Drops parties without turnover, or shows them again, from the next
    // BuildRows on.
    void ToggleDropIdle() { m_nDropIdle = m_nDropIdle ? 0 : 1; }

private:
    QString m_sKind = QStringLiteral("0");
    QString m_sPartyCode;
    QString m_sPartyName;
    QString m_sStart;
    QString m_sEnd;
    int m_nNextLevel = 1;
    int m_nDropIdle = 0;
    int PartyType() const { return m_sKind.toInt(); }
    // The catalogue holds parties below the code (read now).
    bool HasPartiesBelow(const QString& code) const;

    // CanDrillDown's answers since the rows were last built, by code.
    mutable QHash<QString, bool> m_drillable;

};
