#pragma once

#include <QArrayData>
#include <QString>

#include <QtGlobal>

// Many short strings made in a few blocks of memory instead of one
// allocation each: every string points into a block the strings share, and
// a block goes when the last string in it goes. The strings are ordinary
// QStrings: one that is changed while the block is shared copies itself out
// first, as any shared QString does, so no string ever writes into
// another's characters.
//
//     char16_t* room = blocks.Room(most);  // room for up to `most` characters
//     ... write n <= most characters ...
//     QString text = blocks.Take(n);
class CStringBlocks
{
public:
    CStringBlocks() = default;
    ~CStringBlocks();
    CStringBlocks(const CStringBlocks&) = delete;
    CStringBlocks& operator=(const CStringBlocks&) = delete;

    // Room for up to `most` characters (at least 0) of the next string.
    char16_t* Room(qsizetype most);
    // The next string: the first n characters written at the last Room(),
    // n at most what it asked for.
    QString Take(qsizetype n);

private:
    using Block = QTypedArrayData<char16_t>;
    void Release();

    Block* m_block = nullptr;
    char16_t* m_next = nullptr; // the first character not yet taken
    qsizetype m_left = 0;       // characters left in the block from m_next
    qsizetype m_holds = 0;      // the block's count as this object set it
    qsizetype m_taken = 0;      // strings taken from the block
};
