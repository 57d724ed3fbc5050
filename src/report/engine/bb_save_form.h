#pragma once

#include <QString>

class CDaoDatabase;

// One catalogue row as the save dialog edits it.
struct CBbCatalogRow
{
    int nNo = 0;
    QString sSubNo;
    QString sNa;
    QString srptNo;
};

// The report save dialog without its window: the number, name and
// submission number of a report and of its sub-table, the numbers it
// proposes and the checks on OK. The dialog shows the fields, enables the
// groups of the mode and calls Check; Check shows its message and names the
// control that takes the focus. In the two change modes Check also writes
// the change to the catalogue.
class CBbSaveForm
{
public:
    enum Mode { SaveMother = 0, NewWithSubTable = 1, NewSubTable = 2, ChangeMother = 3, ChangeSubTable = 4 };
    enum Control { MotherNo = 1045, MotherName = 1046, MotherReportNo = 1047, SubNo = 1048, SubName = 1049,
                   SubReportNo = 1050 };

    // "/" in the sub-number is read as "\".
    CBbSaveForm(int mode, int nNo, const QString& sSubNo, CDaoDatabase* db);

    QString Caption() const;
    bool MotherEnabled() const { return m_mode == SaveMother || m_mode == NewWithSubTable || m_mode == ChangeMother; }
    bool SubEnabled() const { return m_mode != SaveMother && m_mode != ChangeMother; }
    int Mode() const { return m_mode; }

    // The proposals: the next free report number (modes 0, 1), the next
    // free sub-number below the given one and its name (modes 1, 2); the
    // stored rows of the given report and sub-table.
    void Init();
    // The checks on OK: true closes the dialog. Otherwise the message has
    // been shown and *focus names the control. A new sub-table's number
    // must be free. The change modes rename or renumber the report or
    // sub-table here, in one transaction; a refused or failed change keeps
    // the dialog open.
    bool Check(int* focus);
    // True when no report has the form's number, or it is the number the
    // form proposed, which gives way to the next free one when the report
    // is saved (modes 0 and 1; always in the others); else
    // NumberTakenMessage() is shown.
    bool CheckNumberFree() const;
    // Whether a report has the number.
    bool IsNumberTaken(int number) const;
    // Whether the number is the one Init proposed (modes 0 and 1).
    bool IsProposed(int number) const;
    // The number after the greatest any report or catalogue row has.
    int NextFreeNumber() const;
    static QString NumberTakenMessage() { return QStringLiteral("该报表已存在！"); }

    CBbCatalogRow MotherEntry() const;
    CBbCatalogRow SubEntry() const;

    // The fields as the edits show them.
    QString motherNo;
    QString motherName;
    QString motherReportNo;
    QString subNo;
    QString subName;
    QString subReportNo;

    // The next free sub-number below parent (a "\"-separated number path,
    // empty for the report itself) of report nNo, and the greatest name
    // among parent's children (empty when it has none).
    static QString NextSubNo(CDaoDatabase* db, int nNo, const QString& parent, QString* greatestName = nullptr);
    // A sub-number of digits and "\": no "\" at either end or twice, no
    // level after the first starting with 0.
    static bool IsSubNoText(const QString& subNo);

private:
    bool Refuse(const QString& message, int control, int* focus) const;
    bool ApplyChange(int* focus) const;
    bool LoadRow(int nNo, const QString& sSubNo, CBbCatalogRow* row) const;

    int m_mode;
    int m_nNo;
    int m_proposedNo = 0; // the report number Init proposed, 0 for none
    QString m_sSubNo;
    CDaoDatabase* m_db;
};
