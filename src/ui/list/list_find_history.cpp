/*
 * Keeps the search texts of one owner window as numbered registry values. AddIfNew loads them
 * first, for the duplicate test, the limit and the next free number, and then writes. Load also
 * reports whether the numbering has gaps, which decides how much AddIfNew writes.
 */
#include "ui/list/list_find_history.h"

#include "core/sys/registry_key.h"

#include <algorithm>

CListFindHistory::CListFindHistory(const QString& ownerCaption) : m_sKey(KeyPath(ownerCaption))
{
}

QString CListFindHistory::KeyPath(const QString& ownerCaption)
{
    QString caption = ownerCaption.isEmpty() ? QStringLiteral("朔禾岚列表框") : ownerCaption;
    // The percent sign goes first, or the escapes added below would be escaped again. "a/b"
    // becomes "a%2Fb", while a caption that already reads "a%2Fb" becomes "a%252Fb", so the two
    // keep separate keys.
    caption.replace(u'%', QStringLiteral("%25"));
    caption.replace(u'/', QStringLiteral("%2F"));
    caption.replace(u'\\', QStringLiteral("%5C"));
    return QStringLiteral("Software/RoVuruv/KvListCtrl/") + caption;
}

QStringList CListFindHistory::Load() const
{
    bool contiguous = true;
    return Load(contiguous);
}

QStringList CListFindHistory::Load(bool& contiguous) const
{
    // Stays true on the early returns, so a missing key counts as an empty history and the first
    // text is written as "1".
    contiguous = true;
    CRegistryKey key;
    if (key.Open(RegistryRoot::CurrentUser, m_sKey) != CRegistryKey::kSuccess)
        return {};
    QStringList values;
    QStringList names;
    if (key.EnumValues(values, names, QString()) != CRegistryKey::kSuccess)
        return {};
    // Values are numbered in the order of first use.
    QList<std::pair<int, QString>> numbered;
    for (qsizetype i = 0; i < names.size(); ++i) {
        bool ok = false;
        const int n = names[i].toInt(&ok);
        if (ok && n >= 1 && n <= kMaxTexts)
            numbered.append({n, values[i]});
    }
    // Sorted as numbers, since as strings "10" would come before "2".
    std::sort(numbered.begin(), numbered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList texts;
    for (const auto& entry : numbered) {
        texts.append(entry.second);
        // Values 1, 2 and 4 give a mismatch at the third text, where 4 meets a size of 3.
        if (entry.first != texts.size())
            contiguous = false;
    }
    return texts;
}

bool CListFindHistory::AddIfNew(const QString& text)
{
    bool contiguous = true;
    QStringList texts = Load(contiguous);
    for (const QString& t : texts) {
        if (t.compare(text, Qt::CaseInsensitive) == 0)
            return false;
    }
    if (texts.size() >= kMaxTexts)
        return false;
    texts.append(text);
    CRegistryKey key;
    if (key.Create(RegistryRoot::CurrentUser, m_sKey) != CRegistryKey::kSuccess)
        return false;
    // Values "1" to "n" are in place: only the new one is written; after a
    // gap every value is written again in order.
    const qsizetype first = contiguous ? texts.size() - 1 : 0;
    for (qsizetype i = first; i < texts.size(); ++i) {
        if (key.SetValue(texts[i], QString::number(i + 1)) != CRegistryKey::kSuccess)
            return false;   // registry errors end the writing silently
    }
    return true;
}
