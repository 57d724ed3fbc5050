#include "core/app/window_pos_store.h"
#include "core/param/sys_cs_tab.h"
#include "db_test_fixture.h"

#include "core/db/kv_dbset.h"

namespace {

class PosTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db.CreateTable(CSysCsTab::TableDef());
    }
    void Put(long id, const QString& value)
    {
        CSysCsTab row;
        row.SetValues(9001, id, QString(), value);
        CSysCsTab(&db).InsertRow(row, nullptr, dbFailOnError);
    }
    QString Stored(long id) { return CSysCsTab(&db).GetValue(9001, id); }
};

} // namespace

TEST_F(PosTest, LoadRestoreAndMergeOnSave)
{
    Put(851, QStringLiteral("10 20 110 220"));
    Put(918, QStringLiteral("30 40"));  // only left and top stored
    Put(700, QStringLiteral("1 2 3 4"));
    CWindowPosStore store;
    ASSERT_EQ(store.Load(&db), 3);

    // The stored corner with the window's own size.
    KvWinRect w{0, 0, 50, 60};
    ASSERT_TRUE(store.Restore(918, w));
    EXPECT_EQ(w, (KvWinRect{30, 40, 80, 100}));
    KvWinRect two;
    store.Find(918, &two);
    EXPECT_EQ(two, (KvWinRect{30, 40, 0, 0}));
    KvWinRect none{1, 1, 2, 2};
    EXPECT_FALSE(store.Restore(5, none));

    // 851 only resized (corner kept): not rewritten; 918 moved; 999 new.
    store.Store(851, {10, 20, 500, 500});
    store.Store(918, {31, 40, 81, 100});
    store.Store(999, {5, 6, 7, 8});
    store.Save(&db);
    EXPECT_EQ(Stored(851), QStringLiteral("10 20 110 220"));
    EXPECT_EQ(Stored(918), QStringLiteral("31 40 81 100"));
    EXPECT_EQ(Stored(999), QStringLiteral("5 6 7 8"));
    EXPECT_EQ(Stored(700), QStringLiteral("1 2 3 4"));
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM SysCsTab WHERE CS = 9001")), 4);
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT CSNA FROM SysCsTab WHERE CSN = 999")), QString());
}

TEST_F(PosTest, ClosedDatabaseDoesNothing)
{
    CWindowPosStore store;
    store.Store(1, {1, 2, 3, 4});
    CDaoDatabase closed;
    EXPECT_EQ(store.Load(&closed), 0);
    EXPECT_EQ(store.Count(), 1);
    store.Save(&closed);
}

TEST(PlaceRect, DefaultPlacements)
{
    const KvFrameMetrics m{4, 4, 20, 768};
    const KvWinRect owner{100, 100, 500, 400};
    const KvWinRect dlg{0, 0, 200, 100};
    // Type 10: inside the owner's lower right corner.
    EXPECT_EQ(CWindowPosStore::PlaceRect(10, dlg, owner, m), (KvWinRect{296, 296, 496, 396}));
    // Type 11: centred just below the owner.
    EXPECT_EQ(CWindowPosStore::PlaceRect(11, dlg, owner, m), (KvWinRect{200, 428, 400, 528}));
    // Near the bottom of the screen it is pulled up to the screen's edge.
    const KvWinRect low{100, 500, 500, 700};
    EXPECT_EQ(CWindowPosStore::PlaceRect(11, dlg, low, m), (KvWinRect{200, 668, 400, 768}));
    // Other types leave the window where it is.
    EXPECT_EQ(CWindowPosStore::PlaceRect(3, dlg, owner, m), dlg);
}
