#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QStringEncoder>

#include <QtGlobal>

#include <optional>

class QIODevice;

// Writes the items of a table-dump archive to a device through a buffer.
// A failed write to the device raises CTableDumpError.
class CTableDumpWriter
{
public:
    explicit CTableDumpWriter(QIODevice* out);
    // Writes into memory; TakeBytes() gives what was written.
    CTableDumpWriter();
    CTableDumpWriter(const CTableDumpWriter&) = delete;
    CTableDumpWriter& operator=(const CTableDumpWriter&) = delete;

    void WriteLong(qint32 value);
    // count 32-bit values lying one after another at `values` in the
    // program's own byte order (qint32 lists, or structs of qint32 only),
    // as WriteLong writes each.
    void WriteLongRun(const void* values, qsizetype count);
    void WriteDouble(double value);
    // A text, GBK-encoded, whole, with its length prefix.
    void WriteText(QStringView text);
    // A text already in GBK bytes, with its length prefix.
    void WriteTextBytes(const char* gbk, qsizetype length);
    void WriteTextBytes(const QByteArray& gbk) { WriteTextBytes(gbk.constData(), gbk.size()); }
    // The mark of a null text.
    void WriteNullText();

    // Passes the buffer on to the device (in memory: nothing to do).
    void Flush();
    // In memory: the bytes written so far, which the writer then forgets.
    QByteArray TakeBytes();

private:
    // n more bytes at the end of the buffer (flushed first when they do
    // not fit), for the caller to fill; the buffer grows only for one item
    // larger than it.
    char* Reserve(qsizetype n);
    // The text whose bytes were encoded from start + the longest prefix to
    // end, start being the kMaxPrefix + room bytes just reserved: its
    // prefix put before its bytes, the room they did not take given back.
    void PlaceText(char* start, qsizetype room, const char* end);

    QIODevice* m_out;    // null: in memory
    QByteArray m_buffer; // its first m_used bytes are waiting for the device, or all written in memory
    qsizetype m_used = 0;
    // Made for the first text the table cannot take (a surrogate); used for
    // every text after it, since it may hold half a pair from one text for
    // the next.
    std::optional<QStringEncoder> m_encoder;
};
