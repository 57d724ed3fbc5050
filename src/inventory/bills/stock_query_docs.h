#pragma once

#include "forms/kv_doc.h"

#include <QString>
#include <QStringList>

class CDaoDatabase;

// The stock-level status table (form kind 156, "存货储量状态"): every item
// with stock limits in use, of the whole catalogue or of one code's subtree,
// with its limits, its stock and "偏低", "正常" or "偏高". The code is the
// kind's one query string.
class CKvonGdNumWaringDoc : public CKvDoc
{
public:
    enum Column { Code = 2, Name = 3, Low = 4, High = 5, Quantity = 6, Status = 7, ReferenceCost = 8,
                  FirstNote = 50 };
    static constexpr int kNoteColumns = 10;

    void OnInitDocument() override;
    void SetDefaultFormName(CFormTemplate& t) override;
    void SetDefaultColumns(CFormTemplate& t) override;
    int GetColumnShowMode(CFormTemplate& t, int column) override;
    void SetDefaultHeadNotes(CFormTemplate& t) override;
    bool QueryCondition(int open) override;
    void NewDocument() override;
    void LoadRows() override;

    const QStringList& NoteCaptions() const { return m_aNoteCaptions; }
    // One character per row: "0" 正常, "1" 偏低, "2" 偏高.
    const QString& StatusMarks() const { return m_sStatusMarks; }

private:
    QString m_sClassCode;
    QStringList m_aNoteCaptions;
    QString m_sStatusMarks;
};

// The stock-limit query (form kind 158, form 0, "存货储量查询") and the
// sale-price query (form 1, "存货价格查询"): the settings in use of every
// item, of a class's subtree or of an item, or every dated setting of one
// item.
class CKvonGdNumSerchDoc : public CKvDoc
{
public:
    enum Column { Code = 2, Name = 3, Date = 4, State = 5, Low = 6, High = 7, FirstPrice = 50 };
    enum Kind { Limits = 0, Prices = 1 };

    struct Query
    {
        int inUse = 1;
        int allSettings = 0;
        QString code;
    };
    void OnInitDocument() override;
    void SetDefaultFormName(CFormTemplate& t) override;
    void SetDefaultColumns(CFormTemplate& t) override;
    int GetColumnShowMode(CFormTemplate& t, int column) override;
    void SetDefaultHeadNotes(CFormTemplate& t) override;
    // One string: the code, whose settings in use are listed when it has any.
    bool RestoreQuery(QStringList strings) override;
    bool QueryCondition(int open) override;
    void LoadRows() override;

    // The settings of the kind of code and the codes below it (every one for
    // an empty code), in use or not.
    static long CountSettings(int kind, const QString& code, CDaoDatabase* db);
    // The query dialog's check: empty when the query may run, else the
    // refusal.
    static QString CheckQuery(int kind, const Query& query, CDaoDatabase* db);
    // The refusal when the year file holds no setting of the kind at all.
    static QString NothingSetMessage(int kind);

    // Limits or Prices, as the form opened.
    int QueryKind() const { return m_nKind; }

private:
    int m_nKind = Limits;
    Query m_Query;
    QStringList m_aPriceCaptions;
};

// The seven system fields of the stock queries' head and foot.
void AddStockQueryNotes(CFormTemplate& t);
