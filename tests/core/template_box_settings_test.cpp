/*
 * Checks how the template box keeps its layout and its selected tab between sessions. A layout is
 * a text of three numbers that is parsed, fitted to the client area and formatted again; both
 * settings are stored as rows of the SysCsTab table, which the fixture creates first.
 */
#include "core/app/template_box_settings.h"
#include "core/param/sys_cs_tab.h"
#include "db_test_fixture.h"

TEST(BarLayout, ParseFormatAndFit)
{
    EXPECT_EQ(KvBarLayout::Parse(QStringLiteral("300 400 59423")), (KvBarLayout{300, 400, 59423}));
    EXPECT_EQ((KvBarLayout{260, 200, 59420}).Format(), QStringLiteral("260 200 59420"));
    // Missing numbers keep the defaults 250, 150 and the left dock bar.
    EXPECT_EQ(KvBarLayout::Parse(QStringLiteral("280")), (KvBarLayout{280, 150, 0xE81C}));
    EXPECT_EQ(KvBarLayout::Parse(QString()), KvBarLayout{});

    // In a 1200 x 900 client the size must lie within 200..1000 x 150..750.
    EXPECT_EQ((KvBarLayout{300, 400, 59423}).FittedTo(1200, 900), (KvBarLayout{300, 400, 59423}));
    // One bad side resets both: width 100 is below 200, so the height falls back to 150 as well,
    // although 400 would fit.
    EXPECT_EQ((KvBarLayout{100, 400, 59420}).FittedTo(1200, 900), (KvBarLayout{250, 150, 59420}));
    EXPECT_EQ((KvBarLayout{300, 800, 59420}).FittedTo(1200, 900), (KvBarLayout{250, 150, 59420}));
    // Only the dock-bar bits of the id are kept.
    EXPECT_EQ((KvBarLayout{300, 400, 0x1E81D}).FittedTo(1200, 900).dockBarId, 0xE81D);
}

class TabIndexTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db.CreateTable(CSysCsTab::TableDef());
    }
};

TEST_F(TabIndexTest, StoredTabAndLayoutRoundTrip)
{
    EXPECT_EQ(KvTemplateBoxSettings::RestoredTabIndex(&db, 3), 0);
    EXPECT_FALSE(KvTemplateBoxSettings::LoadLayout(&db).has_value());

    const struct {
        int stored;
        int expected;
    } cases[] = {{2, 2}, {5, 0}, {3, 0}, {-1, 0}, {0, 0}};
    // With three tabs the valid indexes are 0 to 2, so a stored 3, 5 or -1 comes back as the first
    // tab.
    for (const auto& c : cases) {
        KvTemplateBoxSettings::SaveTabIndex(&db, c.stored);
        EXPECT_EQ(KvTemplateBoxSettings::RestoredTabIndex(&db, 3), c.expected) << c.stored;
    }
    EXPECT_EQ(CSysCsTab(&db).GetValueByName(1201, -2, QStringLiteral("初始模块标签索引")), QStringLiteral("0"));

    KvTemplateBoxSettings::SaveLayout(&db, {300, 400, 59423});
    KvTemplateBoxSettings::SaveLayout(&db, {260, 200, 59420});
    // The second save replaced the first in the same row.
    EXPECT_EQ(CSysCsTab(&db).GetValue(1201, -1), QStringLiteral("260 200 59420"));
    EXPECT_EQ(KvTemplateBoxSettings::LoadLayout(&db), (KvBarLayout{260, 200, 59420}));
}
