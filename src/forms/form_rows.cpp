#include "forms/form_rows.h"

#include <cstring>

// A row buffer: quint32 header (cell count, top bit set when the offsets are
// 32-bit), one end offset per cell (16 or 32 bits, native order), the text.
namespace {
constexpr quint32 kWide = 0x80000000u;

// UTF-8 length of the text; a lone surrogate counts as the replacement
// character it decodes to.
qsizetype Utf8Length(QStringView s)
{
    qsizetype n = 0;
    const qsizetype len = s.size();
    const char16_t* p = s.utf16();
    for (qsizetype i = 0; i < len; ++i) {
        const char16_t u = p[i];
        if (u < 0x80)
            n += 1;
        else if (u < 0x800)
            n += 2;
        else if (QChar::isHighSurrogate(u) && i + 1 < len && QChar::isLowSurrogate(p[i + 1])) {
            n += 4;
            ++i;
        } else
            n += 3;
    }
    return n;
}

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
            u = QChar::surrogateToUcs4(char16_t(u), p[++i]);
            *out++ = char(0xF0 | (u >> 18));
            *out++ = char(0x80 | ((u >> 12) & 0x3F));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        } else {
            if (QChar::isSurrogate(u))
                u = QChar::ReplacementCharacter;
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

struct RowView
{
    quint32 count = 0;
    bool wide = false;
    const char* offsets = nullptr;
    const char* text = nullptr;

    explicit RowView(const QByteArray& b)
    {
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
            std::memcpy(&v, offsets + 4 * c, 4);
            return v;
        }
        quint16 v;
        std::memcpy(&v, offsets + 2 * c, 2);
        return v;
    }
    QString Cell(quint32 c) const
    {
        const quint32 from = c == 0 ? 0 : End(c - 1);
        const quint32 to = End(c);
        return to == from ? QString() : QString::fromUtf8(text + from, qsizetype(to - from));
    }
};
} // namespace

CFormRows::CFormRows(const QList<QStringList>& rows)
{
    m_rows.reserve(rows.size());
    for (const QStringList& r : rows)
        append(r);
}

CFormRows::CFormRows(std::initializer_list<QStringList> rows)
{
    m_rows.reserve(qsizetype(rows.size()));
    for (const QStringList& r : rows)
        append(r);
}

QByteArray CFormRows::Encode(const QStringList& cells)
{
    const qsizetype count = cells.size();
    qsizetype textSize = 0;
    for (const QString& s : cells)
        textSize += Utf8Length(s);
    const bool wide = textSize > 0xFFFF;
    const qsizetype width = wide ? 4 : 2;
    QByteArray b(qsizetype(sizeof(quint32)) + count * width + textSize, Qt::Uninitialized);
    char* out = b.data();
    const quint32 head = quint32(count) | (wide ? kWide : 0u);
    std::memcpy(out, &head, sizeof head);
    char* offsets = out + sizeof head;
    char* const text = offsets + count * width;
    char* at = text;
    for (const QString& s : cells) {
        at = PutUtf8(at, s);
        const quint32 end = quint32(at - text);
        if (wide) {
            std::memcpy(offsets, &end, 4);
        } else {
            const quint16 e = quint16(end);
            std::memcpy(offsets, &e, 2);
        }
        offsets += width;
    }
    return b;
}

QStringList CFormRows::row(qsizetype r) const
{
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
    return quint32(c) < v.count ? v.Cell(quint32(c)) : QString();
}

void CFormRows::setCell(qsizetype r, int c, const QString& text)
{
    if (r < 0 || r >= size() || c < 0)
        return;
    QStringList cells = row(r);
    if (c >= cells.size())
        return;
    cells[c] = text;
    m_rows[r] = Encode(cells);
}
