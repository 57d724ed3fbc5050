/*
 * Holds the state of a consolidation dialog and carries a run from program text to summed cells.
 * The constructor splits the sheet's stored program into settings and text, Generate turns the
 * text into source references, and Consolidate adds the reports they name into m_target.
 * StoreProgram writes an altered program back to the sheet, and ApplySumResult puts a finished
 * run's values into a document as one undoable edit. The program and the source list take turns in
 * editText, so SwitchMode has to save the edit before m_program or m_sourceList is read.
 */
#include "report/engine/bb_sum_form.h"

#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/path/common_tools.h"
#include "core/text/number_text.h"
#include "formula/report_source.h"
#include "report/engine/bb_catalog_entry.h"
#include "report/engine/bb_sum_generator.h"
#include "report/engine/bb_sum_sources.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_ui_services.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The index is the power of ten: 0 leaves a value as it is, 3 stands for a thousandfold reduction.
// ScaleName's range check of 0..6 has to follow the length of this table.
const char* const kScaleNames[] = {"不缩小", "十  倍", "一百倍", "一千倍", "一万倍", "十万倍", "百万倍"};

QString YearFilePath(const CKvarDoc& doc)
{
    const CDaoDatabase* db = doc.Database();
    return db && db->IsOpen() ? db->GetName() : QString();
}

bool Ask(const QString& text)
{
    return KvMessageBox(text, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

} // namespace

CBbSumForm::CBbSumForm(CKvarDoc& doc, IBbSumSources* sources) : m_doc(doc), m_sources(sources)
{
    // The form owns the disk sources only when the caller passes none; a caller's object is
    // borrowed and has to outlive the form.
    if (!m_sources) {
        m_ownSources = std::make_unique<CBbSumDiskSources>(doc.Database(), YearFilePath(doc));
        m_sources = m_ownSources.get();
    }
    // Kept with its settings prefix, because StoreProgram compares it with the joined text of
    // settings and program.
    m_oldProgram = doc.Sheet().sSumProgram;
    m_program = BbSumProgram::SplitSettings(m_oldProgram, &settings);
    if (BbSumProgram::IsBlank(m_program)) {
        m_program = BbSumProgram::DefaultProgram(Extension());
        // The template counts as the old program, so with default settings an untouched dialog
        // closes without a question.
        m_oldProgram = m_program;
    }
    editText = m_program;
    m_part = doc.IsSubTable() ? 3 : 0;
    // A report in a database is named by its sheet, with "\" and the sub-number when there is one;
    // the name stays empty for a number below 1. A report in files goes by its path.
    if (doc.IsDatabaseFormat()) {
        if (doc.Number() >= 1)
            m_targetName =
                doc.SubNumber().isEmpty() ? doc.Sheet().sNa : doc.Sheet().sNa + QLatin1Char('\\') + doc.SubNumber();
    } else {
        m_targetName = doc.IsSubTable() ? doc.SubFilePath() : doc.FilePath();
    }
}

CBbSumForm::~CBbSumForm() = default;

QString CBbSumForm::ScaleName(int index)
{
    return index >= 0 && index <= 6 ? QString::fromUtf8(kScaleNames[index]) : QString();
}

QStringList CBbSumForm::SplitSourceList(const QString& text)
{
    // "a/1/x", an empty line and " A/1/X" give the single reference "a/1/x".
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    t.replace(u'\t', u' ');
    QStringList list;
    for (const QString& line : t.split(u'\n')) {
        const QString reference = line.trimmed();
        if (!reference.isEmpty())
            CBbSumGenerator::AppendUnique(&list, {reference});
    }
    return list;
}

QString CBbSumForm::Extension() const
{
    const QString ext = KvApp() ? KvApp()->m_sDataExt : QString();
    return ext.isEmpty() ? QStringLiteral("chd") : ext;
}

// The edit is saved under the old mode before m_mode changes; the other way round the program text
// would overwrite the source list. Called with the current mode, it only saves the edit.
void CBbSumForm::SwitchMode(int mode)
{
    (m_mode == ProgramMode ? m_program : m_sourceList) = editText;
    m_mode = mode;
    editText = mode == ProgramMode ? m_program : m_sourceList;
}

void CBbSumForm::Generate()
{
    SwitchMode(m_mode);
    m_sourceList.clear();
    BbSumContext context;
    context.yearFile = YearFilePath(m_doc);
    context.ext = Extension();
    context.nNo = m_doc.Number();
    context.sSubNo = m_doc.SubNumber();
    QStringList list;
    {
        const CReportWait wait;
        // The result is not needed: after a program error the message has been shown, and the
        // entries found before it are still offered.
        CBbSumGenerator(*m_sources, context).Run(m_program, &list);
    }
    if (list.isEmpty())
        return;
    for (const QString& reference : list)
        m_sourceList += reference + QLatin1String("\r\n");
    m_mode = SourceMode;
    editText = m_sourceList;
}

bool CBbSumForm::Consolidate()
{
    // Saves the edit whichever text it holds, so m_sourceList is current from here on.
    SwitchMode(SourceMode);
    const QStringList references = SplitSourceList(m_sourceList);
    if (references.isEmpty()) {
        KvMessageBox(QStringLiteral("无可汇总的报表！"), MsgIcon::Error);
        return false;
    }
    // The target is taken afresh: a run that stopped leaves nothing in it.
    const CKvarData& sheet = m_doc.Sheet();
    QStringList cells;
    m_doc.GetAllCellParts(cells, m_part);
    QList<QPair<int, int>> formats;
    for (const KvarPair& f : sheet.arNumFormat)
        formats.append({f.first, f.second});
    if (settings.bClearTarget) {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            // A negative first format value marks a cell as text. Such a cell keeps its content
            // even if it reads as a number, while a cell beyond the end of the formats is judged
            // by its content alone.
            const bool text = i < formats.size() && formats.at(i).first < 0;
            if (!text && IsNumberText(cells.at(i), 0, 0))
                cells[i].clear();
        }
    }
    m_target.Reset(sheet.nRowNum, sheet.nColNum, cells, formats, settings.nScale, settings.nDecimals);
    // A report kept in files has its loaded sub-table as the target.
    if (m_doc.IsDatabaseFormat() && (m_doc.Number() < 0 || m_doc.SubNumber().isEmpty())) {
        KvMessageBox(QStringLiteral("目标表号有误！"), MsgIcon::Error);
        return false;
    }
    const CReportWait wait;
    // A flag instead of an early return, so that the reads begun for the sources are ended on both
    // ways out.
    bool done = true;
    for (const QString& reference : references) {
        if (!AddSource(reference)) {
            done = false;
            break;
        }
    }
    // Only read: committed, so that nothing another part of the program
    // wrote meanwhile is undone.
    for (auto& [db, read] : m_runReads) {
        // Caught one by one: a commit that fails must not keep the remaining reads from being
        // ended.
        try {
            read->Commit();
        } catch (const CDaoException&) {
        }
    }
    // The databases stay open in m_yearFiles for the next run, which begins new transactions on
    // them.
    m_runReads.clear();
    if (done)
        StoreProgram(false);
    return done;
}

void CBbSumForm::Cancel()
{
    SwitchMode(m_mode);
    StoreProgram(true);
}

void CBbSumForm::StoreProgram(bool ask)
{
    // In source mode editText holds the list, and m_program was already saved when the mode
    // changed.
    if (m_mode == ProgramMode)
        m_program = editText;
    const QString program = BbSumProgram::JoinSettings(settings, m_program);
    // The prefix takes part in the comparison, so a change of settings alone counts: scale 3 with
    // the other defaults puts "321" and ESC before the text.
    if (program == m_oldProgram)
        return;
    if (ask && !Ask(QStringLiteral("汇总程序被改变，认可吗？")))
        return;
    const QString stored = BbSumProgram::StoredForm(program, Extension());
    // An edit that only adds blanks at the ends comes down to the same stored text and does not
    // mark the document as changed.
    if (stored == m_doc.Sheet().sSumProgram)
        return;
    m_doc.EditSheet().sSumProgram = stored;
    // Counted as a change of the sheet, as a page set-up is: closing asks
    // and saving writes it.
    if (!m_doc.IsReadOnly())
        m_doc.AddChangeCount(8);
    m_oldProgram = program;
}

CDaoDatabase* CBbSumForm::RunYearFile(const QString& file)
{
    CDaoDatabase* db = m_doc.Database();
    if (!file.isEmpty()) {
        const QString path = QDir::cleanPath(file);
        const QString canonical = QFileInfo(path).canonicalFilePath();
        // Canonical paths are compared so that another spelling of the open file still uses the
        // document's own database. A file that does not exist has an empty canonical path and must
        // not count as a match.
        if (!db || !db->IsOpen() || canonical.isEmpty() || canonical != QFileInfo(db->GetName()).canonicalFilePath()) {
            std::shared_ptr<CDaoDatabase>& other = m_yearFiles[canonical.isEmpty() ? path : canonical];
            if (!other) {
                auto opened = std::make_shared<CDaoDatabase>();
                try {
                    opened->Open(path, DaoOpenMode::ReadOnly);
                } catch (const CDaoException&) {
                    // Takes out the empty slot that operator[] made, so a later reference tries
                    // the file again. The variable other refers to that slot and is not to be used
                    // after this.
                    m_yearFiles.remove(canonical.isEmpty() ? path : canonical);
                    return nullptr;
                }
                other = opened;
            }
            db = other.get();
        }
    }
    if (!db || !db->IsOpen())
        return nullptr;
    // A second source from the same file joins the transaction already begun, which gives both the
    // same view.
    for (const auto& [read, transaction] : m_runReads)
        if (read == db)
            return db;
    try {
        m_runReads.emplace_back(db, std::make_unique<CDaoTransaction>(db));
    } catch (const CDaoException&) {
        return nullptr;
    }
    return db;
}

// The result says whether the run goes on, not whether the source was added: a source that cannot
// be opened gives true when the user chooses to continue without it.
bool CBbSumForm::AddSource(const QString& reference)
{
    const QString cannotOpen = reference + QStringLiteral("\n无法打开此报表！继续吗？");
    QString file, sub;
    int number = 0;
    CReportSource source; // a report or sub-table file
    CKvarData counts;     // a report of a year file
    CDaoDatabase* db = nullptr;
    int rows = 0, columns = 0;
    // A result of 1 means a report inside a year file; other references are loaded as report
    // files.
    if (CCommonTools::ParseReportPath(reference, &file, &number, &sub) != 1) {
        if (!source.Load(reference))
            return Ask(cannotOpen);
        rows = source.m_nRows;
        columns = source.m_nCols;
    } else {
        db = RunYearFile(file);
        try {
            // A sub-table the catalogue does not list cannot be opened.
            if (!db || (!sub.isEmpty() && !CBbCatalogEntry().Load(number, sub, db)) || !counts.LoadInfo(number, db)
                || counts.nRowNum <= 0 || counts.nColNum <= 0)
                return Ask(cannotOpen);
        } catch (const CDaoException&) {
            return Ask(cannotOpen);
        }
        rows = counts.nRowNum;
        columns = counts.nColNum;
    }
    if (rows != m_target.Rows() || columns != m_target.Columns()) {
        const QString size = QStringLiteral("\n\t%1行\t%2栏\n");
        const QString question = QStringLiteral("源 报 表：") + reference + size.arg(rows).arg(columns)
                                 + QStringLiteral("目标报表：") + m_targetName
                                 + size.arg(m_target.Rows()).arg(m_target.Columns())
                                 + QStringLiteral("本报表和目标报表的行、栏不相等，\n\t本报表参与汇总吗？");
        // No leaves out this source alone and the run continues, unlike the questions about a
        // source that cannot be opened, where No stops the run.
        if (!Ask(question))
            return true;
    }
    // A year file reference has returned by now if its database was null, so a null db means a
    // report file.
    if (!db) {
        m_target.Add(source);
        return true;
    }
    try {
        m_target.AddStored(db, number, sub, rows, columns);
    } catch (const CDaoException&) {
        return Ask(cannotOpen);
    }
    return true;
}

bool ApplySumResult(CKvarDoc& doc, const QStringList& values)
{
    // A full copy from before the write, since the undo text is the difference between the two
    // states.
    const CKvarData before(doc.Sheet());
    // Set before the write, because the edit state selects the part of each cell that
    // SetAllCellParts fills.
    doc.SetEditState(doc.IsSubTable() ? 3 : 0);
    if (!doc.SetAllCellParts(values, doc.EditState()))
        return false;
    KvarRect box;
    const QString block = doc.Sheet().MakeTextDiff(before, &box);
    if (block.isEmpty())
        return false;
    CKvarUndoEntry entry;
    entry.nCaret = 0;
    // The record is anchored at the left column and top row of the box that MakeTextDiff reports.
    entry.nColumn = box.left;
    entry.nRow = box.top;
    entry.nKind = KvarUndoTexts;
    entry.sText = block;
    doc.AddUndoRecord(entry, false, true, true);
    return true;
}
