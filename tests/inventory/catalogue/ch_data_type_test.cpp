#include "inventory/catalogue/ch_data_type.h"
#include "scoped_user_settings.h"

#include <gtest/gtest.h>

TEST(ChDataType, RegisterRightsKeyReferencesAndLogOperations)
{
    ScopedUserSettings settings;
    CChDataType t;
    t.Initialize();
    EXPECT_EQ(t.m_nModuleId, 7);
    EXPECT_EQ(t.m_nResourceId, 314u);
    EXPECT_EQ(t.m_sTabLabel, QStringLiteral("存货"));

    QStringList items, names;
    t.GetRights(items, names);
    ASSERT_EQ(items.size(), 25);
    ASSERT_EQ(names.size(), 25);
    EXPECT_EQ(items.first(), QStringLiteral("01"));
    // The cost bills come right after the bills, before the tables.
    EXPECT_EQ(items.mid(14, 3), (QStringList{QStringLiteral("29"), QStringLiteral("30"), QStringLiteral("19")}));
    EXPECT_EQ(names[items.indexOf(QStringLiteral("13"))], QStringLiteral("购货单"));
    EXPECT_FALSE(items.contains(QStringLiteral("24")));

    QStringList tables, columns;
    t.GetKeyReferences(QStringLiteral("opr"), tables, columns);
    EXPECT_TRUE(tables.isEmpty());
    t.GetKeyReferences(QStringLiteral("OPR"), tables, columns);
    EXPECT_EQ(tables.size(), 6);
    EXPECT_EQ(tables[3] + QLatin1Char('.') + columns[3], QStringLiteral("P3.op0"));

    QList<int> codes;
    names.clear();
    t.GetLogOperations(codes, names);
    EXPECT_EQ(codes.size(), 15);
    EXPECT_FALSE(codes.contains(8));
    EXPECT_EQ(names[codes.indexOf(9)], QStringLiteral("购货单据"));
    EXPECT_EQ(names[codes.indexOf(15)], QStringLiteral("内部调拨单据"));
}
