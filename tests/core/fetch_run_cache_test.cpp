#include "db_test_fixture.h"

#include "core/db/fetch_run_cache.h"
#include "core/db/kv_dbset.h"

#include <QStringList>

namespace {

using Kept = std::shared_ptr<QString>;

Kept Entry(const char* text)
{
    return std::make_shared<QString>(QString::fromLatin1(text));
}

class FetchRunCacheTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db.Execute(QStringLiteral("CREATE TABLE T (A INTEGER)"));
    }
    // The keys found, of those asked.
    QStringList Found(CFetchRunCache& cache, const QStringList& keys)
    {
        QStringList found;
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
            CDaoDatabase other;
            other.Open(db.GetName());
            other.Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
        },
        [&] {
            CDaoTransaction undone(&db);
        },
        [&] {
            const QString path = db.GetName();
            db.Close();
            db.Open(path);
        },
    };
    int n = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE(n++);
        cache.Keep(&db, keys[0], Entry("1"));
        cache.Keep(&db, keys[1], Entry("2"));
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
    EXPECT_EQ(Found(limited, keys), QStringList{QStringLiteral("c")});
    EXPECT_EQ(Found(unlimited, keys), keys);
}
