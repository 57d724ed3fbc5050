#include "report/engine/sub_table_file_shift.h"

#include "report/engine/kvar_data.h"
#include "report/engine/report_cell_text.h"

#include <QByteArrayView>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

qint32 Long(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return qint32(quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24);
}

// Whether a text's bytes read back as themselves in a cell.
bool KeptAsStored(QByteArrayView bytes)
{
    const ReportCellText::ByteContent content = ReportCellText::ScanBytes(bytes);
    return !content.nonAscii && !content.unclean;
}

// Whether the n bytes from p (n <= end - p) all read back as themselves:
// eight at a time while eight can be read, most of them digits and the
// like, which a look at the word clears at once.
bool AllKept(const char* p, qint64 n, const char* end)
{
    constexpr quint64 kOnes = 0x0101010101010101ULL;
    constexpr quint64 kHighBits = 0x80 * kOnes;
    while (n > 0) {
        const qint64 taken = qMin<qint64>(n, 8);
        if (end - p >= 8) {
            quint64 word = qFromLittleEndian<quint64>(p);
            if (taken < 8) { // the bytes after the text count as blanks
                const quint64 text = (quint64(1) << (8 * taken)) - 1;
                word = (word & text) | (0x20 * kOnes & ~text);
            }
            // No byte with its high bit set nor below 0x0E: all kept.
            if (((word | ((word - 0x0E * kOnes) & ~word)) & kHighBits) == 0) {
                p += taken;
                n -= taken;
                continue;
            }
        }
        if (!KeptAsStored(QByteArrayView(p, taken)))
            return false;
        p += taken;
        n -= taken;
    }
    return true;
}

// SkipStoredText for a text of eight bytes at most, in one look at a word:
// false when that look does not settle it.
Q_ALWAYS_INLINE bool SkipShortText(const char*& p, const char* end)
{
    constexpr quint64 kOnes = 0x0101010101010101ULL;
    constexpr quint64 kHighBits = 0x80 * kOnes;
    const unsigned n = static_cast<unsigned char>(*p);
    if (end - p < 9 || n > 8)
        return false;
    quint64 word = qFromLittleEndian<quint64>(p + 1);
    const quint64 text = n == 8 ? ~quint64(0) : (quint64(1) << (8 * n)) - 1;
    word = (word & text) | (0x20 * kOnes & ~text); // the bytes after the text count as blanks
    if (((word | ((word - 0x0E * kOnes) & ~word)) & kHighBits) != 0)
        return false;
    p += 1 + n;
    return true;
}

// Moves p past the next stored text, prefix and bytes, when it is one the
// writer would write the same way.
bool SkipStoredText(const char*& p, const char* end)
{
    if (p >= end)
        return false;
    qint64 n = static_cast<unsigned char>(*p++);
    if (n == 0xFF) {
        if (end - p < 2)
            return false;
        n = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8;
        p += 2;
        if (n < 0xFF || n >= 0xFFFE) // a longer prefix than needed, or a wide or long text
            return false;
    }
    if (end - p < n || !AllKept(p, n, end))
        return false;
    p += n;
    return true;
}

// The same, the text's prefix and bytes into *text.
bool StoredText(const char*& p, const char* end, QByteArrayView* text)
{
    const char* const start = p;
    if (!SkipStoredText(p, end))
        return false;
    *text = QByteArrayView(start, p - start);
    return true;
}

void PutCounts(char* out, qint32 columns, qint32 rows)
{
    for (int i = 0; i < 4; ++i) {
        out[i] = char((quint32(columns) >> (8 * i)) & 0xFF);
        out[4 + i] = char((quint32(rows) >> (8 * i)) & 0xFF);
    }
}

// The stored texts in order into out (an empty view: a new empty text),
// texts that stand next to each other in the source copied as one run.
char* PutTexts(char* out, const QList<QByteArrayView>& texts)
{
    const char* run = nullptr;
    qsizetype length = 0;
    for (const QByteArrayView text : texts) {
        if (!text.isEmpty() && text.data() == run + length) {
            length += text.size();
            continue;
        }
        if (length > 0) {
            std::memcpy(out, run, size_t(length));
            out += length;
        }
        run = text.data();
        length = text.size();
        if (text.isEmpty())
            *out++ = '\0';
    }
    if (length > 0) {
        std::memcpy(out, run, size_t(length));
        out += length;
    }
    return out;
}

// A cell of the count check below: it holds nothing.
struct NoText
{
};
// A row of the new block: the old row it is, or -1 for a new empty row.
struct RowOf
{
    qint32 row = -1;
};

// Changes of rows alone, carried row by row: the texts are walked once for
// where each row starts, and the rows are copied whole.
std::optional<QByteArray> ShiftedRows(const QByteArray& bytes, const QList<KvarRowColChange>& changes,
                                      int reportColumns, int reportRows, qint32 columns, qint32 rows)
{
    // Whether the changes apply is a matter of the counts alone.
    {
        qint32 c = columns, r = rows;
        QList<NoText> cells;
        if (KvarCarryChanges(changes, reportColumns, reportRows, c, r, cells) != 0)
            return std::nullopt;
    }
    QList<const char*> rowStarts(qsizetype(rows) + 1);
    const char** const starts = rowStarts.data();
    const char* p = bytes.constData() + 8;
    const char* const end = bytes.constData() + bytes.size();
    for (qint32 r = 0; r < rows; ++r) {
        starts[r] = p;
        for (qint32 c = 0; c < columns; ++c)
            if (p >= end || (!SkipShortText(p, end) && !SkipStoredText(p, end)))
                return std::nullopt;
    }
    starts[rows] = p;
    // The same changes over a column of rows: each row where it goes.
    QList<KvarRowColChange> rowChanges = changes;
    for (KvarRowColChange& change : rowChanges)
        change.nStartCol = 0;
    QList<RowOf> order(rows);
    for (qint32 r = 0; r < rows; ++r)
        order[r].row = r;
    qint32 one = 1, newRows = rows;
    if (KvarCarryChanges(rowChanges, 1, reportRows, one, newRows, order) != 0)
        return std::nullopt;
    // Each old row whole, a new row as empty texts; rows that follow each
    // other in the file are copied as one run.
    QList<QByteArrayView> pieces;
    pieces.reserve(order.size());
    qsizetype size = 8;
    for (const RowOf& r : order) {
        if (r.row < 0) {
            pieces.insert(pieces.size(), columns, QByteArrayView());
            size += columns;
        } else {
            pieces << QByteArrayView(starts[r.row], starts[r.row + 1] - starts[r.row]);
            size += pieces.back().size();
        }
    }
    QByteArray out(size, Qt::Uninitialized);
    PutCounts(out.data(), columns, newRows);
    PutTexts(out.data() + 8, pieces);
    return out;
}

} // namespace

namespace SubTableFileShift {

std::optional<QByteArray> Shifted(const QByteArray& bytes, const QList<KvarRowColChange>& changes, int reportColumns,
                                  int reportRows)
{
    if (bytes.size() < 8)
        return std::nullopt;
    qint32 columns = Long(bytes.constData()), rows = Long(bytes.constData() + 4);
    if (columns <= 0 || rows <= 0 || (qint64(rows) + 1) * (qint64(columns) + 1) > CKvarData::kMaxPoints
        || qint64(rows) * columns > bytes.size() - 8)
        return std::nullopt;
    if (std::all_of(changes.cbegin(), changes.cend(), [](const KvarRowColChange& c) { return c.nColChange == 0; }))
        return ShiftedRows(bytes, changes, reportColumns, reportRows, columns, rows);
    const qsizetype count = qsizetype(rows) * columns;
    QList<QByteArrayView> texts(count);
    QByteArrayView* text = texts.data();
    const char* p = bytes.constData() + 8;
    const char* const end = bytes.constData() + bytes.size();
    for (qsizetype i = 0; i < count; ++i)
        if (!StoredText(p, end, text + i))
            return std::nullopt;
    if (KvarCarryChanges(changes, reportColumns, reportRows, columns, rows, texts) != 0)
        return std::nullopt;
    // Every text takes at least a byte: the new block is no longer than the
    // old texts' bytes and one byte for each new text.
    QByteArray out(8 + (p - bytes.constData() - 8) + texts.size(), Qt::Uninitialized);
    char* o = out.data();
    PutCounts(o, columns, rows);
    out.truncate(PutTexts(o + 8, texts) - o);
    return out;
}

} // namespace SubTableFileShift
