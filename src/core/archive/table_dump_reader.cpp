/*
 * Decodes archive items from a block of memory it does not own, moving one position forward with
 * each read. Reads of fixed or stated length pass through Require first, so a short file ends in a
 * CTableDumpError instead of a read past the end. Texts come out as views into the block and are
 * converted separately: by table at first, and by a stateful converter once some text has needed
 * it.
 */
#include "core/archive/table_dump_reader.h"

#include "core/archive/table_dump_archive.h"
#include "core/archive/table_dump_error.h"
#include "core/text/gbk_pairs.h"
#include "core/text/text_helpers.h"

#include <cstring>

CTableDumpReader::CTableDumpReader(const char* data, qint64 size)
    : m_data(data)
    , m_size(size)
{
}

// Created on first need. Its mere existence tells DecodeInto and DecodeText to stop using the
// table.
QStringDecoder& CTableDumpReader::Decoder()
{
    if (!m_decoder)
        m_decoder.emplace("GB18030");
    return *m_decoder;
}

void CTableDumpReader::Require(qint64 n) const
{
    if (n < 0 || n > Remaining())
        throw CTableDumpError(QStringLiteral("备份文件不完整！"));
}

// Dividing the remaining bytes avoids the overflow that count * each could have. With each at 0,
// any count that is not negative passes.
void CTableDumpReader::RequireItems(qint64 count, qint64 each) const
{
    if (count < 0 || each < 0)
        throw CTableDumpError(QStringLiteral("备份文件中的数目无效！"));
    if (each > 0 && count > Remaining() / each)
        throw CTableDumpError(QStringLiteral("备份文件不完整！"));
}

qint32 CTableDumpReader::ReadLong()
{
    Require(4);
    const auto* p = reinterpret_cast<const unsigned char*>(m_data + m_pos);
    m_pos += 4;
    return qint32(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
}

double CTableDumpReader::ReadDouble()
{
    Require(8);
    const auto* p = reinterpret_cast<const unsigned char*>(m_data + m_pos);
    m_pos += 8;
    quint64 v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    double d;
    std::memcpy(&d, &v, 8);
    return d;
}

QByteArrayView CTableDumpReader::ReadTextView()
{
    const std::optional<QByteArrayView> text = ReadNullableTextView();
    if (!text)
        throw CTableDumpError(QStringLiteral("备份文件不完整！"));
    return *text;
}

std::optional<QByteArrayView> CTableDumpReader::ReadNullableTextView()
{
    Require(1);
    qint64 n = static_cast<unsigned char>(m_data[m_pos++]);
    if (n == 0xFF) {
        Require(2);
        const auto* p = reinterpret_cast<const unsigned char*>(m_data + m_pos);
        m_pos += 2;
        n = p[0] | p[1] << 8;
        if (n == TableDumpArchive::WideTextMark)
            throw CTableDumpError(QStringLiteral("备份文件中有不支持的宽字符文本！"));
        if (n == 0xFFFF) {
            // Read as unsigned, so the null mark compares equal and a length of 2^31 or more stays
            // positive, to be refused by Require if the file is shorter.
            n = quint32(ReadLong());
            if (n == TableDumpArchive::NullTextMark)
                return std::nullopt;
        }
    }
    return ReadBytes(n);
}

QByteArrayView CTableDumpReader::ReadBytes(qint64 n)
{
    Require(n);
    const char* p = m_data + m_pos;
    m_pos += n;
    return QByteArrayView(p, n);
}

// Unlike the other reads this one returns what is left when the file is short, so the caller must
// check the size.
QByteArray CTableDumpReader::ReadRaw(qint64 max)
{
    const qint64 n = qMax<qint64>(0, qMin(max, Remaining()));
    const QByteArray out(m_data + m_pos, n);
    m_pos += n;
    return out;
}

QString CTableDumpReader::ReadText()
{
    return DecodeText(ReadTextView());
}

// Returns the number of characters written, or a negative number when the text needs DecodeText.
// The buffer needs room for v.size() characters, since no byte gives more than one here.
qsizetype CTableDumpReader::DecodeInto(QByteArrayView v, char16_t* out)
{
    if (!m_decoder)
        return GbkPairs::Decode(v, out);
    if (!TableDumpArchive::IsAscii(v))
        return -1;
    for (const char c : v)
        *out++ = static_cast<unsigned char>(c);
    return v.size();
}

// The result has the text's own length; room only adds spare capacity, which truncate leaves in
// place for a caller that appends.
QString CTableDumpReader::DecodeText(QByteArrayView v, qsizetype room)
{
    if (!v.isEmpty() && !m_decoder) {
        // ASCII and two-byte characters through the table while the
        // converter holds nothing over from an earlier text.
        QString text(v.size() + room, Qt::Uninitialized);
        const qsizetype n = GbkPairs::Decode(v, reinterpret_cast<char16_t*>(text.data()));
        if (n >= 0) {
            text.truncate(n);
            return text;
        }
    }
    const bool ascii = TableDumpArchive::IsAscii(v);
    if (room == 0) {
        if (ascii)
            return QString::fromLatin1(v.data(), v.size());
        // The converter keeps state between calls, so half a character at the end of one text
        // would spill into the next; the trailing lead byte is dropped first.
        return Decoder().decode(DropTrailingLeadByte(QByteArray::fromRawData(v.data(), v.size())));
    }
    if (ascii) {
        QString text(v.size() + room, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        for (const char c : v)
            *out++ = static_cast<unsigned char>(c);
        text.truncate(v.size());
        return text;
    }
    const QByteArray whole = DropTrailingLeadByte(QByteArray::fromRawData(v.data(), v.size()));
    // requiredSpace is an upper bound, so the string is cut back to where the converter stopped
    // writing.
    QString text(Decoder().requiredSpace(whole.size()) + room, Qt::Uninitialized);
    const QChar* end = Decoder().appendToBuffer(text.data(), whole);
    text.truncate(end - text.constData());
    return text;
}
