#include "inventory/bills/ch_report_doc.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

TEST(ChReportQueryCheck, RefusesEachBadDateWithItsFieldAndMessage)
{
    struct Case
    {
        int date[6];
        int control;
        const char* message;
    };
    const Case cases[] = {
        {{1989, 1, 1, 2026, 12, 31}, 1076, "起始年份太小！"},
        {{2026, 13, 1, 2026, 12, 31}, 1077, "起始月份不合理！"},
        {{2026, 2, 30, 2026, 12, 31}, 1078, "起始日份不合理！"},
        {{2026, 2, 29, 2026, 12, 31}, 1078, "起始日份不合理！"},
        {{2026, 3, 1, 2025, 12, 31}, 1079, "终止年不能小于起始年份！"},
        {{2026, 3, 1, 2026, 2, 28}, 1080, "终止月份不合理！"},
        {{2026, 3, 10, 2026, 3, 9}, 1081, "终止日份不合理！"},
        {{2026, 3, 10, 2026, 4, 31}, 1081, "终止日份不合理！"},
        {{2025, 12, 31, 2026, 12, 31}, 1076, "起始时间20251231小于当前年度的起始日“20260101”！"},
        {{2026, 1, 1, 2027, 1, 1}, 1079, "终止时间20270101大于当前年度的年末日“20261231”！"},
        {{2026, 3, 10, 2026, 3, 10}, 0, ""},
    };
    for (const Case& c : cases) {
        QString start, end, message;
        const int control = CheckReportDates(c.date[0], c.date[1], c.date[2], c.date[3], c.date[4], c.date[5],
                                             QStringLiteral("20260101"), QStringLiteral("20261231"), &start, &end,
                                             &message);
        EXPECT_EQ(control, c.control) << c.message;
        EXPECT_EQ(message, QString::fromUtf8(c.message));
        if (control == 0) {
            EXPECT_EQ(start, QStringLiteral("20260310"));
            EXPECT_EQ(end, QStringLiteral("20260310"));
        }
    }
}

TEST(ChReportQueryCheck, TypeNamesCoverEveryTypeAndNothingPast)
{
    const QStringList expected{"", "购进", "销售", "内部调拨", "内部领用", "移库", "损溢"};
    for (int type = -1; type <= 5; ++type)
        EXPECT_EQ(CChReportDoc::TypeName(type), expected[type + 1]);
    EXPECT_EQ(CChReportDoc::TypeName(6), QString());
    EXPECT_EQ(CChReportDoc::DateText(QStringLiteral("20260305")), QStringLiteral("2026年03月05日"));
}
