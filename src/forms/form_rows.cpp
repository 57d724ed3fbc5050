/*
 * Packs a row of strings into a single byte buffer and unpacks it on demand. Encode builds the
 * buffer with PutUtf8, and RowView reads it back for row, cell and cellCount. The two must agree
 * on the layout, so a change to one needs the same change in the other. setCell decodes a row,
 * replaces a text and encodes the row again.
 */
#include "forms/form_rows.h"

#include <QVarLengthArray>

#include <cstring>

// A row buffer: quint32 header (cell count, top bit set when the offsets are
// 32-bit), one end offset per cell (16 or 32 bits, native order), the text.
namespace {
constexpr quint32 kWide = 0x80000000u;

char* PutUtf8(char* out, QStringView s)
{
    const qsizetype len = s.size();
    const char16_t* p = s.utf16();
    for (qsizetype i = 0; i < len; ++i) {
        char32_t u = p[i];
        if (u < 0x80) {
            *out++ = char(u);
        } else if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < len && QChar::isLowSurrogate(p[i + 1])) {
            // The pair uses up two units and yields four bytes, which stays within the three bytes
            // per unit that Encode reserves.
            u = QChar::surrogateToUcs4(char16_t(u), p[++i]);
            *out++ = char(0xF0 | (u >> 18));
            *out++ = char(0x80 | ((u >> 12) & 0x3F));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        } else {
            // A surrogate without its partner is stored as U+FFFD, so such text does not come back
            // unchanged.
            if (QChar::isSurrogate(u))
                u = QChar::ReplacementCharacter;
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// Holds pointers into the byte array it was built from, so that array must outlive the view and
// stay unmodified meanwhile.
struct RowView
{
    quint32 count = 0;
    bool wide = false;
    const char* offsets = nullptr;
    const char* text = nullptr;

    explicit RowView(const QByteArray& b)
    {
        // A buffer too short for the header reads as a row without cells.
        if (b.size() < qsizetype(sizeof(quint32)))
            return;
        quint32 head;
        std::memcpy(&head, b.constData(), sizeof head);
        wide = head & kWide;
        count = head & ~kWide;
        offsets = b.constData() + sizeof head;
        text = offsets + qsizetype(count) * (wide ? 4 : 2);
    }
    quint32 End(quint32 c) const
    {
        if (wide) {
            quint32 v;
            // Copying the bytes avoids relying on the alignment of the offsets.
            std::memcpy(&v, offsets + 4 * c, 4);
            return v;
        }
        quint16 v;
        std::memcpy(&v, offsets + 2 * c, 2);
        return v;
    }
    QString Cell(quint32 c) const
    {
        // A cell starts where the one before it ends. The cells "ab", "" and "é" have ends 2, 2
        // and 4, so the second is empty and the third takes bytes 2 and 3. An empty cell comes
        // back as a null QString, even if it was stored as an empty one.
        const quint32 from = c == 0 ? 0 : End(c - 1);
        const quint32 to = End(c);
        return to == from ? QString() : QString::fromUtf8(text + from, qsizetype(to - from));
    }
};
} // namespace

CFormRows::CFormRows(const QList<QStringList>& rows)
{
    reserve(rows.size());
    for (const QStringList& r : rows)
        append(r);
}

CFormRows::CFormRows(std::initializer_list<QStringList> rows)
{
    reserve(qsizetype(rows.size()));
    for (const QStringList& r : rows)
        append(r);
}

QByteArray CFormRows::Encode(const QStringList& cells)
{
    // The text is written once into a scratch buffer of the largest size it
    // can take (three bytes per UTF-16 unit), then copied at its size.
    const qsizetype count = cells.size();
    qsizetype units = 0;
    for (const QString& s : cells)
        units += s.size();
    QVarLengthArray<char, 2048> text(units * 3);
    QVarLengthArray<quint32, 64> ends(count);
    char* at = text.data();
    for (qsizetype c = 0; c < count; ++c) {
        at = PutUtf8(at, cells.at(c));
        ends[c] = quint32(at - text.data());
    }
    const qsizetype textSize = at - text.data();
    // The last end offset equals the text size, so this single test decides for the whole row:
    // 65535 bytes still fit 16-bit offsets, 65536 do not.
    const bool wide = textSize > 0xFFFF;
    const qsizetype width = wide ? 4 : 2;
    // The buffer starts uninitialised; the header, offsets and text written below must fill it
    // completely.
    QByteArray b(qsizetype(sizeof(quint32)) + count * width + textSize, Qt::Uninitialized);
    char* out = b.data();
    const quint32 head = quint32(count) | (wide ? kWide : 0u);
    std::memcpy(out, &head, sizeof head);
    out += sizeof head;
    if (wide) {
        std::memcpy(out, ends.data(), size_t(count) * 4);
    } else {
        for (qsizetype c = 0; c < count; ++c) {
            const quint16 e = quint16(ends[c]);
            std::memcpy(out + 2 * c, &e, 2);
        }
    }
    out += count * width;
    if (textSize > 0)
        std::memcpy(out, text.data(), size_t(textSize));
    return b;
}

QStringList CFormRows::row(qsizetype r) const
{
    // The index must be valid here, unlike in cellCount, cell and setCell, which check it first.
    const RowView v(m_rows.at(r));
    QStringList cells;
    cells.reserve(v.count);
    for (quint32 c = 0; c < v.count; ++c)
        cells.append(v.Cell(c));
    return cells;
}

QList<QStringList> CFormRows::toList() const
{
    QList<QStringList> rows;
    rows.reserve(size());
    for (qsizetype r = 0; r < size(); ++r)
        rows.append(row(r));
    return rows;
}

int CFormRows::cellCount(qsizetype r) const
{
    return r >= 0 && r < size() ? int(RowView(m_rows.at(r)).count) : 0;
}

QString CFormRows::cell(qsizetype r, int c) const
{
    if (r < 0 || r >= size() || c < 0)
        return QString();
    const RowView v(m_rows.at(r));
    // Decodes the one cell from its two offsets, without building the rest of the row.
    return quint32(c) < v.count ? v.Cell(quint32(c)) : QString();
}

void CFormRows::setCell(qsizetype r, int c, const QString& text)
{
    if (r < 0 || r >= size() || c < 0)
        return;
    // A text of another length shifts the offsets after it and may change their width, so the
    // whole row is encoded anew. A column past the last cell is ignored and does not extend the
    // row.
    QStringList cells = row(r);
    if (c >= cells.size())
        return;
    cells[c] = text;
    m_rows[r] = Encode(cells);
}
