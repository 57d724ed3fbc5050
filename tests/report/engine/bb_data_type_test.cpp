/*
 * Checks what CBbDataType reports about itself once initialized: its ids and tab label, then its
 * rights and log operations, each given as a list of codes matched by index with a list of names.
 */
#include "report/engine/bb_data_type.h"
#include "scoped_user_settings.h"

#include <gtest/gtest.h>

TEST(BbDataType, RegisterRightsAndLogOperations)
{
    ScopedUserSettings settings;
    CBbDataType t;
    t.Initialize();
    EXPECT_EQ(t.m_nModuleId, 3);
    EXPECT_EQ(t.m_nResourceId, 304u);
    EXPECT_EQ(t.m_sTabLabel, QStringLiteral("报表"));

    QStringList items, names;
    t.GetRights(items, names);
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04")}));
    EXPECT_EQ(names[3], QStringLiteral("载入报表"));

    QList<int> codes;
    // Drops the rights' names, so names[1] below can only come from GetLogOperations.
    names.clear();
    t.GetLogOperations(codes, names);
    EXPECT_EQ(codes, (QList<int>{0, 1}));
    EXPECT_EQ(names[1], QStringLiteral("报表文件组的格式指定"));
}
