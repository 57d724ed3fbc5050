#pragma once

#include "forms/info_box.h"
#include "forms/kv_doc.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class CDaoTransaction;

// The document of a bill: a header shown in note fields above a grid of
// lines, stored as one header row and its line rows under a serial number.
// It owns what every bill does alike: the header's party code, date and
// serial number moved between the note fields and the header, the date
// check, the modified test, the refusals and the save, which checks the
// header and the lines and stores the bill as one unit. Each bill supplies
// its own note fields, checks, lines and store calls.
//
// The save: a read-only bill is refused; then the header is checked, a
// serial number another bill has is refused, the rows become lines (every
// faulty row is reported), and the stored bill is replaced by the new one.
// Two programs may share the file: the checks and the store run in one
// immediate transaction, so nothing checked changes before the bill is
// stored, and a stored bill that changed since it was opened is refused.
// After the commit the document holds the stored bill, the
// template's first query string its number, and the log a line. Findings
// go to the information box; refusals also to a message box.
class CKvBillDoc : public CKvDoc
{
public:
    // Directions of ExchangeNoteField.
    static constexpr int kToFields = 1;
    static constexpr int kToDocument = 0;

    // ---- CKvDoc --------------------------------------------------------------
    // Shows the host's information box and writes to it (the document's own
    // without a host).
    void OnInitDocument() override;
    // A single string is a serial number: that bill, when stored.
    bool RestoreQuery(QStringList strings) override;
    // A new bill with one empty row and the first free serial number.
    void NewDocument() override;
    // The stored bill of the edited header: its note fields, party name and
    // rows.
    void LoadRows() override;
    void ExchangeNoteField(int notePosition, QString& text, int direction) override;
    // A save that stored the bill without some faulty rows, or with rows
    // at an amount of 0, names them in a warning box too, after the
    // information box's list; so does a save refused because every row
    // with something in it is faulty.
    bool SaveDocument(bool saveAs) override;
    // True when the bill is stored with every row on the screen. After a
    // save that left faulty rows out the views stay modified, so closing
    // asks again, and the result is false, so a close that asked for the
    // save keeps the bill open.
    bool DoFileSave() override;
    // True when the rows hold a faulty row, or differ from the stored bill
    // as they would be stored.
    bool IsDocModified(QString& prompt) override;

    // ---- Checks ----------------------------------------------------------------
    // Checks the bill date and sets the header's business month from it;
    // the reason, or empty when the date is acceptable.
    QString CheckDate();
    // Takes the note fields into the edited header and checks it, its date
    // with CheckDate among it; the reason, or empty.
    virtual QString CheckHeader() = 0;
    // Gives the bill a serial number of the program's: the first free one,
    // or one more than the largest stored, shown in its note field. A save
    // that finds it taken by another bill meanwhile stores the bill under
    // the next such number and says so; a number the clerk typed is refused
    // instead.
    void ProposeNumber(bool firstFree);

    IInfoBox& InfoBox() { return *m_pInfoBox; }

    // The name of the header's party, as the party field shows it.
    const QString& ShownPartyName() const { return m_sPartyName; }
    void SetShownPartyName(const QString& name) { m_sPartyName = name; }

protected:
    QString m_sPartyName; // the name of the header's party
    // The note-field names of the party code ("收货方名称": the name without
    // its first character) and the date parts ("开单": "开单年", "开单月",
    // "开单日"). The serial number's field is "流水号".
    CKvBillDoc(const QString& partyFieldTail, const QString& datePrefix);

    // The headers a bill keeps: as edited, as last loaded from or written to
    // the file, and the one a save is storing.
    enum class Header { Edited, Stored, Saving };
    // The fields of a header the base reads and writes.
    struct HeaderFields
    {
        QString& party;
        QString& number;
        QString& date;
    };
    virtual HeaderFields Fields(Header which) = 0;
    // Loads the stored bill of that number into the edited header; false
    // when there is none.
    virtual bool LoadHeader(const QString& number) = 0;
    // Makes the edited header a new bill's and the stored header the same.
    virtual void MakeNewHeader() = 0;
    // The edited header was loaded: the stored header becomes the same.
    virtual void TakeLoadedHeader() = 0;
    // The name of the bill's party of that code, or empty.
    virtual QString PartyName(const QString& code) = 0;
    // Appends the rows of the stored bill's lines (of the edited header).
    virtual void LoadBillRows() = 0;
    // A note field of the bill's own (not party, date or number).
    virtual void ExchangeOwnNoteField(const QString& name, QString& text, bool toFields) {}
    // Sets the edited header's business month from the date's (0 before the
    // year, 13 after it).
    virtual void SetBusinessMonth(int month) = 0;
    // A further check of the business month of a date within the year: the
    // reason, or empty.
    virtual QString CheckMonth(int month) { return QString(); }
    // Why the bill is read-only, when it is for a reason the date check
    // names too (its month costed); empty for any other reason.
    virtual QString ReadOnlyReason() { return QString(); }
    // Why a number cell of column id cannot be stored ("数量不是数字！"), or
    // empty: a text that is not a plain number (a blank one is 0), or, for
    // an amount or quantity (sized), one with more digits than its column
    // holds (its width less its decimals), which a double would not keep
    // to the cent.
    QString NumberCellFault(const QString& text, int id, bool sized) const;

    // ---- Lines -----------------------------------------------------------------
    struct LineCount
    {
        int faulty = 0;
        int valid = 0;
        // The rows stored with an amount of 0 because they have no price and
        // no amount, each "第%d行：" and the reason: not faulty, but named.
        QStringList atZero;
    };
    // Makes the lines to store from the rows, reporting every faulty row in
    // the information box as a line of its own beginning "第%d行：" (the row
    // counted from 1); the bill keeps them for the save. A row is faulty
    // when it shows anything but lacks what makes it a line; only a row
    // that shows nothing is passed over.
    virtual LineCount CollectLines() = 0;
    // True when the lines made last differ from the stored lines of that
    // number as they would be stored.
    virtual bool StoredLinesDiffer(const QString& number) = 0;
    // The edited header differs from the stored one.
    virtual bool HeaderChanged() = 0;

    // ---- Store -----------------------------------------------------------------
    // A bill of this type is stored under that number.
    virtual bool IsStored(const QString& number) = 0;
    // The serial number the program proposes now (ProposeNumber).
    virtual QString FreeNumber(bool firstFree) = 0;
    // The change mark of the stored bill of that number: a digest of its
    // stored rows, another as soon as anything of them changes.
    virtual QByteArray StoredMark(const QString& number) = 0;
    // True when a bill stored as new (a new one, or save as) is never
    // refused as read-only: only the stored bill's state makes a bill so.
    virtual bool NewBillIsWritable() const { return false; }
    // Makes the header to store from the edited one (save as: a new bill).
    virtual void TakeHeaderToSave(bool saveAs) = 0;
    // Deletes the stored bill (Header::Stored) and whatever goes with it.
    virtual void DeleteStored() = 0;
    // Stores the saving header, the lines and whatever goes with them: false,
    // with nothing stored, when the number is taken.
    virtual bool InsertSaving() = 0;
    // The save has committed: the edited and stored headers are the saved one.
    virtual void OnSaved(bool saveAs) = 0;
    struct LogKind
    {
        int module;
        int operation;
    };
    // The module and operation of the log line a save writes.
    virtual LogKind SaveLog() const = 0;
    // While a save's checks run under its write lock, a number of that
    // save's own, else 0. Nothing the checks read can change before they
    // end, so a fact two of them ask for may be read once per save.
    quint64 LockedChecks() const { return m_lockedChecks; }

private:
    // Adds the reason (when there is one) and "存盘失败！" to the information
    // box; shows the reason in a warning box too when showBox.
    void RefuseSave(const QString& reason, bool showBox);
    // The save refuses the bill as read-only (a new one only where the bill
    // says so).
    bool IsRefusedAsReadOnly(bool replaceStored);
    // Another bill than the stored one has the number.
    bool IsNumberTaken(const QString& number, bool replaceStored);
    bool IsProposed(const QString& number) const;
    // The checks of a save before the store: the read-only state, the
    // header, the number and the lines (collected into lines). The refusal,
    // or empty; showBox tells whether it goes to a message box too.
    QString CheckBeforeStore(bool saveAs, bool replaceStored, LineCount* lines, bool* showBox);
    // Inside the transaction the checks ran in: refuses a stored bill that
    // changed since it was opened, deletes it when replacing it, inserts the
    // new one and commits. The refusal, or empty once stored; taken is the
    // proposed number another bill took (the bill is stored under the next
    // one).
    QString StoreBill(CDaoTransaction& tr, bool replaceStored, QString* taken);

    QString m_partyFieldTail;
    QString m_datePrefix;
    // The stored bill's change mark as last loaded or saved.
    QByteArray m_storedMark;
    // The last serial number the program proposed, and how.
    QString m_proposedNumber;
    bool m_proposedFirstFree = true;
    quint64 m_lockedChecks = 0;
    quint64 m_saves = 0; // saves begun
    // The faulty rows the last save's line check reported, and how many
    // rows the last save that stored the bill left out.
    QStringList m_rowFaults;
    int m_rowsLeftOut = 0;
    // The rows the last save's line check found to store at 0.
    QStringList m_rowsAtZero;
    IInfoBox* m_pInfoBox = &m_OwnInfoBox;
    CInfoBoxLines m_OwnInfoBox;
};
