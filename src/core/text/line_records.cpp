/*
 * Cuts the text in one forward pass, with pos carried from field to field and across records.
 */
#include "core/text/line_records.h"

QList<QStringList> SplitLineRecords(const QString& text, int fieldCount)
{
    QList<QStringList> records;
    qsizetype pos = 0;
    while (text.size() - pos > 1) {
        QStringList fields;
        for (int i = 0; i < fieldCount; ++i) {
            const qsizetype end = text.indexOf(u'\n', pos);
            fields.append(text.mid(pos, end < 0 ? -1 : end - pos));
            // At the text's end pos stays there, so the record's remaining fields come out empty.
            pos = end < 0 ? text.size() : end + 1;
        }
        records.append(fields);
    }
    return records;
}
