// Opens and saves the sheets of a generated report (bench/support: one
// 60 x 20 report with 20 or 200 sub-tables) as the program does, beside the
// least work that gives the same stored rows and file bytes:
//
//   year file: each sub-table sheet loaded (the report's tables, its
//   variables and the sub-table's values) and saved after one changed
//   value, vs prepared SELECTs of the same rows and DELETE + INSERT of the
//   rows the save writes, in one transaction per sheet;
//   files: the report file and each sub-table file read and written back
//   after one changed value, vs the same bytes read and written in one
//   call each (and flushed to the disk, as the program's replacing write
//   does), with the same texts decoded and encoded.
//
// Both sides work on copies of the same files, and the stored rows and file
// bytes are compared after the runs. Medians of 9 runs after a warm-up, the
// two sides taking turns.
//
//   report_store_bench   (the files go to $KV_BENCH_DIR when set, else a temporary folder)
#include "bench_args.h"
#include "bench_report.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "report/engine/kvar_data.h"
#include "report/engine/report_cell_text.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 9;
constexpr int kChangedCell = 41; // row 3, column B: a cell without mother text
constexpr int kChangedX = 2, kChangedY = 3;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double Seconds(const std::function<void(int)>& run, int i)
{
    const auto t0 = Clock::now();
    run(i);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Median seconds of kRuns runs of each side after one warm-up run, the two
// sides taking turns so that both meet the same load; run gets the run's
// number.
std::pair<double, double> TimeSideBySide(const std::function<void(int)>& program, const std::function<void(int)>& raw)
{
    program(0);
    raw(0);
    std::vector<double> a, b;
    for (int i = 1; i <= kRuns; ++i) {
        a.push_back(Seconds(program, i));
        b.push_back(Seconds(raw, i));
    }
    return {Median(a), Median(b)};
}

QString ChangedValue(int run)
{
    return QStringLiteral("%1.5").arg(run);
}

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "report_store_bench: %s\n", what);
        std::exit(1);
    }
}

// --- year file, as the program does it

void ProgramDatabase(CDaoDatabase* db, const BenchReport::Spec& spec, int run)
{
    for (int s = 0; s < spec.subTables; ++s) {
        CKvarData sheet;
        Check(sheet.LoadFromDatabase(spec.nNo, BenchReport::SubNo(s), false, db), "load failed");
        CKvarData saved(sheet);
        saved.vars = sheet.vars;
        ReportCellText::SetCellPart(sheet.arText[kChangedCell], ChangedValue(run), ReportCellText::ChildValue);
        QString error;
        Check(sheet.SaveToDatabase(&saved, true, spec.nNo, BenchReport::SubNo(s), db, &error), "save failed");
    }
}

// --- year file, raw

struct RawStatement
{
    RawStatement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~RawStatement() { sqlite3_finalize(st); }
    sqlite3_stmt* st = nullptr;
};

QString RawText(sqlite3_stmt* st, int i)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
}

void BindText(sqlite3_stmt* st, int i, const QByteArray& utf8)
{
    sqlite3_bind_text(st, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

struct RawSheet
{
    std::vector<QString> texts;
    std::vector<int> numbers;
    std::vector<int> nx, ny;
    std::vector<QString> values; // bbInfo6, in stored order
    QString subName, subReportNo;
};

// Reads every row of a statement, keeping its texts and integers.
void ReadRows(sqlite3_stmt* st, RawSheet& out)
{
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            if (sqlite3_column_type(st, i) == SQLITE_TEXT)
                out.texts.push_back(RawText(st, i));
            else
                out.numbers.push_back(sqlite3_column_int(st, i));
        }
    }
    sqlite3_reset(st);
}

void RawDatabase(sqlite3* db, const BenchReport::Spec& spec, int run)
{
    static const char* const kReads[] = {
        "SELECT sNa, sCopyRight, sWritePsd, sReadPsd, nRowNum, nColNum FROM bbInfo WHERE nNo = ?",
        "SELECT rectBound, rectStatic, sizePaper, bIsRowFirst, nScrFact, nLpFact FROM bbInfo1 WHERE nNo = ?",
        "SELECT sFlg, sValue FROM bbInfo2 WHERE nNo = ?",
        "SELECT sFlg, nxy, nValue FROM bbInfo3 WHERE nNo = ?",
        "SELECT sFlg, nx, ny, sValue FROM bbInfo4 WHERE nNo = ? ORDER BY nx, ny",
        "SELECT sFlg, nx, ny, sValue FROM bbInfo5 WHERE nNo = ?",
        "SELECT SVAR, SEXP, SNOTE, NTYPE FROM KVVAR WHERE nSoft = 3 AND nNo = ? ORDER BY SVAR",
    };
    std::vector<std::unique_ptr<RawStatement>> reads;
    for (const char* sql : kReads)
        reads.push_back(std::make_unique<RawStatement>(db, sql));
    RawStatement values(db, "SELECT nx, ny, sValue FROM bbInfo6 WHERE nNo = ? AND sSubNo = ?");
    RawStatement name(db, "SELECT sNa, srptNo FROM bbInfo7 WHERE nNo = ? AND sSubNo = ?");
    RawStatement deleteValues(db, "DELETE FROM bbInfo6 WHERE nNo = ? AND sSubNo = ?");
    RawStatement insertValue(db, "INSERT INTO bbInfo6 (nNo, sSubNo, nx, ny, sValue) VALUES (?, ?, ?, ?, ?)");
    RawStatement deleteName(db, "DELETE FROM bbInfo7 WHERE nNo = ? AND sSubNo = ?");
    RawStatement insertName(db, "INSERT INTO bbInfo7 (nNo, sSubNo, sNa, srptNo) VALUES (?, ?, ?, ?)");
    const QByteArray changed = ChangedValue(run).toUtf8();

    for (int s = 0; s < spec.subTables; ++s) {
        const QByteArray sub = BenchReport::SubNo(s).toUtf8();
        RawSheet sheet;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (auto& r : reads) {
            sqlite3_bind_int(r->st, 1, spec.nNo);
            ReadRows(r->st, sheet);
        }
        sqlite3_bind_int(values.st, 1, spec.nNo);
        BindText(values.st, 2, sub);
        while (sqlite3_step(values.st) == SQLITE_ROW) {
            sheet.nx.push_back(sqlite3_column_int(values.st, 0));
            sheet.ny.push_back(sqlite3_column_int(values.st, 1));
            sheet.values.push_back(RawText(values.st, 2));
        }
        sqlite3_reset(values.st);
        sqlite3_bind_int(name.st, 1, spec.nNo);
        BindText(name.st, 2, sub);
        if (sqlite3_step(name.st) == SQLITE_ROW) {
            sheet.subName = RawText(name.st, 0);
            sheet.subReportNo = RawText(name.st, 1);
        }
        sqlite3_reset(name.st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        Check(sheet.values.size() == size_t(spec.rows * spec.columns), "raw read lost values");

        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int(deleteValues.st, 1, spec.nNo);
        BindText(deleteValues.st, 2, sub);
        sqlite3_step(deleteValues.st);
        sqlite3_reset(deleteValues.st);
        for (size_t i = 0; i < sheet.values.size(); ++i) {
            sqlite3_bind_int(insertValue.st, 1, spec.nNo);
            BindText(insertValue.st, 2, sub);
            sqlite3_bind_int(insertValue.st, 3, sheet.nx[i]);
            sqlite3_bind_int(insertValue.st, 4, sheet.ny[i]);
            const bool isChanged = sheet.nx[i] == kChangedX && sheet.ny[i] == kChangedY;
            BindText(insertValue.st, 5, isChanged ? changed : sheet.values[i].toUtf8());
            Check(sqlite3_step(insertValue.st) == SQLITE_DONE, "raw insert failed");
            sqlite3_reset(insertValue.st);
        }
        sqlite3_bind_int(deleteName.st, 1, spec.nNo);
        BindText(deleteName.st, 2, sub);
        sqlite3_step(deleteName.st);
        sqlite3_reset(deleteName.st);
        sqlite3_bind_int(insertName.st, 1, spec.nNo);
        BindText(insertName.st, 2, sub);
        BindText(insertName.st, 3, sheet.subName.toUtf8());
        BindText(insertName.st, 4, sheet.subReportNo.toUtf8());
        sqlite3_step(insertName.st);
        sqlite3_reset(insertName.st);
        Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "raw commit failed");
    }
}

// The sub-tables' rows, for comparing the two year files.
QStringList SubTableRows(CDaoDatabase* db)
{
    QStringList rows;
    CDaoStatement st(db, QStringLiteral("SELECT sSubNo, nx, ny, sValue FROM bbInfo6 ORDER BY sSubNo, ny, nx"));
    while (st.Step())
        rows << st.ColumnText(0) + QLatin1Char(' ') + QString::number(st.ColumnInt(1)) + QLatin1Char(' ')
                    + QString::number(st.ColumnInt(2)) + QLatin1Char(' ') + st.ColumnText(3);
    CDaoStatement names(db, QStringLiteral("SELECT sSubNo, sNa, srptNo FROM bbInfo7 ORDER BY sSubNo"));
    while (names.Step())
        rows << names.ColumnText(0) + names.ColumnText(1) + names.ColumnText(2);
    return rows;
}

// --- files, as the program does it

void ProgramFiles(const BenchReport::Files& files, int run)
{
    for (const QString& sub : files.subTables) {
        CKvarData mother;
        Check(mother.ReadFile(files.report), "report file not read");
        CKvarData values;
        Check(values.ReadFile(sub), "sub-table file not read");
        values.arText[kChangedCell] = ChangedValue(run);
        Check(values.WriteFile(sub), "sub-table file not written");
        Check(mother.WriteFile(files.report), "report file not written");
    }
}

// --- files, raw

struct RawFile
{
    std::vector<QString> texts;  // every text, in file order
    std::vector<QByteArray> raw; // the fixed-size runs between them
};

class RawBytes
{
public:
    explicit RawBytes(const QByteArray& b) : m_p(b.constData()), m_end(b.constData() + b.size()) {}
    qint32 Long()
    {
        qint32 v;
        std::memcpy(&v, m_p, 4);
        m_p += 4;
        return v;
    }
    QByteArray Run(qint64 bytes)
    {
        QByteArray out(m_p, bytes);
        m_p += bytes;
        return out;
    }
    QString Text(QStringDecoder& decoder)
    {
        qint64 n = static_cast<unsigned char>(*m_p++);
        if (n == 0xFF) {
            n = static_cast<unsigned char>(m_p[0]) | static_cast<unsigned char>(m_p[1]) << 8;
            m_p += 2;
            if (n == 0xFFFF)
                n = quint32(Long());
        }
        const char* s = m_p;
        m_p += n;
        bool ascii = true;
        for (qint64 i = 0; i < n && ascii; ++i)
            ascii = static_cast<unsigned char>(s[i]) < 0x80;
        return ascii ? QString::fromLatin1(s, n) : decoder.decode(QByteArrayView(s, n));
    }
    const char* m_p;
    const char* m_end;
};

// A report file: header texts, counts, cell texts, the numbers up to the
// variables (three lists with their counts inside), the variables.
RawFile ParseReport(const QByteArray& bytes)
{
    QStringDecoder decoder("GB18030");
    RawBytes in(bytes);
    RawFile f;
    for (int i = 0; i < 3; ++i)
        f.texts.push_back(in.Text(decoder));
    const char* counts = in.m_p;
    const qint32 columns = in.Long(), rows = in.Long();
    f.raw.push_back(QByteArray(counts, 8));
    for (qint64 i = 0; i < qint64(rows) * columns; ++i)
        f.texts.push_back(in.Text(decoder));
    const qint64 cells = qint64(rows) * columns, points = qint64(rows + 1) * (columns + 1);
    const char* start = in.m_p;
    // alignments and spans, backgrounds, number formats; lines and colours;
    // widths and heights; zooms, current cell, five positions, the range.
    in.m_p += cells * (24 + 4 + 8) + points * 16 + (columns + rows) * 4 + 8 + 8 + 20 + 16;
    in.m_p += 4 + qint64(*reinterpret_cast<const qint32*>(in.m_p)) * 16; // selected areas
    in.m_p += 32 + 8;
    for (int list = 0; list < 2; ++list)
        in.m_p += 4 + qint64(*reinterpret_cast<const qint32*>(in.m_p)) * 4; // breaks
    in.m_p += 4;
    const qint32 vars = *reinterpret_cast<const qint32*>(in.m_p);
    in.m_p += 4;
    f.raw.push_back(QByteArray(start, in.m_p - start));
    for (qint32 v = 0; v < vars; ++v) {
        f.texts.push_back(in.Text(decoder));
        f.texts.push_back(in.Text(decoder));
        f.raw.push_back(in.Run(4));
        f.texts.push_back(in.Text(decoder));
    }
    return f;
}

RawFile ParseCells(const QByteArray& bytes)
{
    QStringDecoder decoder("GB18030");
    RawBytes in(bytes);
    RawFile f;
    const qint32 columns = in.Long(), rows = in.Long();
    f.raw.push_back(bytes.left(8));
    for (qint64 i = 0; i < qint64(rows) * columns; ++i)
        f.texts.push_back(in.Text(decoder));
    return f;
}

void AppendText(QByteArray& out, const QString& text, QStringEncoder& encoder)
{
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    const QByteArray bytes = ascii ? text.toLatin1() : QByteArray(encoder.encode(text));
    const qint64 n = bytes.size();
    if (n < 0xFF) {
        out.append(char(n));
    } else if (n < 0xFFFE) {
        out.append(char(0xFF)).append(char(n & 0xFF)).append(char(n >> 8));
    } else {
        const quint32 v = quint32(n);
        out.append("\xFF\xFF\xFF", 3).append(reinterpret_cast<const char*>(&v), 4);
    }
    out.append(bytes);
}

QByteArray BuildReport(const RawFile& f)
{
    QStringEncoder encoder("GB18030");
    QByteArray out;
    size_t t = 0;
    for (; t < 3; ++t)
        AppendText(out, f.texts[t], encoder);
    out.append(f.raw[0]);
    const qint32* counts = reinterpret_cast<const qint32*>(f.raw[0].constData());
    for (qint64 i = 0; i < qint64(counts[0]) * counts[1]; ++i)
        AppendText(out, f.texts[t++], encoder);
    out.append(f.raw[1]);
    for (size_t v = 2; v < f.raw.size(); ++v) {
        AppendText(out, f.texts[t++], encoder);
        AppendText(out, f.texts[t++], encoder);
        out.append(f.raw[v]);
        AppendText(out, f.texts[t++], encoder);
    }
    return out;
}

QByteArray BuildCells(const RawFile& f)
{
    QStringEncoder encoder("GB18030");
    QByteArray out = f.raw[0];
    for (const QString& t : f.texts)
        AppendText(out, t, encoder);
    return out;
}

QByteArray ReadWhole(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// In one call, and on the disk before the next step, as a replaced file must be.
void WriteWhole(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush()
              && fdatasync(f.handle()) == 0,
          "raw write failed");
}

void RawFiles(const BenchReport::Files& files, int run)
{
    for (const QString& sub : files.subTables) {
        const RawFile mother = ParseReport(ReadWhole(files.report));
        RawFile values = ParseCells(ReadWhole(sub));
        values.texts[kChangedCell] = ChangedValue(run);
        WriteWhole(sub, BuildCells(values));
        WriteWhole(files.report, BuildReport(mother));
    }
}

bool SameFiles(const BenchReport::Files& a, const BenchReport::Files& b)
{
    if (ReadWhole(a.report) != ReadWhole(b.report))
        return false;
    for (int i = 0; i < a.subTables.size(); ++i)
        if (ReadWhole(a.subTables[i]) != ReadWhole(b.subTables[i]))
            return false;
    return true;
}

struct Figures
{
    double programDb, rawDb, programFiles, rawFiles;
};

Figures Measure(const QString& folder, int subTables)
{
    BenchReport::Spec spec;
    spec.subTables = subTables;
    const QString base = QDir(folder).filePath(QStringLiteral("report%1").arg(subTables));
    QDir(base).removeRecursively();
    QDir().mkpath(base + QStringLiteral("/program"));
    QDir().mkpath(base + QStringLiteral("/raw"));
    const QString programBook = base + QStringLiteral("/program/2026.chd");
    const QString rawBook = base + QStringLiteral("/raw/2026.chd");
    BenchReport::WriteYearFile(programBook, spec);
    QFile::copy(programBook, rawBook);
    const BenchReport::Files programFiles = BenchReport::WriteFiles(base + QStringLiteral("/program"), spec);
    const BenchReport::Files rawFiles = BenchReport::WriteFiles(base + QStringLiteral("/raw"), spec);

    CDaoDatabase programDb, rawDb;
    programDb.Open(programBook);
    rawDb.Open(rawBook);
    Figures f{};
    std::tie(f.programDb, f.rawDb) = TimeSideBySide([&](int run) { ProgramDatabase(&programDb, spec, run); },
                                                    [&](int run) { RawDatabase(rawDb.Handle(), spec, run); });
    Check(SubTableRows(&programDb) == SubTableRows(&rawDb), "the year files differ");
    std::tie(f.programFiles, f.rawFiles) =
        TimeSideBySide([&](int run) { ProgramFiles(programFiles, run); }, [&](int run) { RawFiles(rawFiles, run); });
    Check(SameFiles(programFiles, rawFiles), "the files differ");
    for (double* t : {&f.programDb, &f.rawDb, &f.programFiles, &f.rawFiles})
        *t /= subTables;
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    CRecordingSink quiet;
    QTemporaryDir temp;
    const QString folder = BenchArgs::Folder(temp);
    const Figures small = Measure(folder, 20);
    const Figures large = Measure(folder, 200);
    std::printf("report of 60 x 20 cells, ms per sheet, medians of %d runs\n", kRuns);
    std::printf("%-34s %10s %10s %8s\n", "", "program", "raw", "ratio");
    const auto line = [](const char* what, double program, double raw) {
        std::printf("%-34s %10.3f %10.3f %7.2fx\n", what, program * 1e3, raw * 1e3, program / raw);
    };
    line("year file, 20 sub-tables", small.programDb, small.rawDb);
    line("year file, 200 sub-tables", large.programDb, large.rawDb);
    line("files, 20 sub-tables", small.programFiles, small.rawFiles);
    line("files, 200 sub-tables", large.programFiles, large.rawFiles);
    std::printf("per sheet at 200 / at 20: year file %.2f, files %.2f\n", large.programDb / small.programDb,
                large.programFiles / small.programFiles);
    return 0;
}
