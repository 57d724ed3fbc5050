/*
 * Streams the source through a QSaveFile in pieces of 1 MiB, so a large file is never held in
 * memory whole; a read error or short write cancels the save.
 */
#include "core/path/file_copy.h"

#include <QFile>
#include <QSaveFile>

bool CopyFileReplacing(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    constexpr qint64 kChunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray bytes = in.read(kChunk);
        if (in.error() != QFileDevice::NoError || out.write(bytes) != bytes.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}
