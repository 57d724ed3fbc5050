/*
 * Does the report work of the benchmarks with direct SQLite calls and byte buffers, and times it
 * turn by turn against a callback for the program. WriteCopies lays out two equal sets of files;
 * ReadWriteSheets and InsertRow then work on a year file, ReadWriteFiles and InsertRowInFiles on
 * report files. A rewritten report file goes through ReadInto, a parser that fills a RawFile with
 * decoded texts and views of the bytes between them, a builder that joins both again in the same
 * order, and WriteWhole. ReportRows and SameFiles serve to compare the two sides afterwards.
 */
#include "bench_report_raw.h"

#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "core/text/gb18030_table.h"
#include "core/text/gbk_pairs.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "bench_timing.h"

namespace BenchReportRaw {

namespace {

double Seconds(const std::function<void(int)>& run, int i)
{
    const auto t0 = BenchTiming::Clock::now();
    run(i);
    return BenchTiming::Since(t0);
}

} // namespace

QString ChangedValue(int run)
{
    // Run 3 gives "3.5". Each run number gives another text, so a run does not write the value
    // that the run before it left.
    return QStringLiteral("%1.5").arg(run);
}

std::pair<double, double> TimeSideBySide(const std::function<void(int)>& program, const std::function<void(int)>& raw)
{
    // Run 0 is the warm-up and is not timed; runs 1 to kRuns are. Both sides get the same number
    // in a turn, so they can write the same value and end with equal data.
    program(0);
    raw(0);
    std::vector<double> a, b;
    for (int i = 1; i <= kRuns; ++i) {
        a.push_back(Seconds(program, i));
        b.push_back(Seconds(raw, i));
    }
    return {BenchTiming::Median(a), BenchTiming::Median(b)};
}

Copies WriteCopies(const QString& folder, const QString& name, const BenchReport::Spec& spec)
{
    const QString base = QDir(folder).filePath(name);
    // QFile::copy does not overwrite, so a raw book left from an earlier run would stay in place
    // of the new one if the folder were not emptied first.
    QDir(base).removeRecursively();
    QDir().mkpath(base + QStringLiteral("/program"));
    QDir().mkpath(base + QStringLiteral("/raw"));
    Copies c;
    c.programBook = base + QStringLiteral("/program/2026.chd");
    c.rawBook = base + QStringLiteral("/raw/2026.chd");
    BenchReport::WriteYearFile(c.programBook, spec);
    // The book is generated once and copied, so both sides start from identical bytes. The report
    // files are generated twice from the same spec instead.
    QFile::copy(c.programBook, c.rawBook);
    c.programFiles = BenchReport::WriteFiles(base + QStringLiteral("/program"), spec);
    c.rawFiles = BenchReport::WriteFiles(base + QStringLiteral("/raw"), spec);
    return c;
}

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "report benchmark: %s\n", what);
        // exit does not unwind the stack: local statements are not finalized, and a transaction
        // that is still open is not committed.
        std::exit(1);
    }
}

// --- year file

namespace {

// Ties a prepared statement to a scope. It must go before its connection is closed, and it must
// not be copied, because each copy would finalize the same handle.
struct RawStatement
{
    RawStatement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~RawStatement() { sqlite3_finalize(st); }
    sqlite3_stmt* st = nullptr;
};

// The length comes from SQLite, not from a terminator. A NULL column gives an empty text.
QString RawText(sqlite3_stmt* st, int i)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
}

void BindText(sqlite3_stmt* st, int i, const QByteArray& utf8)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes now. Callers pass temporaries such as
    // subName.toUtf8(), which are gone before the statement is stepped. An empty array binds as
    // empty text, not as NULL, since constData() is not null.
    sqlite3_bind_text(st, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Reads every row of a statement, keeping its texts and integers.
void ReadRows(sqlite3_stmt* st, RawSheet& out)
{
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            // SQLite types each value, not each column, so the test is made per value. Whatever is
            // not text is read as an integer, and a NULL becomes 0.
            if (sqlite3_column_type(st, i) == SQLITE_TEXT)
                out.texts.push_back(RawText(st, i));
            else
                out.numbers.push_back(sqlite3_column_int(st, i));
        }
    }
    // Ends the read and makes the statement ready for the next sheet; the bound report number
    // stays until it is bound again.
    sqlite3_reset(st);
}

// Each of these takes the report number as its only parameter, which lets SheetReader::Read bind
// and run them in one loop. A read with a second parameter needs its own statement, as values and
// name have.
const char* const kSheetReads[] = {
    "SELECT sNa, sCopyRight, sWritePsd, sReadPsd, nRowNum, nColNum FROM bbInfo WHERE nNo = ?",
    "SELECT rectBound, rectStatic, sizePaper, bIsRowFirst, nScrFact, nLpFact FROM bbInfo1 WHERE nNo = ?",
    "SELECT sFlg, sValue FROM bbInfo2 WHERE nNo = ?",
    "SELECT sFlg, nxy, nValue FROM bbInfo3 WHERE nNo = ?",
    "SELECT sFlg, nx, ny, sValue FROM bbInfo4 WHERE nNo = ? ORDER BY nx, ny",
    "SELECT sFlg, nx, ny, sValue FROM bbInfo5 WHERE nNo = ?",
    "SELECT SVAR, SEXP, SNOTE, NTYPE FROM KVVAR WHERE nSoft = 3 AND nNo = ? ORDER BY SVAR",
};

} // namespace

// Statements are held by pointer so that growing the vector moves pointers and does not copy and
// finalize statements.
struct SheetReader::Statements
{
    std::vector<std::unique_ptr<RawStatement>> reads;
    std::unique_ptr<RawStatement> values, name;
};

// Prepares everything once, so Read only binds and steps. The connection is borrowed: it must
// outlive the reader, whose statements are finalized with it.
SheetReader::SheetReader(sqlite3* db) : m_db(db), m_st(std::make_unique<Statements>())
{
    for (const char* sql : kSheetReads)
        m_st->reads.push_back(std::make_unique<RawStatement>(db, sql));
    m_st->values = std::make_unique<RawStatement>(db, "SELECT nx, ny, sValue FROM bbInfo6 WHERE nNo = ? AND sSubNo = ?");
    m_st->name = std::make_unique<RawStatement>(db, "SELECT sNa, srptNo FROM bbInfo7 WHERE nNo = ? AND sSubNo = ?");
}

// Defined here because deleting m_st needs the complete Statements type, which the header only
// declares.
SheetReader::~SheetReader() = default;

// One transaction around the reads gives them the same state of the database. Call it with no
// transaction open: BEGIN does not nest, and the COMMIT would end the caller's transaction.
RawSheet SheetReader::Read(int nNo, const QByteArray& sub)
{
    RawSheet sheet;
    sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
    for (auto& r : m_st->reads) {
        sqlite3_bind_int(r->st, 1, nNo);
        ReadRows(r->st, sheet);
    }
    sqlite3_stmt* values = m_st->values->st;
    sqlite3_bind_int(values, 1, nNo);
    BindText(values, 2, sub);
    while (sqlite3_step(values) == SQLITE_ROW) {
        sheet.nx.push_back(sqlite3_column_int(values, 0));
        sheet.ny.push_back(sqlite3_column_int(values, 1));
        sheet.values.push_back(RawText(values, 2));
    }
    sqlite3_reset(values);
    sqlite3_stmt* name = m_st->name->st;
    sqlite3_bind_int(name, 1, nNo);
    BindText(name, 2, sub);
    // Takes the first row only; without a row both names stay empty.
    if (sqlite3_step(name) == SQLITE_ROW) {
        sheet.subName = RawText(name, 0);
        sheet.subReportNo = RawText(name, 1);
    }
    sqlite3_reset(name);
    sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    return sheet;
}

// Each sub-table is read completely into memory first, then its rows are deleted and inserted
// again from that copy. The read transaction has ended by the time the write transaction begins.
void ReadWriteSheets(sqlite3* db, const BenchReport::Spec& spec, int run)
{
    SheetReader reader(db);
    RawStatement deleteValues(db, "DELETE FROM bbInfo6 WHERE nNo = ? AND sSubNo = ?");
    RawStatement insertValue(db, "INSERT INTO bbInfo6 (nNo, sSubNo, nx, ny, sValue) VALUES (?, ?, ?, ?, ?)");
    RawStatement deleteName(db, "DELETE FROM bbInfo7 WHERE nNo = ? AND sSubNo = ?");
    RawStatement insertName(db, "INSERT INTO bbInfo7 (nNo, sSubNo, sNa, srptNo) VALUES (?, ?, ?, ?)");
    const QByteArray changed = ChangedValue(run).toUtf8();

    for (int s = 0; s < spec.subTables; ++s) {
        const QByteArray sub = BenchReport::SubNo(s).toUtf8();
        const RawSheet sheet = reader.Read(spec.nNo, sub);
        Check(!sheet.values.empty(), "raw read found no values");

        // IMMEDIATE takes the write lock at once rather than at the first DELETE.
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
            // The constants count from 0 and the stored cells from 1, so column 1, row 2 is the
            // stored cell nx = 2, ny = 3. Only a value that is already stored there is replaced;
            // none is added.
            const bool isChanged = sheet.nx[i] == kChangedColumn + 1 && sheet.ny[i] == kChangedRow + 1;
            BindText(insertValue.st, 5, isChanged ? changed : sheet.values[i].toUtf8());
            Check(sqlite3_step(insertValue.st) == SQLITE_DONE, "raw insert failed");
            // Without the reset, the binds for the next value would be refused, as the statement
            // has already been stepped.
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

namespace {

// The views in raw point into bytes, so bytes must stay unchanged until the builder has run. The
// parsers clear both lists before they fill them again.
struct RawFile
{
    QByteArray bytes;                // the file as read
    std::vector<QString> texts;      // every text, in file order
    std::vector<QByteArrayView> raw; // the fixed-size runs between them, in bytes
};

// A cursor over a complete, well-formed file: the lengths and counts it reads decide how far it
// moves. What Run returns is a view into the buffer, not a copy.
class RawBytes
{
public:
    explicit RawBytes(const QByteArray& b) : m_p(b.constData()), m_end(b.constData() + b.size()) {}
    qint32 Long()
    {
        qint32 v;
        // Copied rather than read through a pointer, because texts of varying length leave the
        // number at any address.
        std::memcpy(&v, m_p, 4);
        m_p += 4;
        return v;
    }
    QByteArrayView Run(qint64 bytes)
    {
        const QByteArrayView out(m_p, bytes);
        m_p += bytes;
        return out;
    }
    // ASCII as it stands, two-byte characters through the table (the
    // least work for them), anything else through the converter, made at
    // its first use.
    QString Text(std::optional<QStringDecoder>& decoder)
    {
        // The length counts bytes, in one of three forms: one byte up to 254; 0xFF and two bytes,
        // low byte first; or 0xFF, 0xFFFF and four bytes. A length of 300 is stored as FF 2C 01.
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
        if (ascii)
            return QString::fromLatin1(s, n);
        // n bytes give at most n UTF-16 units, so the text is made that long and cut to the units
        // written. A negative result sends the same bytes to the converter.
        QString text(n, Qt::Uninitialized);
        const qsizetype units = GbkPairs::Decode(QByteArrayView(s, n), reinterpret_cast<char16_t*>(text.data()));
        if (units >= 0) {
            text.truncate(units);
            return text;
        }
        if (!decoder)
            decoder.emplace("GB18030");
        return decoder->decode(QByteArrayView(s, n));
    }
    const char* m_p;
    const char* m_end;
};

// A report file: header texts, counts, cell texts, the numbers up to the
// variables (three lists with their counts inside), the variables.
// Parses f.bytes; f's lists keep their room from the last file.
void ParseReport(RawFile& f)
{
    // Fills texts with three header texts, the cells row by row and three texts per variable. raw
    // gets the two counts, then one long run up to the variables, then four bytes per variable.
    // BuildReport relies on exactly this order.
    std::optional<QStringDecoder> decoder;
    f.texts.clear();
    f.raw.clear();
    RawBytes in(f.bytes);
    for (int i = 0; i < 3; ++i)
        f.texts.push_back(in.Text(decoder));
    const char* counts = in.m_p;
    // The file stores columns before rows, and the declarators are evaluated from left to right.
    const qint32 columns = in.Long(), rows = in.Long();
    f.raw.push_back(QByteArrayView(counts, 8));
    // Leaves room for 64 variables of three texts each; more only make the list grow.
    f.texts.reserve(3 + size_t(rows) * size_t(columns) + 3 * 64);
    for (qint64 i = 0; i < qint64(rows) * columns; ++i)
        f.texts.push_back(in.Text(decoder));
    // Cells have 36 bytes each and grid points 16, with one more grid point than cells in both
    // directions. For 2 columns and 3 rows that is 6 * 36 + 12 * 16 + 5 * 4 + 52 = 480 bytes to
    // the selected areas.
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
    // The variable count is the last number of the long run, so it is written back with the run
    // and not on its own.
    const qint32 vars = *reinterpret_cast<const qint32*>(in.m_p);
    in.m_p += 4;
    f.raw.push_back(QByteArrayView(start, in.m_p - start));
    for (qint32 v = 0; v < vars; ++v) {
        f.texts.push_back(in.Text(decoder));
        f.texts.push_back(in.Text(decoder));
        f.raw.push_back(in.Run(4));
        f.texts.push_back(in.Text(decoder));
    }
}

// A sub-table file is the two counts and then the cell texts, so raw has a single entry and the
// texts are indexed by row * columns + column.
void ParseCells(RawFile& f)
{
    std::optional<QStringDecoder> decoder;
    f.texts.clear();
    f.raw.clear();
    RawBytes in(f.bytes);
    const qint32 columns = in.Long(), rows = in.Long();
    f.raw.push_back(QByteArrayView(f.bytes).first(8));
    f.texts.reserve(size_t(rows) * size_t(columns));
    for (qint64 i = 0; i < qint64(rows) * columns; ++i)
        f.texts.push_back(in.Text(decoder));
}

// The text's length and bytes: ASCII as it stands, other texts through the
// table (the least work for them), texts the table cannot take through the
// converter, made at its first use.
void AppendText(QByteArray& out, const QString& text, std::optional<QStringEncoder>& encoder)
{
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    QByteArray encoded;
    if (!ascii) {
        // Room for the longest encoding of each unit; Encode returns the end of what it wrote, or
        // null for a text it cannot take.
        encoded.resize(Gb18030Table::kMaxBytesPerUnit * text.size());
        if (char* end = Gb18030Table::Encode(text, encoded.data())) {
            encoded.truncate(end - encoded.constData());
        } else {
            if (!encoder)
                encoder.emplace("GB18030");
            encoded = encoder->encode(text);
        }
    }
    // The length is in encoded bytes, not characters: two characters of two bytes each are stored
    // with length 4. The forms mirror those RawBytes::Text reads, with 0xFFFE and above in the
    // four-byte form.
    const qint64 n = ascii ? text.size() : encoded.size();
    if (n < 0xFF) {
        out.append(char(n));
    } else if (n < 0xFFFE) {
        out.append(char(0xFF)).append(char(n & 0xFF)).append(char(n >> 8));
    } else {
        const quint32 v = quint32(n);
        out.append("\xFF\xFF\xFF", 3).append(reinterpret_cast<const char*>(&v), 4);
    }
    if (!ascii) {
        out.append(encoded);
        return;
    }
    // ASCII needs no encoded copy: the output grows once by n and each unit is narrowed straight
    // into it.
    const qsizetype at = out.size();
    out.resize(at + n);
    char* p = out.data() + at;
    for (QChar c : text)
        *p++ = char(c.unicode());
}

// The file's bytes into out, which keeps its room from the last file.
void BuildReport(const RawFile& f, QByteArray& out)
{
    std::optional<QStringEncoder> encoder;
    // resize(0) keeps the allocation, which clear() would give up.
    out.resize(0);
    size_t t = 0;
    for (; t < 3; ++t)
        AppendText(out, f.texts[t], encoder);
    out.append(f.raw[0]);
    const qint32* counts = reinterpret_cast<const qint32*>(f.raw[0].constData());
    for (qint64 i = 0; i < qint64(counts[0]) * counts[1]; ++i)
        AppendText(out, f.texts[t++], encoder);
    out.append(f.raw[1]);
    // Runs from index 2 on belong to the variables, one each: two texts stand before the run and
    // one after it.
    for (size_t v = 2; v < f.raw.size(); ++v) {
        AppendText(out, f.texts[t++], encoder);
        AppendText(out, f.texts[t++], encoder);
        out.append(f.raw[v]);
        AppendText(out, f.texts[t++], encoder);
    }
}

void BuildCells(const RawFile& f, QByteArray& out)
{
    std::optional<QStringEncoder> encoder;
    out.resize(0);
    out.append(f.raw[0]);
    for (const QString& t : f.texts)
        AppendText(out, t, encoder);
}

QByteArray ReadWhole(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The file in one read into bytes, which keeps its room from the last file.
void ReadInto(const QString& path, QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    Check(fd >= 0 && ::fstat(fd, &st) == 0, "raw open failed");
    // The size from fstat becomes the length to read, and a read that returns fewer bytes ends the
    // benchmark.
    bytes.resize(qsizetype(st.st_size));
    Check(::read(fd, bytes.data(), size_t(bytes.size())) == ssize_t(bytes.size()), "raw read failed");
    ::close(fd);
}

// In one call, and on the disk before the next step, as a replaced file must be.
void WriteWhole(const QString& path, const QByteArray& bytes)
{
    // There is no O_CREAT, so the file must already exist. O_TRUNC drops the old content, so a
    // shorter text leaves no tail behind.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    Check(fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size())
              && ::fdatasync(fd) == 0,
          "raw write failed");
    ::close(fd);
}

} // namespace

void ReadWriteFiles(const BenchReport::Files& files, int run)
{
    // Buffers and lists reused from sheet to sheet, as a program doing only
    // this would.
    RawFile mother, values;
    QByteArray out;
    for (const QString& sub : files.subTables) {
        ReadInto(files.report, mother.bytes);
        ParseReport(mother);
        ReadInto(sub, values.bytes);
        ParseCells(values);
        // The counts are kept as raw bytes with the columns first. With 5 columns the changed cell
        // is text 2 * 5 + 1 = 11.
        const qint32 columns = *reinterpret_cast<const qint32*>(values.raw[0].constData());
        values.texts[kChangedRow * columns + kChangedColumn] = ChangedValue(run);
        BuildCells(values, out);
        WriteWhole(sub, out);
        // The report goes back with its texts unchanged. It is read, decoded, encoded and written
        // anew for each sub-table.
        BuildReport(mother, out);
        WriteWhole(files.report, out);
    }
}

bool SameFiles(const BenchReport::Files& a, const BenchReport::Files& b)
{
    if (ReadWhole(a.report) != ReadWhole(b.report))
        return false;
    // Files are paired by position, so both lists must name the same sub-tables in the same order.
    for (int i = 0; i < a.subTables.size(); ++i)
        if (ReadWhole(a.subTables[i]) != ReadWhole(b.subTables[i]))
            return false;
    return true;
}

namespace {

// Moves p past count texts of a report file without reading them.
void SkipTexts(const char*& p, qint64 count)
{
    for (qint64 i = 0; i < count; ++i) {
        // The same length forms as in RawBytes::Text: FF 2C 01 moves p past three bytes and then
        // 300 more.
        qint64 n = static_cast<unsigned char>(*p++);
        if (n == 0xFF) {
            n = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8;
            p += 2;
            if (n == 0xFFFF) {
                quint32 v;
                std::memcpy(&v, p, 4);
                p += 4;
                n = v;
            }
        }
        p += n;
    }
}

// Appends `rows` rows of `width` bytes from `from`, with a copy of row
// `copied` after it (-1: none) and `blank` before row `before` (-1: none).
const char* CopyRows(QByteArray& out, const char* from, qint64 rows, qint64 width, int copied, int before,
                     const QByteArray& blank)
{
    // For 3 rows, copied = 1 writes rows 0, 1, 1, 2 and before = 1 writes 0, blank, 1, 2. The
    // index must be below rows, or no row is added. The returned pointer passes only the source
    // rows, to the next block of the old file.
    for (qint64 r = 0; r < rows; ++r) {
        if (r == before)
            out.append(blank);
        out.append(from + r * width, width);
        if (r == copied)
            out.append(from + r * width, width);
    }
    return from + rows * width;
}

// Eight bytes per pair, which is the width of one number format, so count = columns makes one
// whole row.
QByteArray Pairs(qint64 count, qint32 first, qint32 second)
{
    QByteArray out;
    for (qint64 i = 0; i < count; ++i)
        out.append(reinterpret_cast<const char*>(&first), 4).append(reinterpret_cast<const char*>(&second), 4);
    return out;
}

// The texts part of a file from its counts on: rows + 1, an empty text
// (one zero byte) per column before `row`.
const char* InsertTextRow(QByteArray& out, const char* p, int row)
{
    // Needs p at the counts and row between 0 and the old row count. The texts are moved as bytes,
    // without decoding.
    qint32 columns, rows;
    std::memcpy(&columns, p, 4);
    std::memcpy(&rows, p + 4, 4);
    const qint32 newRows = rows + 1;
    out.append(p, 4).append(reinterpret_cast<const char*>(&newRows), 4);
    p += 8;
    const char* start = p;
    SkipTexts(p, qint64(row) * columns);
    // With 3 columns and row 2, six texts are copied before three zero bytes, each of them the
    // length of an empty text.
    out.append(start, p - start).append(QByteArray(columns, '\0'));
    start = p;
    SkipTexts(p, qint64(rows - row) * columns);
    out.append(start, p - start);
    return p;
}

// Walks the old file block by block in the order ParseReport describes and gives each row-wise
// block one row more. row must be an existing row, as its formats, lines and height are the ones
// copied.
QByteArray InsertRowInReport(const QByteArray& bytes, int row)
{
    const char* p = bytes.constData();
    const char* start = p;
    SkipTexts(p, 3);
    QByteArray out(start, p - start);
    // rows keeps the old count for the blocks below; only the count written by InsertTextRow is
    // raised.
    qint32 columns, rows;
    std::memcpy(&columns, p, 4);
    std::memcpy(&rows, p + 4, 4);
    p = InsertTextRow(out, p, row);
    const qint64 points = columns + 1;
    // alignments and spans, backgrounds: the row copied after itself
    p = CopyRows(out, p, rows, columns * 24, row, -1, {});
    p = CopyRows(out, p, rows, columns * 4, row, -1, {});
    // number formats: a row of (2, 2) before it
    p = CopyRows(out, p, rows, columns * 8, -1, row, Pairs(columns, 2, 2));
    // line styles and colours: the grid row copied after itself
    p = CopyRows(out, p, rows + 1, points * 8, row, -1, {});
    p = CopyRows(out, p, rows + 1, points * 8, row, -1, {});
    // widths; heights: the row's height before it
    out.append(p, columns * 4);
    p += columns * 4;
    // p is at the first height here, so p + row * 4 is the height of the row that moves down.
    p = CopyRows(out, p, rows, 4, -1, row, QByteArray(p + row * 4, 4));
    // From the zooms on, the bytes are taken over as they are.
    out.append(p, bytes.constData() + bytes.size() - p);
    return out;
}

} // namespace

void InsertRowInFiles(const BenchReport::Files& files, int row)
{
    QByteArray bytes, out;
    ReadInto(files.report, bytes);
    WriteWhole(files.report, InsertRowInReport(bytes, row));
    // Buffers reused from file to file.
    for (const QString& sub : files.subTables) {
        ReadInto(sub, bytes);
        out.resize(0);
        out.reserve(bytes.size() + 64);
        // The returned position is not needed, since the texts are the last part of a sub-table
        // file.
        InsertTextRow(out, bytes.constData(), row);
        WriteWhole(sub, out);
    }
}

// The steps depend on their order, because each copy reads rows that the UPDATE before it has
// moved. For row 2, heights from stored row 3 on move down and 4 is copied back to 3; in bbInfo4
// flags '0' to '5' move from 4 on and 3 is copied to 4. Flag '6', bbInfo5 and bbInfo6 move from 3
// on and get no new rows.
void InsertRow(sqlite3* db, int nNo, int row)
{
    // ?1 the report, ?2 the row (from 0): stored rows and grid rows count
    // from 1, so the row is ?2 + 1 and the grid row below it ?2 + 2.
    static const char* const kSteps[] = {
        "UPDATE bbInfo SET nRowNum = nRowNum + 1 WHERE nNo = ?1",
        "UPDATE bbInfo3 SET nxy = nxy + 1 WHERE nNo = ?1 AND sFlg = '1' AND nxy > ?2",
        "INSERT INTO bbInfo3 (nNo, sFlg, nxy, nValue) SELECT nNo, sFlg, ?2 + 1, nValue FROM bbInfo3 "
        "WHERE nNo = ?1 AND sFlg = '1' AND nxy = ?2 + 2",
        "UPDATE bbInfo4 SET ny = ny + 1 WHERE nNo = ?1 AND sFlg IN ('0', '1', '2', '3', '4', '5') AND ny > ?2 + 1",
        "INSERT INTO bbInfo4 (nNo, sFlg, nx, ny, sValue) SELECT nNo, sFlg, nx, ?2 + 2, sValue FROM bbInfo4 "
        "WHERE nNo = ?1 AND sFlg IN ('0', '1', '2', '3', '4', '5') AND ny = ?2 + 1",
        "UPDATE bbInfo4 SET ny = ny + 1 WHERE nNo = ?1 AND sFlg = '6' AND ny > ?2",
        "UPDATE bbInfo5 SET ny = ny + 1 WHERE nNo = ?1 AND ny > ?2",
        "UPDATE bbInfo6 SET ny = ny + 1 WHERE nNo = ?1 AND ny > ?2",
    };
    Check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK, "raw begin failed");
    for (const char* sql : kSteps) {
        RawStatement st(db, sql);
        sqlite3_bind_int(st.st, 1, nNo);
        // The first step has no ?2; binding it there only returns an error that is ignored, and
        // the step still runs.
        sqlite3_bind_int(st.st, 2, row);
        Check(sqlite3_step(st.st) == SQLITE_DONE, "raw row insert failed");
    }
    Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "raw commit failed");
}

// Each row becomes one text, the table's name and then its columns, as in "bbInfo6|...|...", so
// two books can be compared as lists.
QStringList ReportRows(CDaoDatabase* db)
{
    QStringList rows;
    for (const char* table :
         {"bbInfo", "bbInfo1", "bbInfo2", "bbInfo3", "bbInfo4", "bbInfo5", "bbInfo6", "bbInfo7", "KVVAR"}) {
        CDaoStatement st(db, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        while (st.Step()) {
            QString row = QLatin1String(table);
            for (int i = 0; i < st.ColumnCount(); ++i)
                row += QLatin1Char('|') + st.ColumnText(i);
            rows << row;
        }
    }
    // The reads have no ORDER BY, and rows deleted and inserted again may come back in another
    // order; sorting removes that difference. Equal rows are all kept.
    rows.sort();
    return rows;
}

} // namespace BenchReportRaw
