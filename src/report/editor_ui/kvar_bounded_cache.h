#pragma once

#include <QHash>

// Values made once per key and kept, at most limit of them: a set that
// would grow beyond it starts over. A reference Get returns stays valid
// until the next Get of a key not yet kept.
template <typename Key, typename Value>
class CKvarBoundedCache
{
public:
    explicit CKvarBoundedCache(qsizetype limit) : m_limit(limit) {}

    // The value kept for key, made by make() the first time it is asked for.
    template <typename Make>
    const Value& Get(const Key& key, Make make)
    {
        auto it = m_values.find(key);
        if (it == m_values.end()) {
            if (m_values.size() >= m_limit)
                m_values.clear();
            it = m_values.insert(key, make());
        }
        return it.value();
    }

private:
    qsizetype m_limit;
    QHash<Key, Value> m_values;
};
