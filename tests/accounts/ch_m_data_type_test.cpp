#include "accounts/ch_m_data_type.h"
#include "scoped_user_settings.h"

#include <gtest/gtest.h>

TEST(ChMDataType, RegisterRightsKeyReferencesAndLogOperations)
{
    ScopedUserSettings settings;
    CChMDataType t;
    t.Initialize();
    EXPECT_EQ(t.m_nModuleId, 8);
    EXPECT_EQ(t.m_nResourceId, 315u);
    EXPECT_EQ(t.m_sTabLabel, QStringLiteral("货款"));

    QStringList items, names;
    t.GetRights(items, names);
    ASSERT_EQ(items.size(), 13);
    EXPECT_EQ(items.first(), QStringLiteral("01"));
    EXPECT_EQ(items.last(), QStringLiteral("13"));
    EXPECT_EQ(names.last(), QStringLiteral("存货领用单位查询"));

    QStringList tables, columns;
    t.GetKeyReferences(QStringLiteral("OPR"), tables, columns);
    EXPECT_EQ(tables, (QStringList{QStringLiteral("MoneySheetDir"), QStringLiteral("MoneySheetDir"),
                                   QStringLiteral("MoneySheet"), QStringLiteral("MoneySheet")}));
    EXPECT_EQ(columns, (QStringList{QStringLiteral("op2"), QStringLiteral("op3"), QStringLiteral("op2"),
                                    QStringLiteral("op3")}));

    QList<int> codes;
    names.clear();
    t.GetLogOperations(codes, names);
    EXPECT_EQ(codes, (QList<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(names[5], QStringLiteral("应收帐款结算单"));
}
