#pragma once

#include <QString>
#include <QStringList>

class CDaoDatabase;

// The find and replace histories of the form views and their whole-match
// switch, kept in the year file's SysCsTab: one text per row, item 0 the
// newest, at most kMaxEntries texts per history.
class CFormFindHistory
{
public:
    // History groups.
    static constexpr long kFindGroup = 1000;    // texts searched for in find mode
    static constexpr long kReplaceFindGroup = 1001; // texts searched for in replace mode
    static constexpr long kReplaceWithGroup = 1002; // texts put in their place
    static constexpr long kWholeMatchGroup = 1003;  // item 0: "1" or "0"
    static constexpr int kMaxEntries = 51;
    static constexpr int kMaxTextLength = 200;

    explicit CFormFindHistory(CDaoDatabase* db) : m_db(db) {}

    // The texts of a history, newest first; empty without a database.
    QStringList Load(long group) const;
    // Adds a text as the newest entry unless the history already holds it
    // (letter case not counting), dropping the oldest beyond kMaxEntries.
    // Returns true when the text was added. Engine failures arrive as
    // CDaoException.
    bool Add(long group, const QString& text) const;

    // True when the stored switch is 1.
    bool WholeMatch() const;
    void StoreWholeMatch(bool whole) const;

    // True when the list holds the text, letter case not counting.
    static bool Contains(const QStringList& entries, const QString& text);

private:
    CDaoDatabase* m_db;
};
