/*
 * Numbers distinct texts through a hash table with linear probing. A slot holds only a tag and a
 * number, so Find confirms a matching tag by comparing the bytes kept in m_texts. The table stays
 * at most half full, so every probe reaches an empty slot.
 */
#include "core/text/text_group_index.h"

namespace {

// FNV-1a, its high half folded into the low one that picks the slot.
quint64 TextHash(std::string_view text)
{
    quint64 h = 14695981039346656037ULL;
    for (char c : text)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return h ^ (h >> 29);
}

quint32 TagOf(quint64 hash)
{
    return quint32(hash >> 32) | 1; // never 0, the empty slot's
}

} // namespace

CTextGroupIndex::CTextGroupIndex(size_t expected)
{
    m_at.reserve(expected + 1);
    // The slot count must stay a power of two, since size - 1 serves as the bit mask; 600 expected
    // texts give 2048 slots.
    size_t slots = 1024;
    while (slots < expected * 2)
        slots *= 2;
    m_slots.resize(slots);
}

quint32 CTextGroupIndex::Find(std::string_view text)
{
    const quint64 hash = TextHash(text);
    const quint32 tag = TagOf(hash);
    const size_t mask = m_slots.size() - 1;
    size_t i = size_t(hash) & mask;
    for (;; i = (i + 1) & mask) {
        const Slot slot = m_slots[i];
        if (slot.tag == 0)
            break;
        if (slot.tag == tag && Text(slot.group) == text)
            return slot.group;
    }
    const quint32 group = Count();
    // Appending can move the buffer, so views obtained from Text() earlier must not be used
    // afterwards.
    m_texts.append(text);
    m_at.push_back(m_texts.size());
    m_slots[i] = Slot{tag, group};
    if (size_t(Count()) * 2 > m_slots.size())
        Grow();
    return group;
}

void CTextGroupIndex::Grow()
{
    std::vector<Slot> slots(m_slots.size() * 2);
    const size_t mask = slots.size() - 1;
    for (const Slot& slot : m_slots) {
        if (slot.tag == 0)
            continue;
        // The tag lacks the low hash bits that pick the slot, so the hash is computed again from
        // the bytes.
        size_t i = size_t(TextHash(Text(slot.group))) & mask;
        while (slots[i].tag != 0)
            i = (i + 1) & mask;
        slots[i] = slot;
    }
    m_slots.swap(slots);
}
