/*
 * Builds the signature and the text length prefixes of the archive format.
 */
#include "core/archive/table_dump_archive.h"

namespace TableDumpArchive {

QByteArray Signature()
{
    static const char bytes[9] = {2, 3, 6, 4, 8, 27, 21, 16, 7};
    return QByteArray(bytes, 9);
}

// Lengths go low byte first: 300 (0x012C) becomes FF 2C 01. 0xFFFE and 0xFFFF are marks in the
// 2-byte field, so such lengths take the long form.
QByteArray TextPrefix(quint32 length)
{
    QByteArray p;
    if (length < 0xFF) {
        p.append(char(length));
    } else if (length < 0xFFFE) {
        p.append(char(0xFF));
        p.append(char(length & 0xFF));
        p.append(char(length >> 8));
    } else {
        p.append(char(0xFF));
        p.append(char(0xFF));
        p.append(char(0xFF));
        for (int i = 0; i < 4; ++i)
            p.append(char((length >> (8 * i)) & 0xFF));
    }
    return p;
}

} // namespace TableDumpArchive
