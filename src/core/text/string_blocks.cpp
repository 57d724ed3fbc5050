#include "core/text/string_blocks.h"

#include <limits>

namespace {

// Characters per block: large enough that a sheet's cells take a few
// blocks, small enough to stay on the allocator's ordinary heap.
constexpr qsizetype kBlockCharacters = 8192;

} // namespace

CStringBlocks::~CStringBlocks()
{
    Release();
}

void CStringBlocks::Release()
{
    // The block was counted as held for every string it could still give:
    // the count of those not given goes, and with it the block when no
    // string lives.
    if (m_block) {
        const int unused = int(m_holds - m_taken);
        if (m_block->ref_.fetchAndSubOrdered(unused) == unused)
            Block::deallocate(m_block);
    }
    m_block = nullptr;
    m_holds = 0;
    m_taken = 0;
    m_next = nullptr;
    m_left = 0;
}

char16_t* CStringBlocks::Room(qsizetype most)
{
    // Each string is followed by its terminator, as QString keeps it.
    const qsizetype needed = qMax<qsizetype>(most, 0) + 1;
    if (needed > m_left || m_taken + 1 >= m_holds) {
        Release();
        auto [block, data] = Block::allocate(qMax(needed, kBlockCharacters));
        Q_CHECK_PTR(block);
        m_block = block;
        m_next = data;
        m_left = block->allocatedCapacity();
        // Held once for this object and once for each string the block can
        // give (each takes a character at least): no count ever changes
        // while strings are taken, and a string dropped early cannot bring
        // it to 0 while the block is being filled.
        m_holds = 1 + qMin<qsizetype>(m_left, std::numeric_limits<int>::max() - 1);
        block->ref_.storeRelaxed(int(m_holds));
    }
    return m_next;
}

QString CStringBlocks::Take(qsizetype n)
{
    Q_ASSERT(m_block && n >= 0 && n < m_left);
    m_next[n] = u'\0';
    ++m_taken;
    QString text(QString::DataPointer(m_block, m_next, n));
    m_next += n + 1;
    m_left -= n + 1;
    return text;
}
