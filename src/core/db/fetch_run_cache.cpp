/*
 * Keeps results read from a database until that database changes. Each open database has one group
 * of entries, marked with the change stamp they were read under. A lookup compares that stamp with
 * the present one and drops the whole group when they differ; keeping an entry does the same
 * before it adds the new one. Callers build their keys with KeptKey, and KeptFileData gives them
 * the one store shared by the whole program.
 */
#include "core/db/fetch_run_cache.h"

#include <algorithm>

namespace {

QString FileKey(CDaoDatabase* db)
{
    return QString::number(quintptr(db), 16) + u'|' + db->GetName();
}

} // namespace

std::shared_ptr<void> CFetchRunCache::FindEntry(CDaoDatabase* db, const QString& key)
{
    if (!db || !db->IsOpen())
        return nullptr;
    const auto file = m_files.find(FileKey(db));
    if (file == m_files.end())
        return nullptr;
    // An invalid stamp proves nothing about the file, so it counts as changed.
    if (!file->stamp.IsValid() || db->ChangeStamp() != file->stamp) {
        m_files.erase(file);
        return nullptr;
    }
    return file->entries.value(key);
}

void CFetchRunCache::Keep(CDaoDatabase* db, const QString& key, std::shared_ptr<void> entry)
{
    if (!db || !db->IsOpen())
        return;
    const DaoChangeStamp now = db->ChangeStamp();
    const QString fileKey = FileKey(db);
    // A database already in the store adds no group, so it never empties the others.
    if (m_maxEntries > 0 && m_files.size() >= kMaxFiles && !m_files.contains(fileKey))
        m_files.clear();
    File& file = m_files[fileKey];
    // With a limit of 64, keeping a 65th entry drops the 64 and leaves one.
    if (file.stamp != now || (m_maxEntries > 0 && file.entries.size() >= m_maxEntries)) {
        file.entries.clear();
        file.stamp = now;
    }
    file.entries.insert(key, std::move(entry));
}

// For example, "ab" and "c" give "2:ab1:c", while "a" and "bc" give "1:a2:bc".
QString KeptKey(std::initializer_list<QString> parts)
{
    // Each part after its length and a colon, written in place: keys are
    // made for every evaluation that looks in the cache.
    qsizetype size = 0;
    // At most 20 digits for a 64-bit length, and the colon.
    for (const QString& part : parts)
        size += part.size() + 21;
    QString key(size, Qt::Uninitialized);
    QChar* out = key.data();
    for (const QString& part : parts) {
        char16_t digits[20];
        int n = 0;
        // The n == 0 test writes one "0" for an empty part; digits come out lowest first and are
        // copied backwards.
        for (quint64 length = quint64(part.size()); n == 0 || length > 0; length /= 10)
            digits[n++] = char16_t(u'0' + length % 10);
        while (n > 0)
            *out++ = QChar(digits[--n]);
        *out++ = u':';
        std::copy(part.constBegin(), part.constEnd(), out);
        out += part.size();
    }
    key.truncate(out - key.constData());
    return key;
}

CFetchRunCache& KeptFileData()
{
    static CFetchRunCache kept(64);
    return kept;
}
