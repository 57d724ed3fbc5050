#pragma once

#include <QtGlobal>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Texts numbered in the order they are first met, for sums kept per text
// over many rows: a row finds its text's number with a probe or two into a
// table of hashes and one comparison of the bytes, and the texts are kept
// end to end in one buffer, never copied per row.
class CTextGroupIndex
{
public:
    // expected: about how many texts there will be, or 0.
    explicit CTextGroupIndex(size_t expected = 0);

    // The number of text; a text not met before gets the next number.
    quint32 Find(std::string_view text);
    std::string_view Text(quint32 group) const
    {
        return std::string_view(m_texts).substr(m_at[group], m_at[group + 1] - m_at[group]);
    }
    quint32 Count() const { return quint32(m_at.size() - 1); }

private:
    struct Slot
    {
        quint32 tag = 0; // 0: empty
        quint32 group = 0;
    };
    void Grow();

    std::string m_texts;
    std::vector<size_t> m_at{0}; // where each text begins, and the end
    std::vector<Slot> m_slots;
};
