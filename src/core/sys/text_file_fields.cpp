/*
 * Reads and writes fields as raw GBK bytes, decoding a field only once it is complete, because a
 * character's second byte may equal an ASCII one such as '|'.
 */
#include "core/sys/text_file_fields.h"

#include "core/text/gbk.h"

bool ReadTextField(QIODevice& f, QString& out, const QString& separators)
{
    out.clear();
    QByteArray field;
    char c;
    while (f.getChar(&c)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            // A two-byte character: its second byte is never a separator.
            field.append(c);
            // If the device ends after a lead byte, that byte stays in the field and the next read
            // ends the loop.
            if (f.getChar(&c))
                field.append(c);
            continue;
        }
        if (separators.contains(QLatin1Char(c))) {
            if (field.isEmpty())
                continue;
            out = Gbk::Decode(field);
            return false;
        }
        field.append(c);
    }
    out = Gbk::Decode(field);
    return true;
}

void WriteTextField(QIODevice& f, const QString& text, const QString& separator)
{
    f.write(Gbk::Encode(text));
    f.write(Gbk::Encode(separator));
}
