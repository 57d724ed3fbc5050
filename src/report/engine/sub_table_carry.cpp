#include "report/engine/sub_table_carry.h"

#include "core/app/message_sink.h"
#include "core/archive/table_dump_error.h"
#include "core/archive/table_dump_reader.h"
#include "core/archive/table_dump_writer.h"
#include "core/path/file_bytes.h"
#include "core/path/file_path.h"
#include "core/path/file_replacement.h"
#include "report/engine/kvar_data.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/sub_table_file_shift.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

// The record: this text, the report's counts, the changes, the report
// file's mark, then per sub-table file its path from the report's folder
// (UTF-8) and its marks before and after.
const QString kRecordMagic = QStringLiteral("KvarCarry 1");

struct CarryRecord
{
    int columns = 0;
    int rows = 0;
    QList<KvarRowColChange> changes;
    QByteArray reportMark;
    struct Entry
    {
        QString path;
        QByteArray oldMark; // empty: there was no file, or it could not be read
        QByteArray newMark; // empty: the changes are still to be carried into it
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
        if (in.ReadText() != kRecordMagic)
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
        out->reportMark = in.ReadTextBytes();
        const qint32 files = in.ReadLong();
        in.RequireItems(files, 3);
        const QString folder = QFileInfo(reportFile).absolutePath();
        for (qint32 i = 0; i < files; ++i) {
            const QString relative = QString::fromUtf8(in.ReadTextBytes());
            CarryRecord::Entry entry;
            entry.oldMark = in.ReadTextBytes();
            entry.newMark = in.ReadTextBytes();
            if (!IsSubTablePath(relative, reportFile))
                return false;
            entry.path = folder + u'/' + relative;
            out->files.append(entry);
        }
        return in.AtEnd() && out->columns > 0 && out->rows > 0 && !out->reportMark.isEmpty()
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
    out.WriteTextBytes(record.reportMark);
    out.WriteLong(qint32(record.files.size()));
    const QDir folder = QFileInfo(reportFile).absoluteDir();
    for (const CarryRecord::Entry& f : record.files) {
        out.WriteTextBytes(folder.relativeFilePath(QFileInfo(f.path).absoluteFilePath()).toUtf8());
        out.WriteTextBytes(f.oldMark);
        out.WriteTextBytes(f.newMark);
    }
    return CKvarData::WriteBytes(CSubTableCarry::RecordPath(reportFile), out.TakeBytes(), error);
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
    CarryRecord record;
    record.columns = m_columns;
    record.rows = m_rows;
    record.changes = m_changes;
    record.reportMark = CKvarData::FileMark(reportBytes);
    for (const File& f : m_files)
        record.files.append({f.path, f.oldMark, f.newMark});
    // A file left behind has no new mark: the changes are still to be
    // carried into it.
    for (const QString& path : m_leftBehind)
        record.files.append({path, QByteArray(), QByteArray()});
    m_recorded = WriteRecord(record, m_reportFile, error);
    return m_recorded;
}

void CSubTableCarry::NoteReportWritten(const QString& reportFile, const QByteArray& reportBytes)
{
    QByteArray bytes;
    CarryRecord record;
    if (!IsPending(reportFile) || !FileBytes::Read(RecordPath(reportFile), &bytes)
        || !ReadRecord(bytes, reportFile, &record))
        return;
    record.reportMark = CKvarData::FileMark(reportBytes);
    QString error;
    WriteRecord(record, reportFile, &error);
}

void CSubTableCarry::Abandon()
{
    m_files.clear();
    m_leftBehind.clear();
    if (m_recorded)
        QFile::remove(RecordPath(m_reportFile));
    m_recorded = false;
}

QStringList CSubTableCarry::Place()
{
    QStringList left;
    for (File& f : m_files)
        if (!f.out->Place())
            left << f.path;
    m_files.clear();
    left << m_leftBehind;
    m_leftBehind.clear();
    if (left.isEmpty())
        QFile::remove(RecordPath(m_reportFile));
    else
        ShowLeftBehind(m_reportFile, left);
    m_recorded = false;
    return left;
}

QString CSubTableCarry::LeftBehindMessage(const QString& reportFile, const QStringList& files)
{
    QString list;
    for (const QString& f : files)
        list += QStringLiteral("\n    ") + QDir::toNativeSeparators(f);
    return QDir::toNativeSeparators(reportFile) + QStringLiteral("\n\n的行栏增减未能带入下列子表文件：") + list;
}

void CSubTableCarry::ShowLeftBehind(const QString& reportFile, const QStringList& files)
{
    KvMessageBox(LeftBehindMessage(reportFile, files), MsgIcon::Error);
}

QStringList CSubTableCarry::FinishPending(const QString& reportFile)
{
    const QString recordPath = RecordPath(reportFile);
    QByteArray bytes;
    if (!IsPending(reportFile) || !FileBytes::Read(recordPath, &bytes))
        return {};
    const auto dropDamaged = [&] {
        QFile::remove(recordPath);
        KvMessageBox(QDir::toNativeSeparators(recordPath) + QStringLiteral("\n\n报表行栏增减的记录已损坏，已删除！"),
                     MsgIcon::Error);
        return QStringList();
    };
    CarryRecord record;
    if (!ReadRecord(bytes, reportFile, &record))
        return dropDamaged();
    const std::optional<QByteArray> reportMark = MarkNow(reportFile, &bytes);
    qint32 columns = 0, rows = 0;
    const bool counted = reportMark && CKvarData::ReportFileCounts(bytes, &columns, &rows);
    bool reportWritten = reportMark && *reportMark == record.reportMark;
    // Each file: done (as after the carry), to do (as before) or neither.
    struct State
    {
        QString path;
        QByteArray bytes;
        bool done = false;
        bool toDo = false;
        bool unreadable = false;
    };
    QList<State> states;
    for (const CarryRecord::Entry& entry : record.files) {
        State s{entry.path, {}, false, false, false};
        const std::optional<QByteArray> mark = MarkNow(entry.path, &s.bytes);
        s.unreadable = !mark;
        if (entry.newMark.isEmpty()) {
            // Left behind by the save: the changes go into it as it is now.
            s.done = mark && mark->isEmpty();
            s.toDo = mark && !s.done;
        } else {
            s.done = mark && (*mark == entry.newMark || (entry.oldMark.isEmpty() && mark->isEmpty()));
            s.toDo = mark && !s.done && *mark == entry.oldMark;
            // A file that took its new bytes took them after the report file.
            reportWritten = reportWritten || (s.done && !entry.oldMark.isEmpty() && entry.oldMark != entry.newMark);
        }
        states.append(s);
    }
    // The carry brings the sub-tables to the report's rows and columns: a
    // record that says otherwise is none a save of this report left.
    if (reportWritten && (!counted || columns != record.columns || rows != record.rows))
        return dropDamaged();
    QStringList left;
    bool again = false;
    // What stays in the record when a file is to be tried again: the files
    // done (those carried now among them) and those to try again.
    CarryRecord kept = record;
    kept.files.clear();
    if (reportWritten) {
        const CSubTableCarry carry(reportFile, record.changes, record.columns, record.rows);
        const qint64 reportPoints = (qint64(columns) + 1) * (qint64(rows) + 1);
        for (qsizetype i = 0; i < states.size(); ++i) {
            const State& s = states.at(i);
            if (s.done) {
                kept.files.append(record.files.at(i));
                continue;
            }
            int code = 0;
            std::optional<QByteArray> carried;
            if (s.toDo && FitsTheReport(record.changes, s.bytes, reportPoints))
                carried = carry.Carried(s.path, s.bytes, &code);
            if (!carried) {
                // One that cannot be read now is tried again next time.
                left << s.path;
                if (s.unreadable || code == -1) {
                    again = true;
                    kept.files.append(record.files.at(i));
                }
                continue;
            }
            CFileReplacement out(s.path);
            if (!out.Open() || !out.Commit(*carried)) {
                left << s.path;
                again = true;
                kept.files.append(record.files.at(i));
            } else {
                kept.files.append({s.path, CKvarData::FileMark(s.bytes), CKvarData::FileMark(*carried)});
            }
        }
    }
    QString unwritten;
    if (!again)
        QFile::remove(recordPath);
    else
        WriteRecord(kept, reportFile, &unwritten);
    if (!left.isEmpty())
        ShowLeftBehind(reportFile, left);
    return left;
}
