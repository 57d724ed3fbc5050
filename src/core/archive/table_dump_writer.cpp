/*
 * Turns longs, doubles and texts into archive bytes, collected in one buffer that is either passed
 * on to a device or kept in memory until TakeBytes. Reserve hands out room at the buffer's end and
 * counts it as used at once; a caller that took more than it filled lowers m_used straight
 * afterwards. The pointer from Reserve is good only until the next Reserve. With a device, a last
 * Flush must follow the last item, as the destructor writes nothing.
 */
#include "core/archive/table_dump_writer.h"

#include "core/archive/table_dump_archive.h"
#include "core/archive/table_dump_error.h"
#include "core/text/gb18030_table.h"

#include <QIODevice>
#include <QSysInfo>

#include <cstring>
#include <utility>

namespace {

constexpr qsizetype kBufferSize = 64 * 1024;
// The longest length prefix: 0xFF, 0xFFFF and four bytes.
constexpr qsizetype kMaxPrefix = 7;

qsizetype AsciiLength(QStringView s)
{
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] >= 0x80)
            return i;
    return n;
}

char* PutLong(char* p, quint32 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
    p[2] = char((v >> 16) & 0xFF);
    p[3] = char(v >> 24);
    return p + 4;
}

// The length prefix of TableDumpArchive::TextPrefix, written in place.
char* PutPrefix(char* p, quint32 length)
{
    // Each shorter form stops before the values that announce a longer one: 254 is FE, 300 is FF
    // 2C 01, and 65534 is already FF FF FF FE FF 00 00.
    if (length < 0xFF) {
        *p++ = char(length);
    } else if (length < 0xFFFE) {
        *p++ = char(0xFF);
        *p++ = char(length & 0xFF);
        *p++ = char(length >> 8);
    } else {
        *p++ = char(0xFF);
        *p++ = char(0xFF);
        *p++ = char(0xFF);
        p = PutLong(p, length);
    }
    return p;
}

} // namespace

CTableDumpWriter::CTableDumpWriter(QIODevice* out)
    : m_out(out)
    , m_buffer(kBufferSize, Qt::Uninitialized)
{
}

CTableDumpWriter::CTableDumpWriter() : CTableDumpWriter(nullptr) {}

char* CTableDumpWriter::Reserve(qsizetype n)
{
    if (m_used + n > m_buffer.size()) {
        if (!m_out) {
            m_buffer.resize(qMax(2 * m_buffer.size(), m_used + n));
        } else {
            Flush();
            // After Flush m_used is 0, so n alone decides whether one large item needs a larger
            // buffer.
            if (n > m_buffer.size())
                m_buffer.resize(n);
        }
    }
    char* p = m_buffer.data() + m_used;
    m_used += n;
    return p;
}

void CTableDumpWriter::WriteLong(qint32 value)
{
    PutLong(Reserve(4), quint32(value));
}

void CTableDumpWriter::WriteLongRun(const void* values, qsizetype count)
{
    const char* from = static_cast<const char*>(values);
    // In pieces no larger than the buffer, so that a device gets them
    // through it.
    while (count > 0) {
        const qsizetype n = qMin(count, kBufferSize / 4);
        char* p = Reserve(4 * n);
        // The archive's order is lowest byte first, so here the program's own bytes already fit;
        // elsewhere each value goes through PutLong.
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            std::memcpy(p, from, size_t(4 * n));
        } else {
            for (qsizetype i = 0; i < n; ++i) {
                quint32 v;
                std::memcpy(&v, from + 4 * i, 4);
                PutLong(p + 4 * i, v);
            }
        }
        from += 4 * n;
        count -= n;
    }
}

void CTableDumpWriter::WriteDouble(double value)
{
    quint64 v;
    std::memcpy(&v, &value, 8);
    char* p = Reserve(8);
    for (int i = 0; i < 8; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

void CTableDumpWriter::PlaceText(char* start, qsizetype room, const char* end)
{
    const qsizetype length = end - (start + kMaxPrefix);
    char* p = PutPrefix(start, quint32(length));
    // memmove, as the two ranges overlap once the text is longer than the gap. The prefix has at
    // most 7 bytes, so writing it first cannot touch the encoded ones.
    std::memmove(p, start + kMaxPrefix, size_t(length));
    // With room 8 and 4 encoded bytes, 15 were reserved, 1 + 4 are kept and 10 go back.
    m_used -= (start + kMaxPrefix + room) - (p + length);
}

void CTableDumpWriter::WriteText(QStringView text)
{
    const qsizetype n = text.size();
    if (n <= kBufferSize - kMaxPrefix) {
        // Most texts are ASCII, whose characters are their bytes: copied
        // while looked at, behind the prefix their length takes; the room
        // is given back when one is not.
        char* start = Reserve(kMaxPrefix + n);
        char* p = PutPrefix(start, quint32(n));
        const char16_t* s = text.utf16();
        char16_t seen = 0;
        for (qsizetype i = 0; i < n; ++i) {
            seen |= s[i];
            p[i] = char(s[i]);
        }
        // seen holds the bits of every unit, so one test covers the whole text. For 3 ASCII
        // characters 10 bytes were reserved, p - start is 1, and 6 go back, leaving 4.
        if (seen < 0x80) {
            m_used -= kMaxPrefix - (p - start);
            return;
        }
        m_used -= kMaxPrefix + n;
    } else if (AsciiLength(text) == n) {
        const QByteArray latin = text.toLatin1();
        WriteTextBytes(latin.constData(), latin.size());
        return;
    }
    // Encoded behind the room of the longest prefix, then moved up to the
    // prefix its length takes (PlaceText).
    const qsizetype most = Gb18030Table::kMaxBytesPerUnit * n;
    if (!m_encoder && most <= kBufferSize - kMaxPrefix) {
        char* start = Reserve(kMaxPrefix + most);
        if (const char* end = Gb18030Table::Encode(text, start + kMaxPrefix)) {
            PlaceText(start, most, end);
            return;
        }
        m_used -= kMaxPrefix + most;
    }
    if (!m_encoder)
        m_encoder.emplace("GB18030");
    const qsizetype room = m_encoder->requiredSpace(n);
    if (room > kBufferSize - kMaxPrefix) {
        const QByteArray gbk = m_encoder->encode(text);
        WriteTextBytes(gbk.constData(), gbk.size());
        return;
    }
    char* start = Reserve(kMaxPrefix + room);
    PlaceText(start, room, m_encoder->appendToBuffer(start + kMaxPrefix, text));
}

void CTableDumpWriter::WriteTextBytes(const char* gbk, qsizetype length)
{
    // The null mark is written in the place of a length, so no real text may have a length that
    // reaches it.
    if (length < 0 || quint64(length) >= TableDumpArchive::NullTextMark)
        throw CTableDumpError(QStringLiteral("文本过长，无法写入备份文件！"));
    if (length > kBufferSize && m_out) {
        char* start = Reserve(kMaxPrefix);
        m_used -= kMaxPrefix - (PutPrefix(start, quint32(length)) - start);
        // The prefix and all earlier items must reach the device before the text, which bypasses
        // the buffer so that it need not grow.
        Flush();
        if (m_out->write(gbk, length) != length)
            throw CTableDumpError(QStringLiteral("写入文件失败：%1").arg(m_out->errorString()));
        return;
    }
    char* start = Reserve(kMaxPrefix + length);
    char* p = PutPrefix(start, quint32(length));
    std::memcpy(p, gbk, size_t(length));
    m_used -= kMaxPrefix - (p - start);
}

void CTableDumpWriter::WriteNullText()
{
    char* start = Reserve(kMaxPrefix);
    m_used -= kMaxPrefix - (PutPrefix(start, TableDumpArchive::NullTextMark) - start);
}

void CTableDumpWriter::Flush()
{
    if (m_used == 0 || !m_out)
        return;
    const qsizetype n = m_used;
    // Cleared before the write: the bytes of a failed write are not sent again by a later Flush.
    m_used = 0;
    if (m_out->write(m_buffer.constData(), n) != n)
        throw CTableDumpError(QStringLiteral("写入文件失败：%1").arg(m_out->errorString()));
}

QByteArray CTableDumpWriter::TakeBytes()
{
    // The unused tail is cut off first. The writer is left with an empty buffer, which the next
    // Reserve in memory grows to the n it needs.
    m_buffer.resize(m_used);
    m_used = 0;
    return std::exchange(m_buffer, QByteArray());
}
