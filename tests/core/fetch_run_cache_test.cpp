/*
 * Checks that cached results answer for a database only while its file stays unchanged, and that
 * the cache's limits and keys behave. The fixture gives each test a new file with one table to
 * write to. Tests put entries in with Keep, then read back through Found which keys still answer,
 * so an expected list shows both what stayed and what was dropped. The key test needs no database:
 * it compares the texts KeptKey builds from different lists.
 */
#include "db_test_fixture.h"

#include "core/db/fetch_run_cache.h"
#include "core/db/kv_dbset.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace {

using Kept = std::shared_ptr<QString>;

Kept Entry(const char* text)
{
    return std::make_shared<QString>(QString::fromLatin1(text));
}

class FetchRunCacheTest : public DbTest
{
protected:
    // The base SetUp has to run first, since it creates the file that the table goes into.
    void SetUp() override
    {
        DbTest::SetUp();
        db.Execute(QStringLiteral("CREATE TABLE T (A INTEGER)"));
    }
    // The keys found, of those asked.
    QStringList Found(CFetchRunCache& cache, const QStringList& keys)
    {
        QStringList found;
        // Hits are collected in the order asked, so a full hit equals the asked list and a full
        // miss equals an empty one.
        for (const QString& key : keys)
            if (cache.Find<QString>(&db, key))
                found << key;
        return found;
    }
};

} // namespace

// Entries answer while nothing is written to the file; a write by this
// connection or another, a rollback, or the file opened again drops them all.
TEST_F(FetchRunCacheTest, EntriesLastWhileTheFileIsUnchanged)
{
    CFetchRunCache cache;
    const QStringList keys{QStringLiteral("a"), QStringLiteral("b")};
    const std::function<void()> changes[] = {
        [&] { db.Execute(QStringLiteral("INSERT INTO T VALUES (1)")); },
        [&] {
            // A second connection to the same file: the cache must notice a write that db did not
            // make itself.
            CDaoDatabase other;
            other.Open(db.GetName());
            other.Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
        },
        [&] {
            // Nothing is committed before the scope ends, so this rolls back; the entries must go
            // although no row was written.
            CDaoTransaction undone(&db);
        },
        [&] {
            // Taken before Close, so that reopening does not depend on what a closed database
            // gives as its name.
            const QString path = db.GetName();
            db.Close();
            db.Open(path);
        },
    };
    int n = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE(n++);
        // Kept anew in each round, because the change of the round before has dropped both
        // entries.
        cache.Keep(&db, keys[0], Entry("1"));
        cache.Keep(&db, keys[1], Entry("2"));
        // A read between keeping and finding must not count as a change.
        DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM T"));
        ASSERT_EQ(Found(cache, keys), keys);
        EXPECT_EQ(*cache.Find<QString>(&db, keys[1]), QStringLiteral("2"));
        change();
        EXPECT_EQ(Found(cache, keys), QStringList());
    }
}

// With a limit, the entry past it starts afresh; without one, all stay.
TEST_F(FetchRunCacheTest, ALimitStartsAfreshPastIt)
{
    const QStringList keys{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    CFetchRunCache limited(2), unlimited;
    for (CFetchRunCache* cache : {&limited, &unlimited})
        for (const QString& key : keys)
            cache->Keep(&db, key, Entry("x"));
    // With a limit of 2, a and b fill the store; c would be the third, so both are dropped and c
    // stands alone.
    EXPECT_EQ(Found(limited, keys), QStringList{QStringLiteral("c")});
    EXPECT_EQ(Found(unlimited, keys), keys);
}

// A limited store forgets the files it keeps past a few.
TEST_F(FetchRunCacheTest, ALimitedStoreKeepsAFewFiles)
{
    const QStringList keys{QStringLiteral("a")};
    CFetchRunCache limited(2);
    limited.Keep(&db, keys[0], Entry("x"));
    // Held by pointer, so a growing vector does not move a database whose address the cache was
    // given.
    std::vector<std::unique_ptr<CDaoDatabase>> others;
    for (int i = 0; i < CFetchRunCache::kMaxFiles; ++i) {
        others.push_back(std::make_unique<CDaoDatabase>());
        others.back()->Create(dir.file(QStringLiteral("other%1.chd").arg(i)));
        limited.Keep(others.back().get(), keys[0], Entry("y"));
        // The fixture's file counts too: after round i the cache has seen i + 2 files, so the last
        // round is the first to pass kMaxFiles. Being looked up in every round does not save the
        // older entry.
        EXPECT_EQ(Found(limited, keys), i + 1 < CFetchRunCache::kMaxFiles ? keys : QStringList()) << i;
    }
    EXPECT_TRUE(limited.Find<QString>(others.back().get(), keys[0]));
}

// Keys made of texts that hold the separators themselves stay apart.
TEST(KeptKeyTest, ListsOfTextsNeverShareAKey)
{
    // Joined by a plain bar, the first two lists would both read a|b|c. The texts with 1: imitate
    // a length prefix, and the empty texts must leave a trace in the key.
    const std::vector<std::vector<QString>> lists = {
        {QStringLiteral("a|b"), QStringLiteral("c")}, {QStringLiteral("a"), QStringLiteral("b|c")},
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, {QStringLiteral("1:a"), QString()},
        {QString(), QStringLiteral("1:a")}, {QStringLiteral("1:a1:")}, {QStringLiteral("a"), QString()},
        {QStringLiteral("a")}, {QString(), QStringLiteral("a")}, {QStringLiteral("ab")},
    };
    QStringList keys;
    for (const auto& parts : lists) {
        QString key;
        // A braced list has its length fixed in the source, so each length needs its own call. The
        // default takes exactly three texts; a longer list added above would lose its tail.
        switch (parts.size()) {
        case 1: key = KeptKey({parts[0]}); break;
        case 2: key = KeptKey({parts[0], parts[1]}); break;
        default: key = KeptKey({parts[0], parts[1], parts[2]}); break;
        }
        EXPECT_FALSE(keys.contains(key)) << key.toStdString();
        keys << key;
    }
}
