/*
 * Covers the page setup values from typing to storing. Check judges seven texts in a fixed order,
 * while FromPageSet and ToPageSet convert between the stored tenths and the shown values. The
 * shown width and length are those of the sheet in portrait, and m_portrait keeps the orientation
 * apart. The last case uses a database and a captured log to follow SaveSettings.
 */
#include "core/app/app_services.h"
#include "form_tools_fixture.h"
#include "forms/form_page_setup.h"

namespace {

QStringList Texts(std::initializer_list<const char*> values)
{
    QStringList out;
    for (const char* v : values)
        out.append(QString::fromUtf8(v));
    return out;
}

} // namespace

TEST(FormPageSetup, ChecksInOrderWithTheirMessages)
{
    struct Case
    {
        QStringList texts; // width, length, spacing, top, bottom, left, right
        // The index of the text that failed, which Check returns, or -1 when the texts pass.
        int focus;
        const char* message;
    };
    // The second and third cases sit on either side of a limit: 60 - 5 - 5 leaves 50 and passes,
    // 60 - 6 - 5 leaves 49 and fails. Along the length, 297 - 140 - 147.1 leaves 9.9, which is
    // refused.
    const Case cases[] = {
        {Texts({"210", "297", "5", "20", "20", "10", "10"}), -1, ""},
        {Texts({"60", "297", "5", "20", "20", "5", "5"}), -1, ""},
        {Texts({"60", "297", "5", "20", "20", "6", "5"}), CFormPageSetup::Width,
         "所给页面除去左右边距外，已没有打印区域，\r\r请重新调整页宽、页左边距和页右边距之间的长度。"},
        {Texts({"", "297", "5", "20", "20", "10", "10"}), CFormPageSetup::Width, "无效的页面宽度，\r\r输入另一个数。"},
        {Texts({"1000", "297", "5", "20", "20", "10", "10"}), CFormPageSetup::Width, "无效的页面宽度，\r\r输入另一个数。"},
        {Texts({"210", "9.9", "5", "20", "20", "10", "10"}), CFormPageSetup::Length, "无效的页面长度，\r\r输入另一个数。"},
        {Texts({"210", "297", "0", "20", "20", "10", "10"}), CFormPageSetup::Row, "打印行间距无效，\r\r输入另一个数。"},
        {Texts({"210", "297", "12,5", "20", "20", "10", "10"}), CFormPageSetup::Row, "打印行间距无效，\r\r输入另一个数。"},
        {Texts({"210", "297", "5", "297", "20", "10", "10"}), CFormPageSetup::Top, "无效的页头长度，\r\r输入另一个数。"},
        {Texts({"210", "297", "5", "140", "147.1", "10", "10"}), CFormPageSetup::Bottom,
         "所给页面除去页头和页脚长度已没有打印区域，\r\r请重新调整页长、页头和页脚之间的长度。"},
        {Texts({"210", "297", "5", "20", "20", "-1", "10"}), CFormPageSetup::Left, "无效的页左边距，\r\r输入另一个数。"},
        {Texts({"210", "297", "5", "20", "20", "10", "211"}), CFormPageSetup::Right, "无效的页右边距，\r\r输入另一个数。"},
        // The first failing step wins: bad width and bad length name the width.
        {Texts({"5", "5", "5", "20", "20", "10", "10"}), CFormPageSetup::Width, "无效的页面宽度，\r\r输入另一个数。"},
    };
    for (const Case& c : cases) {
        CFormPageSetup s;
        QString message;
        EXPECT_EQ(s.Check(c.texts, &message), c.focus) << c.texts.join(QLatin1Char(' ')).toStdString();
        // The message is compared for failing texts alone, so nothing is fixed here about its
        // content after a pass.
        if (c.focus >= 0) {
            EXPECT_EQ(message, QString::fromUtf8(c.message));
        }
    }
}

TEST(FormPageSetup, LandscapeRoundTripAndReading)
{
    CPageSet set;
    set.PageWidth = 2970; // landscape page as printed
    set.PageLength = 2100;
    // PageCopies carries the orientation: 0 is read as landscape, and 1 is written for portrait.
    set.PageCopies = 0;
    set.PageRow = 55;
    set.PageTop = 200;
    CFormPageSetup s;
    s.FromPageSet(set);
    EXPECT_FALSE(s.m_portrait);
    EXPECT_DOUBLE_EQ(s.m_values[CFormPageSetup::Width], 210.0); // the sheet in portrait
    EXPECT_DOUBLE_EQ(s.m_values[CFormPageSetup::Length], 297.0);
    EXPECT_EQ(CFormPageSetup::FormatValue(s.m_values[CFormPageSetup::Row]), QStringLiteral("5.5"));
    CPageSet back = set;
    // The sizes are zeroed so that the checks below prove ToPageSet writes them and does not just
    // leave the old ones.
    back.PageWidth = back.PageLength = 0;
    // With m_portrait false, the shown 210 by 297 is swapped and multiplied by ten, giving 2970 by
    // 2100 again.
    s.ToPageSet(back);
    EXPECT_EQ(back.PageWidth, 2970);
    EXPECT_EQ(back.PageLength, 2100);
    EXPECT_EQ(back.PageCopies, 0);
    // Turned to portrait: the sheet as shown, fraction of a tenth dropped.
    s.m_portrait = true;
    // Ten times 12.39 is 123.9, which is cut to 123 and not rounded to 124.
    s.m_values[CFormPageSetup::Top] = 12.39;
    s.ToPageSet(back);
    EXPECT_EQ(back.PageWidth, 2100);
    EXPECT_EQ(back.PageCopies, 1);
    EXPECT_EQ(back.PageTop, 123);

    // Starting from 5 shows that a failed read still overwrites the value: 0 for an empty text, -1
    // for one that is no number.
    double v = 5;
    EXPECT_FALSE(CFormPageSetup::ReadValue(QString(), &v));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(CFormPageSetup::ReadValue(QStringLiteral("12,5"), &v));
    EXPECT_EQ(v, -1);
    EXPECT_TRUE(CFormPageSetup::ReadValue(QStringLiteral("12.5"), &v));
    EXPECT_EQ(v, 12.5);
}

TEST(FormPageSetup, SpinStepsFollowTheirRules)
{
    CFormPageSetup s;
    double init[] = {60, 100, 5, 40, 45, 30, 30}; // no room left either way
    std::copy(std::begin(init), std::end(init), s.m_values);
    EXPECT_TRUE(s.Step(CFormPageSetup::Width, true));
    // A step is 0.1, which has no exact binary form, so the comparison needs a tolerance.
    EXPECT_NEAR(s.m_values[CFormPageSetup::Width], 60.1, 1e-9);
    EXPECT_TRUE(s.Step(CFormPageSetup::Width, false));
    EXPECT_TRUE(s.Step(CFormPageSetup::Left, true)); // width - left - right = 0 still allowed
    EXPECT_FALSE(s.Step(CFormPageSetup::Left, true));
    // Narrowing the page is refused like widening the margin, since both take from the same room
    // between the margins.
    EXPECT_FALSE(s.Step(CFormPageSetup::Width, false));
    // A spacing of 0 can step up but not down.
    s.m_values[CFormPageSetup::Row] = 0;
    EXPECT_FALSE(s.Step(CFormPageSetup::Row, false));
    EXPECT_TRUE(s.Step(CFormPageSetup::Row, true));
}

TEST(FormPageSetup, RegionRows)
{
    CPageSet set;
    set.Fonts[CPageSet::FontHead].lfFaceName = QStringLiteral("宋体");
    // The negative height is shown as its magnitude, 12. Weight 700 together with italic gives the
    // one style text 粗斜, and the √ in the expected row is the underline.
    set.Fonts[CPageSet::FontHead].lfHeight = -12;
    set.Fonts[CPageSet::FontHead].lfWeight = 700;
    set.Fonts[CPageSet::FontHead].lfItalic = 1;
    set.Fonts[CPageSet::FontHead].lfUnderline = 1;
    set.HeadColor = KvRgb(0, 128, 128);
    EXPECT_EQ(CFormPageSetup::RegionRow(set, CPageSet::FontHead),
              (QStringList{"页头", "宋体", "粗斜", "12", "×", "√", "深青色"}));
    EXPECT_EQ(CFormPageSetup::ColorName(KvRgb(1, 2, 3)), QStringLiteral("自定义色"));
    LogFont f;
    f.lfWeight = 400;
    EXPECT_EQ(CFormPageSetup::FontStyle(f), QStringLiteral("常规"));
    f.lfItalic = 1;
    EXPECT_EQ(CFormPageSetup::FontStyle(f), QStringLiteral("斜体"));
}

TEST_F(FormToolsTest, PageSetupSaveStoresAndLogs)
{
    QStringList log;
    AppServices::SetLogWriter(
        [&](int m, int op, const QString& note) { log.append(QStringLiteral("%1/%2 %3").arg(m).arg(op).arg(note)); });
    CPageSet::CreatePageTables(&db);
    CPageSet::CreateFontTable(&db);
    CPageSet set;
    // The field mode is part of the key the settings are stored under, so Load below has to ask
    // for the same "2".
    set.FieldMode = QStringLiteral("2");
    set.PageLeft = 123;
    CFormPageSetup::SaveSettings(&db, 150, set, QStringLiteral("库存表"), true);
    CPageSet read;
    read.Load(&db, 150, QStringLiteral("2"));
    EXPECT_EQ(read.PageLeft, 123);
    EXPECT_EQ(log, QStringList{QStringLiteral("0/16 设置了“库存表”的页面属性")});
    // A view without a document saves without a log line.
    CFormPageSetup::SaveSettings(&db, 150, set, QStringLiteral("库存表"), false);
    EXPECT_EQ(log.size(), 1);
    // The writer holds a reference to the local log, so it must be taken out before this test
    // returns; a later log call would otherwise write to a destroyed list.
    AppServices::SetLogWriter({});
}
