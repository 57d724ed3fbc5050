#pragma once

#include "forms/kv_doc.h"
#include "inventory/bills/balance_queries.h"

#include <QString>
#include <QStringList>

#include <memory>

// The two balance-and-turnover tables: the chronological table (form kind
// 153: an opening row and one row per day or business month) and the
// classified table (154: one row per item or per next level of the
// catalogue). Both are read-only and ask for their conditions each time
// they open; the conditions are remembered in the kind's eight query
// strings: type, warehouse, item, party, start date, end date, remove-empty
// flag, mode flag.
class CChReportDoc : public CKvDoc
{
public:
    // Column ids.
    enum Column { Code = 2, Name = 3, ReferenceCost = 4, TaxRate = 5, FirstFigure = 10, FirstDatedFigure = 13,
                  LastFigure = 24, FirstNote = 50 };

    struct Query
    {
        int type = 1; // -1 all
        QString warehouse, item, party;
        QString start, end; // yyyymmdd
        int removeEmpty = 1;
        int mode = 0; // classified: 1 goods, 0 lower level; chronological: 1 daily, 0 monthly
    };

    bool IsClassified() const;

    void OnInitDocument() override;
    QList<int> RememberedDatePositions() const override { return {4, 5}; }
    void BuildLayout() override;
    void SetDefaultFormName(CFormTemplate& t) override;
    void SetDefaultColumns(CFormTemplate& t) override;
    int GetColumnShowMode(CFormTemplate& t, int column) override;
    void SetDefaultHeadNotes(CFormTemplate& t) override;
    bool QueryCondition(int open) override;
    void LoadRows() override;
    void SetDefaultTopWords(CFormTemplate& t) override;

    // The text of the note fields the table fills; false for the others.
    bool FormatNoteField(const QString& note, QString& words) const;
    // The name the code cell shows when the name column is hidden.
    QString HiddenName(int row) const;

    // The business-type names: all, then types 0 to 5.
    static QString TypeName(int type);
    // "yyyymmdd" as "yyyy年mm月dd日".
    static QString DateText(const QString& date);

    const QStringList& NoteCaptions() const { return m_aNoteCaptions; }

private:
    Query m_Query;
    QString m_sWarehouseCaption, m_sItemCaption, m_sPartyCaption;
    QString m_sStartText, m_sEndText;
    QStringList m_aNoteCaptions;
    void LoadDatedRows();
    void LoadClassifiedRows();
    // Writes the figures into the row by column id; false when every shown
    // figure is zero.
    bool PutFigures(QStringList& row, int firstId, const double* values, int count) const;
    void SetCell(QStringList& row, int id, const QString& text) const;
    // A number by column id, rounded to between minDecimals and maxDecimals.
    void SetNumber(QStringList& row, int id, double value, int minDecimals, int maxDecimals) const;
    // The text of a number at a shown position: what the column shows when
    // its cells are built formatted, else the number for the form to format.
    QString NumberText(int position, double value, int minDecimals, int maxDecimals) const;
    // Whether the rows fill the column of this id with numbers.
    bool IsLoadedNumber(int id) const;

    // The shown position of each column id while rows are loaded (-1 hidden).
    QList<int> m_aPositions;
};

// The checks of the query dialog's dates, in order; 0 when they pass (start
// and end then hold the dates as yyyymmdd), otherwise the control id to
// focus with the message. yearStart and yearEnd are the business year's
// first and last day.
int CheckReportDates(int startYear, int startMonth, int startDay, int endYear, int endMonth, int endDay,
                     const QString& yearStart, const QString& yearEnd, QString* start, QString* end,
                     QString* message);
