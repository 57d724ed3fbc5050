#include "report/engine/sub_table_file_shift.h"

#include "report/engine/kvar_data.h"

#include <QByteArrayView>

#include <cstring>

namespace {

qint32 Long(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return qint32(quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24);
}

// A text byte that reads back as itself in a cell.
bool KeptAsStored(unsigned char b)
{
    return b < 0x80 && b != 0x03 && b != '\t' && b != '\n' && b != '\r';
}

// The next stored text from p, when it is one the writer would write the
// same way; p moves past it.
std::optional<QByteArrayView> StoredText(const char*& p, const char* end)
{
    if (p >= end)
        return std::nullopt;
    qint64 n = static_cast<unsigned char>(*p++);
    if (n == 0xFF) {
        if (end - p < 2)
            return std::nullopt;
        n = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8;
        p += 2;
        if (n < 0xFF || n >= 0xFFFE) // a longer prefix than needed, or a wide or long text
            return std::nullopt;
    }
    if (end - p < n)
        return std::nullopt;
    for (qint64 i = 0; i < n; ++i)
        if (!KeptAsStored(static_cast<unsigned char>(p[i])))
            return std::nullopt;
    const QByteArrayView text(p, n);
    p += n;
    return text;
}

void AppendText(QByteArray& out, QByteArrayView text)
{
    const qsizetype n = text.size();
    if (n < 0xFF) {
        out.append(char(n));
    } else {
        const char prefix[3] = {char(0xFF), char(n & 0xFF), char(n >> 8)};
        out.append(prefix, 3);
    }
    out.append(text.data(), n);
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
    QList<QByteArrayView> texts;
    texts.reserve(qsizetype(rows) * columns);
    const char* p = bytes.constData() + 8;
    const char* const end = bytes.constData() + bytes.size();
    for (qint64 i = 0; i < qint64(rows) * columns; ++i) {
        const std::optional<QByteArrayView> text = StoredText(p, end);
        if (!text)
            return std::nullopt;
        texts.append(*text);
    }
    if (KvarCarryChanges(changes, reportColumns, reportRows, columns, rows, texts) != 0)
        return std::nullopt;
    QByteArray out;
    out.reserve(bytes.size() + texts.size());
    char counts[8];
    for (int i = 0; i < 4; ++i) {
        counts[i] = char((quint32(columns) >> (8 * i)) & 0xFF);
        counts[4 + i] = char((quint32(rows) >> (8 * i)) & 0xFF);
    }
    out.append(counts, 8);
    for (QByteArrayView text : texts)
        AppendText(out, text);
    return out;
}

} // namespace SubTableFileShift
