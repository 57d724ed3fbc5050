/*
 * Cuts a device's bytes into lines through one buffer. Next scans from the first byte not yet
 * returned and calls Fill for another block when no line end is found. Fill drops the consumed
 * bytes and appends the new ones, so positions count from the buffer's start again afterwards. Too
 * long a line and a failed read are remembered and end the reading for good.
 */
#include "core/sys/bounded_line_reader.h"

#include <QDir>
#include <QIODevice>

namespace {
// Bytes read from the device at a time.
constexpr qsizetype kBlockBytes = 16 * 1024;
} // namespace

CBoundedLineReader::CBoundedLineReader(QIODevice& device, qsizetype maxBytes) : m_device(device), m_max(maxBytes) {}

bool CBoundedLineReader::Fill()
{
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    const qsizetype kept = m_buffer.size();
    m_buffer.resize(kept + kBlockBytes);
    const qint64 read = m_device.read(m_buffer.data() + kept, kBlockBytes);
    // Cuts the buffer back to the bytes really read; a failed read, -1, adds none.
    m_buffer.resize(kept + qMax<qint64>(read, 0));
    m_failed = read < 0;
    return read > 0;
}

CBoundedLineReader::Status CBoundedLineReader::Next(QByteArray* line)
{
    if (m_tooLong)
        return Status::TooLong;
    if (m_failed)
        return Status::Failed;
    qsizetype scanned = m_pos; // the bytes before it hold no line end
    for (;;) {
        // The line feed of a CR LF pair may be the first byte of the next block, so the flag stays
        // set until a byte is there to look at.
        if (m_skipLineFeed && m_pos < m_buffer.size()) {
            if (m_buffer.at(m_pos) == '\n')
                ++m_pos;
            m_skipLineFeed = false;
            scanned = m_pos;
        }
        if (!m_skipLineFeed) {
            for (qsizetype i = scanned; i < m_buffer.size(); ++i) {
                const char c = m_buffer.at(i);
                if (c != '\n' && c != '\r')
                    continue;
                ++m_line;
                if (i - m_pos > m_max) {
                    m_tooLong = true;
                    return Status::TooLong;
                }
                *line = m_buffer.mid(m_pos, i - m_pos);
                m_pos = i + 1;
                m_skipLineFeed = c == '\r';
                return Status::Line;
            }
            // With a bound of 10, ten bytes without a line end may still be a whole line, but
            // eleven cannot, so it is refused without reading on.
            if (m_buffer.size() - m_pos > m_max) {
                ++m_line;
                m_tooLong = true;
                return Status::TooLong;
            }
        }
        const qsizetype left = m_buffer.size() - m_pos;
        if (!Fill()) {
            if (m_failed)
                return Status::Failed;
            m_skipLineFeed = false;
            // Fill has removed the returned bytes, so an empty buffer means the text ended with a
            // line end and no further line follows.
            if (m_buffer.isEmpty())
                return Status::End;
            // The last line has no line end.
            ++m_line;
            *line = m_buffer;
            m_buffer.clear();
            return Status::Line;
        }
        // The bytes left were searched already and now start at 0, so the search goes on with the
        // new block only.
        scanned = left;
    }
}

QString CBoundedLineReader::RefusalText(const QString& path) const
{
    if (m_tooLong)
        return QStringLiteral("“%1”的第%2行长于%3个字节，不能导入！")
            .arg(QDir::toNativeSeparators(path))
            .arg(m_line)
            .arg(m_max);
    return QStringLiteral("读取 “%1” 失败！").arg(QDir::toNativeSeparators(path));
}
