#pragma once

#include "core/db/dao_database.h"
#include "report/engine/bb_sum_program.h"
#include "report/engine/bb_sum_target.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class CKvarDoc;
class IBbSumSources;

// The consolidation dialog without its window: the program and the source
// list sharing one edit, the settings, the target and the run that adds
// every source into it. Messages and questions go through the message
// sink. The dialog shows EditText() and calls SwitchMode, Generate,
// Consolidate (OK) and Cancel; after OK the document takes TargetValues()
// (ApplySumResult).
class CBbSumForm
{
public:
    enum Mode { ProgramMode = 0, SourceMode = 1 };

    // sources: the generator's folders and year files (null: the disk).
    explicit CBbSumForm(CKvarDoc& doc, IBbSumSources* sources = nullptr);
    ~CBbSumForm();
    CBbSumForm(const CBbSumForm&) = delete;
    CBbSumForm& operator=(const CBbSumForm&) = delete;

    // The names of the reduction indexes 0..6.
    static QString ScaleName(int index);
    // The source list as references: CR LF and CR end lines, TAB is a
    // space, each line trimmed, blank ones dropped, each reference once
    // (compared in any case, the first kept).
    static QStringList SplitSourceList(const QString& text);

    QString TargetName() const { return m_targetName; }
    int Mode() const { return m_mode; }
    // Saves the edit into the program (mode 0) or the list (mode 1) and
    // shows the other.
    void SwitchMode(int mode);
    // Makes the source list from the program; shows it when it holds any.
    void Generate();
    // "汇总": adds every source into the target taken afresh from the
    // sheet; true when the run went through (the program is then stored).
    bool Consolidate();
    // Cancel: the program stored when changed and confirmed.
    void Cancel();
    // Stores a changed program in the sheet, asking first with ask; an
    // accepted change counts as a change of the document.
    void StoreProgram(bool ask);

    // The target's values after a run, one per cell, row by row.
    QStringList TargetValues() const { return m_target.Values(); }
    // The part the values belong to: 3 for a sub-table, else 0.
    int TargetPart() const { return m_part; }

    QString editText;
    BbSumProgram::Settings settings;

private:
    bool AddSource(const QString& reference);
    // The year file a database reference names (the open one when empty),
    // read in the run's transaction; null when it cannot be opened.
    CDaoDatabase* RunYearFile(const QString& file);
    QString Extension() const;

    CKvarDoc& m_doc;
    std::unique_ptr<IBbSumSources> m_ownSources;
    IBbSumSources* m_sources;
    QString m_oldProgram;
    QString m_program;
    QString m_sourceList;
    int m_mode = ProgramMode;
    int m_part = 0;
    QString m_targetName;
    CBbSumTarget m_target;
    // Year files other than the open one, opened once per dialog.
    QHash<QString, std::shared_ptr<CDaoDatabase>> m_yearFiles;
    // One read of each year file a run takes its sources from: one view of
    // it for the whole run.
    std::vector<std::pair<CDaoDatabase*, std::unique_ptr<CDaoTransaction>>> m_runReads;
};

// Writes the values as the target part of every cell (edit state 3 for a
// sub-table, else 0) and records the change as one undo record of cell
// texts; false when nothing changed.
bool ApplySumResult(CKvarDoc& doc, const QStringList& values);
