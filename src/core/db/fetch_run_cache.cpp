#include "core/db/fetch_run_cache.h"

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
    if (m_maxEntries > 0 && m_files.size() >= kMaxFiles && !m_files.contains(fileKey))
        m_files.clear();
    File& file = m_files[fileKey];
    if (file.stamp != now || (m_maxEntries > 0 && file.entries.size() >= m_maxEntries)) {
        file.entries.clear();
        file.stamp = now;
    }
    file.entries.insert(key, std::move(entry));
}

QString KeptKey(std::initializer_list<QString> parts)
{
    QString key;
    for (const QString& part : parts)
        key += QString::number(part.size()) + u':' + part;
    return key;
}

CFetchRunCache& KeptFileData()
{
    static CFetchRunCache kept(64);
    return kept;
}
