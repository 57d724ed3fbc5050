#include "report/engine/sub_table_carry.h"

#include "core/app/message_sink.h"
#include "core/archive/table_dump_error.h"
#include "core/archive/table_dump_reader.h"
#include "core/archive/table_dump_writer.h"
#include "core/path/file_bytes.h"
#include "core/path/file_path.h"
#include "core/path/file_replacement.h"
#include "core/path/file_steps.h"
#include "report/engine/kvar_data.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/sub_table_file_shift.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

namespace {

// The record: this text, the report's counts, the changes, the report
// file's mark before the save wrote it (empty: not known) and those it may
// have with the changes taken, then per sub-table file its path from the
// report's folder (UTF-8) and its marks before and after. A record of the
// first kind ("KvarCarry 1") has one mark of the report file, the one
// after.
const QString kRecordMagic = QStringLiteral("KvarCarry 2");
const QString kFirstRecordMagic = QStringLiteral("KvarCarry 1");

struct CarryRecord
{
    int columns = 0;
    int rows = 0;
    QList<KvarRowColChange> changes;
    QByteArray reportBefore;
    QList<QByteArray> reportAfter;
    struct Entry
    {
        QString path;
        // The bytes the changes are carried from and into: a file whose mark
        // is newMark took them; one whose mark is oldMark is still to take
        // them. oldMark empty: there was no file. newMark empty: the file
        // could not be read when the changes were recorded, and takes them
        // as it is once it can be (its marks are recorded first).
        QByteArray oldMark;
        QByteArray newMark;
        bool operator==(const Entry&) const = default;
    };
    QList<Entry> files;
};

// What a file holds now: its mark, empty when there is no such file;
// nullopt when it is there and cannot be read.
std::optional<QByteArray> MarkNow(const QString& path, QByteArray* bytes)
{
    bytes->clear();
    if (!QFileInfo::exists(path))
        return QByteArray();
    if (!FileBytes::Read(path, bytes))
        return std::nullopt;
    return CKvarData::FileMark(*bytes);
}

// The report file's mark, a missing file's that of no bytes.
std::optional<QByteArray> ReportMarkNow(const QString& path, QByteArray* bytes)
{
    std::optional<QByteArray> mark = MarkNow(path, bytes);
    if (mark && mark->isEmpty())
        mark = CKvarData::FileMark(QByteArray());
    return mark;
}

// A path the record may name: a sub-table file of the report (in the
// folder named after it, at any depth, or beside it), given from the
// report's folder.
bool IsSubTablePath(const QString& relative, const QString& reportFile)
{
    const QString title = QFileInfo(reportFile).completeBaseName();
    return !relative.isEmpty() && !QDir::isAbsolutePath(relative) && QDir::cleanPath(relative) == relative
           && !relative.startsWith(QLatin1String("../")) && GetFileExtension(relative) == QLatin1String("BSJ")
           && (relative.startsWith(title + u'/') || QFileInfo(relative).completeBaseName() == title);
}

// Whether a recorded carry is one a save of the report could have left for
// the sub-table file: as each change applies, its counts stay within a
// few times the larger of the file's and the report's (and a sheet's
// limit). A record from elsewhere may say anything.
bool FitsTheReport(const QList<KvarRowColChange>& changes, const QByteArray& bytes, qint64 reportPoints)
{
    if (bytes.size() < 8)
        return true; // no counts: the reader says what is wrong
    qint64 columns = qFromLittleEndian<qint32>(bytes.constData());
    qint64 rows = qFromLittleEndian<qint32>(bytes.constData() + 4);
    if (columns <= 0 || rows <= 0 || columns >= CKvarData::kMaxPoints || rows >= CKvarData::kMaxPoints)
        return true;
    const qint64 limit =
        qMin(CKvarData::kMaxPoints, qMax(qint64(1) << 20, 4 * qMax(reportPoints, (columns + 1) * (rows + 1))));
    for (const KvarRowColChange& c : changes) {
        columns += c.nColChange;
        rows += c.nRowChange;
        if (columns < 0 || rows < 0)
            return true; // the carry says what is wrong
        if (columns >= limit || rows >= limit || (columns + 1) * (rows + 1) > limit)
            return false;
    }
    return true;
}

// Whether the changes can be those a save of a report of columns x rows
// records: taken back from the last, each finds a report of a size a sheet
// may have, the change starting inside it and a deletion lying within it.
// Counted in 64 bits: a damaged record may hold any counts.
bool DescribesTheReport(const QList<KvarRowColChange>& changes, qint64 columns, qint64 rows)
{
    const auto fits = [](qint64 across, qint64 down) {
        return across >= 0 && down >= 0 && across < CKvarData::kMaxPoints && down < CKvarData::kMaxPoints
               && (across + 1) * (down + 1) <= CKvarData::kMaxPoints;
    };
    if (!fits(columns, rows))
        return false;
    for (qsizetype i = changes.size(); i-- > 0;) {
        const KvarRowColChange& c = changes.at(i);
        const qint64 dc = c.nColChange, dr = c.nRowChange;
        if ((dc > 0 && dr < 0) || (dc < 0 && dr > 0))
            return false;
        columns -= dc; // the report before the change
        rows -= dr;
        if (!fits(columns, rows) || c.nStartCol < 0 || c.nStartRow < 0 || c.nStartCol > columns || c.nStartRow > rows)
            return false;
        if (dc + dr < 0 && (c.nStartCol - dc > columns || c.nStartRow - dr > rows))
            return false;
    }
    return true;
}

bool ReadRecord(const QByteArray& bytes, const QString& reportFile, CarryRecord* out)
{
    try {
        CTableDumpReader in(bytes.constData(), bytes.size());
        const QString magic = in.ReadText();
        if (magic != kRecordMagic && magic != kFirstRecordMagic)
            return false;
        out->columns = in.ReadLong();
        out->rows = in.ReadLong();
        const qint32 changes = in.ReadLong();
        in.RequireItems(changes, 16);
        for (qint32 i = 0; i < changes; ++i) {
            KvarRowColChange c;
            c.nStartCol = in.ReadLong();
            c.nStartRow = in.ReadLong();
            c.nColChange = in.ReadLong();
            c.nRowChange = in.ReadLong();
            out->changes.append(c);
        }
        if (magic == kFirstRecordMagic) {
            out->reportAfter.append(in.ReadTextBytes());
        } else {
            out->reportBefore = in.ReadTextBytes();
            const qint32 marks = in.ReadLong();
            in.RequireItems(marks, 1);
            for (qint32 i = 0; i < marks; ++i)
                out->reportAfter.append(in.ReadTextBytes());
        }
        const qint32 files = in.ReadLong();
        in.RequireItems(files, 3);
        const QString folder = QFileInfo(reportFile).absolutePath();
        QSet<QString> named;
        for (qint32 i = 0; i < files; ++i) {
            const QString relative = QString::fromUtf8(in.ReadTextBytes());
            CarryRecord::Entry entry;
            entry.oldMark = in.ReadTextBytes();
            entry.newMark = in.ReadTextBytes();
            // A file is named once: a save records each file it carries into
            // once.
            if (!IsSubTablePath(relative, reportFile) || named.contains(relative))
                return false;
            named.insert(relative);
            entry.path = folder + u'/' + relative;
            out->files.append(entry);
        }
        const bool marked = !out->reportAfter.isEmpty()
                            && std::none_of(out->reportAfter.cbegin(), out->reportAfter.cend(),
                                            [](const QByteArray& mark) { return mark.isEmpty(); });
        return in.AtEnd() && out->columns > 0 && out->rows > 0 && marked
               && DescribesTheReport(out->changes, out->columns, out->rows);
    } catch (const CTableDumpError&) {
        return false;
    }
}

bool WriteRecord(const CarryRecord& record, const QString& reportFile, QString* error)
{
    CTableDumpWriter out;
    out.WriteText(kRecordMagic);
    out.WriteLong(record.columns);
    out.WriteLong(record.rows);
    out.WriteLong(qint32(record.changes.size()));
    for (const KvarRowColChange& c : record.changes) {
        out.WriteLong(c.nStartCol);
        out.WriteLong(c.nStartRow);
        out.WriteLong(c.nColChange);
        out.WriteLong(c.nRowChange);
    }
    out.WriteTextBytes(record.reportBefore);
    out.WriteLong(qint32(record.reportAfter.size()));
    for (const QByteArray& mark : record.reportAfter)
        out.WriteTextBytes(mark);
    out.WriteLong(qint32(record.files.size()));
    const QDir folder = QFileInfo(reportFile).absoluteDir();
    for (const CarryRecord::Entry& f : record.files) {
        out.WriteTextBytes(folder.relativeFilePath(QFileInfo(f.path).absoluteFilePath()).toUtf8());
        out.WriteTextBytes(f.oldMark);
        out.WriteTextBytes(f.newMark);
    }
    QString message;
    if (CKvarData::WriteBytes(CSubTableCarry::RecordPath(reportFile), out.TakeBytes(), &message))
        return true;
    *error = CSubTableCarry::UnwrittenRecordMessage(reportFile, message);
    return false;
}

} // namespace

CSubTableCarry::CSubTableCarry(const QString& reportFile, const QList<KvarRowColChange>& changes, int columns, int rows)
    : m_reportFile(reportFile), m_changes(changes), m_columns(columns), m_rows(rows)
{
}

CSubTableCarry::~CSubTableCarry() = default;

QString CSubTableCarry::RecordPath(const QString& reportFile)
{
    return reportFile + QStringLiteral(".kvcarry");
}

bool CSubTableCarry::IsPending(const QString& reportFile)
{
    return QFileInfo::exists(RecordPath(reportFile));
}

std::optional<QByteArray> CSubTableCarry::Carried(const QString& path, const QByteArray& bytes, int* code) const
{
    // Texts a read and a write back would leave as they are move as bytes.
    if (std::optional<QByteArray> shifted = SubTableFileShift::Shifted(bytes, m_changes, m_columns, m_rows))
        return shifted;
    *code = -1;
    CKvarData sheet;
    QString error;
    if (!sheet.ReadFileBytes(path, bytes, false, &error))
        return std::nullopt;
    *code = KvarCarryChanges(m_changes, m_columns, m_rows, sheet.nColNum, sheet.nRowNum, sheet.arText);
    QByteArray out;
    if (*code != 0)
        return std::nullopt;
    if (!sheet.FileContent(path, &out, &error)) {
        *code = -1;
        return std::nullopt;
    }
    return out;
}

bool CSubTableCarry::Prepare(const QString& path, const QByteArray& oldBytes, const QByteArray& newBytes,
                             QString* error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!m_folders.contains(folder)) {
        CFileReplacement::RemoveLeftovers(folder);
        m_folders.insert(folder);
    }
    auto out = std::make_unique<CFileReplacement>(path);
    if (!out->Open()) {
        *error = LeftBehindMessage(m_reportFile, {path}) + QStringLiteral("\n\n该文件不能写入，报表未存盘！");
        return false;
    }
    if (!out->Prepare(newBytes)) {
        *error = out->IsDiskFull() ? CKvarData::DiskFullMessage(path) : path + QStringLiteral("\n\n保存文档失败。");
        return false;
    }
    m_files.push_back({path, oldBytes.isEmpty() ? QByteArray() : CKvarData::FileMark(oldBytes),
                       CKvarData::FileMark(newBytes), std::move(out)});
    return true;
}

void CSubTableCarry::LeaveBehind(const QString& path)
{
    m_leftBehind << path;
}

bool CSubTableCarry::MarkPending(const QByteArray& reportBytes, QString* error)
{
    // The report file as it is now tells a save stopped before it wrote
    // the report file from one whose report file someone else changed.
    QByteArray bytes;
    m_reportBefore = ReportMarkNow(m_reportFile, &bytes).value_or(QByteArray());
    m_reportAfter = CKvarData::FileMark(reportBytes);
    QList<CarryRecord::Entry> entries;
    for (const File& f : m_files)
        entries.append({f.path, f.oldMark, f.newMark});
    for (const QString& path : m_leftBehind)
        entries.append({path, QByteArray(), QByteArray()});
    m_recorded =
        WriteRecord({m_columns, m_rows, m_changes, m_reportBefore, {m_reportAfter}, entries}, m_reportFile, error);
    return m_recorded;
}

bool CSubTableCarry::NoteReportWriting(const QString& reportFile, const QByteArray& reportBytes, QString* error)
{
    QByteArray bytes;
    CarryRecord record;
    if (!IsPending(reportFile) || !FileBytes::Read(RecordPath(reportFile), &bytes)
        || !ReadRecord(bytes, reportFile, &record))
        return true;
    // Only a report file that has the record's rows and columns passes
    // them on; one the record does not know keeps the record as it is.
    const std::optional<QByteArray> now = ReportMarkNow(reportFile, &bytes);
    const QByteArray next = CKvarData::FileMark(reportBytes);
    if (!now || !record.reportAfter.contains(*now) || *now == next)
        return true;
    record.reportAfter = {*now, next};
    return WriteRecord(record, reportFile, error);
}

void CSubTableCarry::Abandon()
{
    m_files.clear();
    m_leftBehind.clear();
    if (m_recorded)
        CFileSteps::Remove(RecordPath(m_reportFile));
    m_recorded = false;
}

QStringList CSubTableCarry::Place()
{
    QStringList left;
    QList<CarryRecord::Entry> entries;
    for (File& f : m_files)
        if (!f.out->Place()) {
            left << f.path;
            entries.append({f.path, f.oldMark, f.newMark});
        }
    m_files.clear();
    for (const QString& path : m_leftBehind)
        entries.append({path, QByteArray(), QByteArray()});
    left << m_leftBehind;
    m_leftBehind.clear();
    m_recorded = false;
    if (left.isEmpty()) {
        CFileSteps::Remove(RecordPath(m_reportFile));
        return left;
    }
    // The files placed leave the record: only those the rows did not reach
    // stay in it.
    QString error;
    if (!WriteRecord({m_columns, m_rows, m_changes, m_reportBefore, {m_reportAfter}, entries}, m_reportFile, &error))
        KvMessageBox(error, MsgIcon::Error);
    ShowLeftBehind(m_reportFile, left);
    return left;
}

QString CSubTableCarry::LeftBehindMessage(const QString& reportFile, const QStringList& files)
{
    QString list;
    for (const QString& f : files)
        list += QStringLiteral("\n    ") + QDir::toNativeSeparators(f);
    return QDir::toNativeSeparators(reportFile) + QStringLiteral("\n\n的行栏增减未能带入下列子表文件：") + list;
}

QString CSubTableCarry::UnwrittenRecordMessage(const QString& reportFile, const QString& error)
{
    return QDir::toNativeSeparators(RecordPath(reportFile)) + QStringLiteral("\n\n报表行栏增减的记录不能写入！")
           + (error.isEmpty() ? QString() : QStringLiteral("\n\n") + error);
}

QString CSubTableCarry::UnmatchedRecordMessage(const QString& reportFile, const QStringList& files)
{
    return LeftBehindMessage(reportFile, files)
           + QStringLiteral("\n\n报表文件已被其他程序改写，与行栏增减的记录不符。记录仍保留：\n    ")
           + QDir::toNativeSeparators(RecordPath(reportFile));
}

void CSubTableCarry::ShowLeftBehind(const QString& reportFile, const QStringList& files)
{
    KvMessageBox(LeftBehindMessage(reportFile, files), MsgIcon::Error);
}

bool CSubTableCarry::FinishPending(const QString& reportFile, QStringList* leftOut)
{
    QStringList left;
    const auto done = [&](bool finished) {
        if (!left.isEmpty())
            ShowLeftBehind(reportFile, left);
        if (leftOut)
            *leftOut = left;
        return finished;
    };
    const QString recordPath = RecordPath(reportFile);
    QByteArray bytes;
    if (!IsPending(reportFile) || !FileBytes::Read(recordPath, &bytes))
        return done(true);
    CarryRecord record;
    if (!ReadRecord(bytes, reportFile, &record)) {
        CFileSteps::Remove(recordPath);
        KvMessageBox(QDir::toNativeSeparators(recordPath) + QStringLiteral("\n\n报表行栏增减的记录已损坏，已删除！"),
                     MsgIcon::Error);
        return done(true);
    }
    const std::optional<QByteArray> reportMark = ReportMarkNow(reportFile, &bytes);
    qint32 columns = 0, rows = 0;
    const bool counted = reportMark && CKvarData::ReportFileCounts(bytes, &columns, &rows);
    const bool reportWritten = reportMark && record.reportAfter.contains(*reportMark);
    // Each file: done (as after the carry), to do (as before) or neither.
    struct State
    {
        QByteArray bytes;
        bool done = false;
        bool toDo = false;
        bool unreadable = false;
    };
    QList<State> states;
    QStringList waiting;
    bool anyDone = false;
    for (const CarryRecord::Entry& entry : record.files) {
        State s;
        const std::optional<QByteArray> mark = MarkNow(entry.path, &s.bytes);
        s.unreadable = !mark;
        if (entry.newMark.isEmpty()) {
            // Left behind by the save: the changes go into it as it is now.
            s.done = mark && mark->isEmpty();
            s.toDo = mark && !s.done;
        } else {
            s.done = mark && (*mark == entry.newMark || (entry.oldMark.isEmpty() && mark->isEmpty()));
            s.toDo = mark && !s.done && *mark == entry.oldMark;
            anyDone = anyDone || (s.done && !entry.oldMark.isEmpty() && entry.oldMark != entry.newMark);
        }
        if (!s.done)
            waiting << entry.path;
        states.append(s);
    }
    if (!reportWritten) {
        // A save stopped before it wrote the report file changed nothing
        // the record is for, and a record whose files all took the changes
        // is done with; any other is kept, and the files it waits for named.
        const bool notYetWritten =
            reportMark && !record.reportBefore.isEmpty() && *reportMark == record.reportBefore && !anyDone;
        if (notYetWritten || waiting.isEmpty()) {
            CFileSteps::Remove(recordPath);
            return done(true);
        }
        KvMessageBox(UnmatchedRecordMessage(reportFile, waiting), MsgIcon::Error);
        if (leftOut)
            *leftOut = waiting;
        return true;
    }
    // The carry brings the sub-tables to the report's rows and columns: a
    // record that says otherwise is none a save of this report left.
    if (!counted || columns != record.columns || rows != record.rows) {
        CFileSteps::Remove(recordPath);
        KvMessageBox(QDir::toNativeSeparators(recordPath) + QStringLiteral("\n\n报表行栏增减的记录已损坏，已删除！"),
                     MsgIcon::Error);
        return done(true);
    }
    // What stays in the record: the files to try again, and those carried
    // now until they are. Files that took the changes leave it.
    CarryRecord kept = record;
    kept.files.clear();
    struct Work
    {
        qsizetype entry; // in kept.files
        QByteArray bytes;
    };
    QList<Work> work;
    const CSubTableCarry carry(reportFile, record.changes, record.columns, record.rows);
    const qint64 reportPoints = (qint64(columns) + 1) * (qint64(rows) + 1);
    for (qsizetype i = 0; i < states.size(); ++i) {
        const State& s = states.at(i);
        const CarryRecord::Entry& entry = record.files.at(i);
        if (s.done)
            continue;
        int code = 0;
        std::optional<QByteArray> carried;
        if (s.toDo && FitsTheReport(record.changes, s.bytes, reportPoints))
            carried = carry.Carried(entry.path, s.bytes, &code);
        if (!carried) {
            // One that cannot be read now is tried again next time.
            left << entry.path;
            if (s.unreadable || code == -1)
                kept.files.append(entry);
            continue;
        }
        kept.files.append({entry.path, CKvarData::FileMark(s.bytes), CKvarData::FileMark(*carried)});
        work.append({kept.files.size() - 1, *carried});
    }
    // Each file is carried from the bytes the record names and into those
    // it names: the record says so before any file is written, so that a
    // program killed on the way never carries a file twice.
    QString error;
    CarryRecord onDisk = record;
    if (!work.isEmpty() && kept.files != record.files) {
        if (!WriteRecord(kept, reportFile, &error)) {
            KvMessageBox(error, MsgIcon::Error);
            left.clear();
            return done(false);
        }
        onDisk = kept;
    }
    QList<CarryRecord::Entry> stay;
    qsizetype next = 0;
    for (qsizetype i = 0; i < kept.files.size(); ++i) {
        if (next < work.size() && work.at(next).entry == i) {
            const QString& path = kept.files.at(i).path;
            CFileReplacement out(path);
            if (out.Open() && out.Commit(work.at(next).bytes)) {
                ++next;
                continue; // took the changes: it leaves the record
            }
            left << path;
            ++next;
        }
        stay.append(kept.files.at(i));
    }
    kept.files = stay;
    if (kept.files.isEmpty()) {
        CFileSteps::Remove(recordPath);
    } else if (kept.files != onDisk.files && !WriteRecord(kept, reportFile, &error)) {
        KvMessageBox(error, MsgIcon::Error);
        return done(false);
    }
    return done(true);
}
