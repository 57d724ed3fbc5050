#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <QtGlobal>

#include <optional>

// Reads the items of a table-dump archive from bytes in memory. Every length
// and count is checked against the bytes left before anything is taken; an
// item the bytes cannot hold raises CTableDumpError.
class CTableDumpReader
{
public:
    CTableDumpReader(const char* data, qint64 size);
    CTableDumpReader(const CTableDumpReader&) = delete;
    CTableDumpReader& operator=(const CTableDumpReader&) = delete;

    qint64 Remaining() const { return m_size - m_pos; }
    bool AtEnd() const { return m_pos >= m_size; }

    qint32 ReadLong();
    double ReadDouble();
    // A text's GBK bytes as stored (valid while the reader's bytes are). A
    // null text where a text must be raises CTableDumpError.
    QByteArrayView ReadTextView();
    // The same, a null text read as nullopt.
    std::optional<QByteArrayView> ReadNullableTextView();
    QByteArray ReadTextBytes() { return ReadTextView().toByteArray(); }
    // A text decoded from GBK, a last half double-byte character dropped.
    QString ReadText();
    // The same decoding for a text taken with ReadTextView; the result has
    // room for `room` more characters.
    QString DecodeText(QByteArrayView gbk, qsizetype room = 0);
    // The same decoding into out (room for gbk.size() units) where it takes
    // no converter: the units written, or -1 for DecodeText to decode it.
    qsizetype DecodeInto(QByteArrayView gbk, char16_t* out);

    // Raises CTableDumpError unless count items of at least each bytes fit
    // into the bytes left (a negative count never fits).
    void RequireItems(qint64 count, qint64 each) const;

    // The next n bytes as they stand (valid while the reader's bytes are),
    // for a run of fixed-size items read in one go.
    QByteArrayView ReadBytes(qint64 n);
    // Up to max bytes as they stand, for the signature test.
    QByteArray ReadRaw(qint64 max);

private:
    void Require(qint64 n) const;

    const char* m_data;
    qint64 m_size;
    qint64 m_pos = 0;
    // Made at the first text that holds more than ASCII and two-byte
    // characters; every later text that is not ASCII goes through it, as it
    // may hold a cut character over into the next text.
    std::optional<QStringDecoder> m_decoder;
    QStringDecoder& Decoder();
};
