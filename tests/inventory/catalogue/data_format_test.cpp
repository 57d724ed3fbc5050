/*
 * Checks the settings kept in SysCsTab: how many captions each kind of record has, the captions
 * themselves, and the price kind chosen for bills. Group 5 holds the counts, and the CSN of a
 * count is the number of the group that holds its captions, so changing a count must add or remove
 * rows in that group. The tests compare the stored rows and also the log lines, which record
 * successful changes only.
 */
#include "core/db/dao_exception.h"
#include "inventory/catalogue/bill_price_kind.h"
#include "inventory/catalogue/data_format.h"
#include "inventory_fixture.h"
#include "log_lines.h"

namespace {

class DataFormatTest : public InventoryYearTest
{
protected:
    QStringList Group(long group)
    {
        return Rows(QStringLiteral("Select CSN, CSNA, CSVAL From SysCsTab Where CS = ? Order By CSN"), {qint64(group)});
    }
    // Reads the counts afresh on each call, so SetCount gets the currently stored number, which it
    // logs as the old value, as in "3->1".
    DataFormat::Count CountOf(long item)
    {
        for (const DataFormat::Count& c : DataFormat::Counts(db))
            if (c.item == item)
                return c;
        ADD_FAILURE() << "no count " << item;
        return {};
    }

    LogLines log;
};

} // namespace

TEST_F(DataFormatTest, ANewFileListsItsThirteenCounts)
{
    // Rows 30 ... 39 of the group are no counts.
    Exec(QStringLiteral("Insert Into SysCsTab (CS, CSN, CSNA, CSVAL) Values (5, 30, '其他', '1')"));
    QStringList shown;
    for (const DataFormat::Count& c : DataFormat::Counts(db))
        shown << QStringLiteral("%1 %2 %3").arg(c.item).arg(c.caption).arg(c.count);
    EXPECT_EQ(shown, (QStringList{"10 存货仓库说明项数 3", "11 存货说明项数 3", "12 存货售价种类数 3",
                                  "20 应付货款客户说明项数 6", "21 应收货款客户说明项数 6", "22 零售点说明项数 0",
                                  "23 货物领用部门说明项数 0", "40 购货单说明项数 0", "41 销货单说明项数 0",
                                  "42 内部调拨单说明项数 0", "43 货物领用单说明项数 0", "44 移库单说明项数 0",
                                  "45 损溢单说明项数 0"}));
}

TEST_F(DataFormatTest, ACountBringsItsCaptionsAlong)
{
    DataFormat::SetCount(CountOf(10), 1, db);
    EXPECT_EQ(Group(10), QStringList{"0|存货仓库说明项|地址"});
    EXPECT_EQ(CountOf(10).count, 1);
    DataFormat::SetCount(CountOf(10), 5, db);
    // Growing from 1 to 5 keeps caption 0 and adds captions 1 to 4 with numbered default texts;
    // their CSNA is Null, shown as "~".
    EXPECT_EQ(Group(10), (QStringList{"0|存货仓库说明项|地址", "1|~|参数 1", "2|~|参数 2", "3|~|参数 3", "4|~|参数 4"}));
    // An unchanged count is logged and changes nothing.
    DataFormat::SetCount(CountOf(10), 5, db);
    EXPECT_EQ(Group(10).size(), 5);
    // A gap among the captions is filled, never doubled.
    Exec(QStringLiteral("Delete From SysCsTab Where CS = 10 And CSN = 1"));
    DataFormat::SetCount(CountOf(10), 3, db);
    // Going from 5 to 3 drops captions 3 and 4, and the missing caption 1 comes back with its
    // default text.
    EXPECT_EQ(Group(10), (QStringList{"0|存货仓库说明项|地址", "1|~|参数 1", "2|~|参数 2"}));
    EXPECT_EQ(log.lines, (QStringList{"705:修改数据格式：存货仓库说明项数:3->1", "705:修改数据格式：存货仓库说明项数:1->5",
                                      "705:修改数据格式：存货仓库说明项数:5->5", "705:修改数据格式：存货仓库说明项数:5->3"}));
}

TEST_F(DataFormatTest, AFailedCountChangeKeepsCountAndCaptions)
{
    // Raising the count from 3 to 5 needs captions 3 and 4. The trigger stops only caption 4, so a
    // caption 3 already inserted has to be rolled back together with the count.
    Exec(QStringLiteral("Create Trigger fail Before Insert On SysCsTab When New.CS = 11 And New.CSN = 4 "
                        "Begin Select Raise(Abort, 'injected'); End"));
    const QStringList before = Group(11);
    EXPECT_THROW(DataFormat::SetCount(CountOf(11), 5, db), CDaoException);
    EXPECT_EQ(Group(11), before);
    EXPECT_EQ(CountOf(11).count, 3);
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(DataFormatTest, ACaptionTakesOneToFiftyCharacters)
{
    const struct { QString text; bool stored; } cases[] = {
        {QString(), false},
        {QString(51, QChar(u'名')), false},
        {QString(50, QChar(u'名')), true},
        {QStringLiteral("货号"), true},
    };
    // Follows the last accepted text, because a refused one must leave the stored caption
    // unchanged.
    QString current = QStringLiteral("规格");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(DataFormat::SetCaption(11, 0, current, c.text, db), c.stored);
        if (c.stored)
            current = c.text;
        EXPECT_EQ(DataFormat::Captions(11, db).first().text, current);
    }
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("705:修改数据格式参数值：规格->") + QString(50, QChar(u'名')),
                                      QStringLiteral("705:修改数据格式参数值：") + QString(50, QChar(u'名')) + QStringLiteral("->货号")}));
}

TEST_F(DataFormatTest, TheBillPriceKindIsOneOfTheFilesKindsOrNone)
{
    EXPECT_EQ(BillPriceKind::Names(db), (QStringList{"调拨价", "批发价", "零售价"}));
    EXPECT_EQ(BillPriceKind::Current(db), -1);
    BillPriceKind::Store(1, db);
    EXPECT_EQ(Rows(QStringLiteral("Select CSNA, CSVAL From SysCsTab Where CS = 1 And CSN = 10")),
              QStringList{"开单价种|1"});
    EXPECT_EQ(module->m_nBillPriceKind, 1);
    EXPECT_EQ(BillPriceKind::Current(db), 1);
    // Fewer kinds than the choice: none.
    DataFormat::SetCount(DataFormat::Counts(db)[2], 1, db);
    // Counts(db)[2] is item 12, the number of price kinds. With one kind left only index 0 is
    // valid, so the stored choice 1 no longer counts.
    EXPECT_EQ(BillPriceKind::Current(db), -1);
    BillPriceKind::Store(-1, db);
    EXPECT_EQ(BillPriceKind::Stored(db), -1);
    // The filter drops the 705 line that SetCount logged; choosing no kind is logged with an empty
    // name.
    EXPECT_EQ(log.lines.filter(QStringLiteral("706:")), (QStringList{"706:设置开单价种：批发价", "706:设置开单价种："}));
}
