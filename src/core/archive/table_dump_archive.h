#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <QtGlobal>

// The byte layout of a table-dump archive file, shared by its writer and its
// reader. Integers are little-endian; a long is 4 bytes, a double 8 bytes
// (IEEE 754); a text is a length prefix followed by that many GBK bytes.
namespace TableDumpArchive {

// The software number an archive of this program carries in its header.
constexpr qint32 SoftwareNumber = 12;

// A null double of a row is written as this value; it reads back as null.
constexpr double NullDouble = -9.123e19;
// Any other double of larger magnitude reads back as 0.
constexpr double LargestDouble = 1e18;

// The nine signature bytes 02 03 06 04 08 1B 15 10 07.
QByteArray Signature();

// The length prefix of a text of that many bytes: one byte below 255; 0xFF
// and a 2-byte length below 0xFFFE; else 0xFF, 0xFFFF and a 4-byte length.
QByteArray TextPrefix(quint32 length);

// A null text: 0xFF, 0xFFFF and this 4-byte length. No text is that long, so
// no archive without null texts holds it, and a reader that does not know the
// mark refuses the archive as incomplete rather than reading wrong values.
constexpr quint32 NullTextMark = 0xFFFFFFFF;

// The 2-byte value after 0xFF that marks a wide-character text, which this
// program never writes and refuses to read.
constexpr quint16 WideTextMark = 0xFFFE;

// The smallest number of bytes a table record takes: an empty text and five
// longs.
constexpr qint64 MinTableRecordBytes = 1 + 5 * 4;

// Bytes below 0x80 only: the same text in GBK, Latin-1 and UTF-8.
inline bool IsAscii(QByteArrayView bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace TableDumpArchive
