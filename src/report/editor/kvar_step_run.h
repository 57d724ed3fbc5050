#pragma once

#include "formula/caculate_child.h"
#include "report/engine/kvar_rect.h"

#include <QBitArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class CKvarDoc;

// One calculation or audit run over a report's chosen areas, cell by cell,
// without a window: the dialogs show its state and drive it in slices.
//
// Calculation evaluates every cell's fetch formula into the cell's value
// (kept in Values() until Confirm writes them); a formula labelled n ("n:")
// runs in pass n, after the cells of smaller labels. After each pass the
// run goes on with the smallest label still pending in the area and ends
// the area when none is left, so a run makes one pass per label used. The
// audit evaluates every audit formula as a number and lists whether it
// holds; it makes one pass and lists no labelled formula.
//
// Every cell is evaluated at most once per run: again only when a run
// stopped on it (pause on error) or its formula was edited. Formulas that
// read the report itself see the values as they are at that moment.
class CKvarStepRun
{
public:
    enum Kind { Calculation, Audit };
    enum Stop { More, Paused, Finished };
    // The longest value a report cell keeps.
    static constexpr int kMaxResultLength = 250;

    struct AuditRow
    {
        QString cell;
        QString note;
        QString result;
        QString formula;
    };

    CKvarStepRun(CKvarDoc& doc, Kind kind);
    ~CKvarStepRun();
    CKvarStepRun(const CKvarStepRun&) = delete;
    CKvarStepRun& operator=(const CKvarStepRun&) = delete;

    // How formulas name the report being computed: the year file's path,
    // the report number and the sub-number joined by "\", or the sub-table
    // (report) file.
    static QString ReportReference(const CKvarDoc& doc);
    // The areas of the selection: the whole sheet, the current cell, or the
    // stored areas and then the current range, each inside the sheet.
    static QList<KvarRect> ChosenAreas(const CKvarDoc& doc);
    static QString AreaText(const QList<KvarRect>& areas, int columns, int rows);
    // The label a formula carries ("3: ..."), 0 for none.
    static int LabelOf(const QString& formula);

    Kind GetKind() const { return m_kind; }
    const QString& Reference() const { return m_reference; }
    const QString& AreaText() const { return m_areaText; }
    const QList<KvarRect>& Areas() const { return m_areas; }

    // --- the shown cell
    bool Done() const { return m_area >= m_areas.size(); }
    // Nothing run yet, or back at the first cell.
    bool AtStart() const;
    // "&B.开始", "&C.继续" or "&S.确认".
    QString MainButtonText() const;
    int Column() const { return m_column; }
    int Row() const { return m_row; }
    QString CellName() const;
    QString Formula() const;
    // Keeps the text of the formula box as the shown cell's formula; a
    // changed formula is evaluated again when the run reaches it.
    void SetFormula(const QString& text);
    const QString& Result() const { return m_result; }
    const QString& Hint() const { return m_hint; }
    // The cell that Result() and Hint() belong to, the cell evaluated last,
    // and its formula (empty before any).
    QString ResultCellName() const;
    QString ResultFormula() const { return m_formulas.value(m_resultIndex); }

    // Stop at a formula that cannot be evaluated.
    bool pause = false;

    // Evaluates from the shown cell on until the areas are done, a failing
    // cell stops the run (pause), or maxCells cells were visited or maxMs
    // milliseconds passed after at least one cell (More).
    Stop Run(int maxCells = -1, int maxMs = -1);
    // Moves to the next cell and evaluates it; nothing when done.
    void Next();

    // Calculation: writes the values and formulas into the sheet (edit state
    // 3) with one undo record of what changed. Audit: edit state 3. False
    // before the run is done.
    bool Confirm();

    // Audit: one row per listed cell; LastRow() the row changed last (-1).
    const QList<AuditRow>& Rows() const { return m_list; }
    int LastRow() const { return m_lastRow; }
    // Formulas evaluated (labelled ones skipped in a pass not counted).
    int Evaluations() const { return m_evaluations; }
    const QStringList& Values() const { return m_calc.m_srcDefault.m_cells; }
    const QStringList& Formulas() const { return m_formulas; }

private:
    int Index() const { return m_column + m_row * m_columns; }
    // Evaluates the shown cell once; false on a formula error.
    bool EvaluateShown();
    bool CalculateShown(const QString& formula);
    bool AuditShown(const QString& formula);
    void List(const AuditRow& row);
    // The next cell of the area, then of the next pass or area; false when
    // all are done.
    bool Advance();
    // Ends the pass: the smallest label pending in the area, or the next area.
    bool NextPass();
    void BeginArea();
    void WriteValue(int index, const QString& text);
    QString ErrorText();

    CKvarDoc& m_doc;
    Kind m_kind;
    int m_columns = 0;
    int m_rows = 0;
    QString m_reference;
    QString m_areaText;
    QList<KvarRect> m_areas;
    int m_area = 0;
    int m_column = 0;
    int m_row = 0;
    int m_pass = 0;
    bool m_started = false;
    bool m_stoppedHere = false;
    CCaculateChild m_calc;
    QStringList m_formulas;
    // The values live in the evaluator's report (m_calc.m_srcDefault).
    QBitArray m_handled;
    std::vector<int> m_labels; // -1 not read yet
    QString m_result;
    QString m_hint;
    int m_resultIndex = -1;
    QList<AuditRow> m_list;
    int m_lastRow = -1;
    int m_evaluations = 0;
};
