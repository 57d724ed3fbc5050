#include "core/archive/table_dump_writer.h"

#include "core/archive/table_dump_archive.h"
#include "core/archive/table_dump_error.h"

#include <QIODevice>

#include <cstring>

namespace {

constexpr qsizetype kBufferSize = 64 * 1024;

bool IsAscii(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

CTableDumpWriter::CTableDumpWriter(QIODevice* out)
    : m_out(out)
    , m_encoder("GB18030")
{
    m_buffer.reserve(kBufferSize);
}

void CTableDumpWriter::Reserve(qsizetype n)
{
    if (m_buffer.size() + n > kBufferSize)
        Flush();
}

void CTableDumpWriter::WriteLong(qint32 value)
{
    Reserve(4);
    const quint32 v = quint32(value);
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    m_buffer.append(b, 4);
}

void CTableDumpWriter::WriteDouble(double value)
{
    Reserve(8);
    quint64 v;
    std::memcpy(&v, &value, 8);
    char b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    m_buffer.append(b, 8);
}

void CTableDumpWriter::WriteText(const QString& text)
{
    if (IsAscii(text)) {
        const QByteArray latin = text.toLatin1();
        WriteTextBytes(latin.constData(), latin.size());
    } else {
        const QByteArray gbk = m_encoder.encode(text);
        WriteTextBytes(gbk.constData(), gbk.size());
    }
}

void CTableDumpWriter::WriteTextBytes(const char* gbk, qsizetype length)
{
    if (length < 0 || quint64(length) >= TableDumpArchive::NullTextMark)
        throw CTableDumpError(QStringLiteral("文本过长，无法写入备份文件！"));
    const QByteArray prefix = TableDumpArchive::TextPrefix(quint32(length));
    Reserve(prefix.size() + length);
    m_buffer.append(prefix);
    if (length > kBufferSize) {
        Flush();
        if (m_out->write(gbk, length) != length)
            throw CTableDumpError(QStringLiteral("写入文件失败：%1").arg(m_out->errorString()));
        return;
    }
    m_buffer.append(gbk, length);
}

void CTableDumpWriter::WriteNullText()
{
    const QByteArray prefix = TableDumpArchive::TextPrefix(TableDumpArchive::NullTextMark);
    Reserve(prefix.size());
    m_buffer.append(prefix);
}

void CTableDumpWriter::Flush()
{
    if (m_buffer.isEmpty())
        return;
    if (m_out->write(m_buffer) != m_buffer.size())
        throw CTableDumpError(QStringLiteral("写入文件失败：%1").arg(m_out->errorString()));
    m_buffer.resize(0);
}
