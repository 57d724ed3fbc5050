#include "inventory/catalogue/code_query.h"
#include "inventory_fixture.h"

TEST_F(InventoryYearTest, ACodeQueryAcceptsOnlyACodeThatSelectsSomething)
{
    Exec(QStringLiteral("Insert Into CH (KNO, NA, ISGOODS, CLAS) Values ('01', '类', '0', 1), ('01-2', '螺钉', '1', 2), "
                        "('02', '别类', '0', 1), ('03-1', '孤项', '1', 2)"));
    Exec(QStringLiteral("Insert Into GDNUM (KNO, T, NU0, NU1, BISUSING) Values ('01-2', '20260101', 1, 9, '1')"));
    // The party catalogue of the other module, as far as the query reads it.
    Exec(QStringLiteral("Create Table Frd (YW Char(1), KNO Char(14), NA Char(50))"));
    Exec(QStringLiteral("Insert Into Frd (YW, KNO, NA) Values ('1', '01', '客户组'), ('1', '01-1', '甲客户'), "
                        "('0', '05', '供方')"));

    const struct
    {
        int mode;
        const char* code;
        bool accepted;
    } cases[] = {
        // Items and classes: exactly one of their codes, or any for none.
        {-1, "01", true},  {-1, "01-2", true}, {-1, "", true},  {-1, "03", false}, {-1, "01-", false},
        {-1, "0'1", false}, {7, "02", true},
        // Stock limits: a code of an item with limits or a class above one.
        {-2, "01", true},  {-2, "01-2", true}, {-2, "", true},  {-2, "02", false}, {-2, "01-20", false},
        // Parties of one type.
        {1, "01", true},   {1, "01-1", true},  {1, "", true},   {1, "05", false},  {0, "05", true},
        {2, "", false},    {3, "01", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("mode %1 code %2").arg(c.mode).arg(QString::fromLatin1(c.code)).toStdString());
        EXPECT_EQ(CodeQuery::CodeExists(c.mode, QString::fromLatin1(c.code), db) > 0, c.accepted);
    }
    // Nothing of a kind: even the empty code is refused.
    Exec(QStringLiteral("Delete From GDNUM"));
    EXPECT_EQ(CodeQuery::CodeExists(CodeQuery::StockLimits, QString(), db), 0);

    const struct
    {
        int mode;
        const char* caption;
        const char* refusal;
    } texts[] = {
        {0, "供货客户查询", "该代码不是一个客户(或其类组)的代码！"},
        {1, "销货客户查询", "该代码不是一个客户(或其类组)的代码！"},
        {2, "零售点查询", "该代码不是一个客户(或其类组)的代码！"},
        {3, "存货领用单位查询", "该代码不是一个客户(或其类组)的代码！"},
        {-2, "存货储量状态查询", "该代码不是存货代码或尚未设置高低储量控制！"},
        {-1, "存货目录查询", "该代码不是存货类组代码或尚未设置存货目录！"},
        {9, "存货目录查询", "该代码不是存货类组代码或尚未设置存货目录！"},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(CodeQuery::Caption(t.mode), QString::fromUtf8(t.caption));
        EXPECT_EQ(CodeQuery::RefusalMessage(t.mode), QString::fromUtf8(t.refusal));
    }
}
