/*
 * Checks that CYearEndCarry finds the nearest earlier year file, lists the carry items of the
 * registered modules and runs them into the current year file. CarryModule plays such a module:
 * app takes it over, its items come back through ListItems, and Carry calls its CarryForward.
 * MakeYearFile has to run before OpenPreviousYear, and the test opens that file before it carries
 * anything. Results are read back from the Goods table and from the log lines kept by host.
 */
#include "admin_fixture.h"
#include "admin/year_end_carry.h"

namespace {

// A module offering items whose step copies the previous year's goods,
// or writes a row and then fails by status or by a database failure.
class CarryModule : public CKvDataType
{
public:
    // The three lists run in parallel: index i of each describes one item. The id becomes the
    // thousands of the listed code, so module 8 with code 105 is listed as 8105.
    CarryModule(int id, QList<int> codes, QStringList names, QStringList tables)
        : m_codes(std::move(codes)), m_names(std::move(names)), m_tables(std::move(tables))
    {
        m_nModuleId = id;
    }
    void GetCarryForwardItems(QList<int>& items, QStringList& names, QStringList& tableLists) override
    {
        items << m_codes;
        names << m_names;
        tableLists << m_tables;
    }
    int CarryForward(int kind, int item, CDaoDatabase* previous, CDaoDatabase* current,
                     const std::function<void(const QString&)>& progress) override
    {
        // Noted before either failure, so carried also holds items that failed. Kind 1 with item 5
        // is noted as 105.
        carried << kind * 100 + item;
        progress(QStringLiteral("项目%1").arg(item));
        // The row goes in before the failure checks, so a failing item has something that Carry
        // must take back.
        current->Execute(QStringLiteral("INSERT INTO Goods (Code, Name, Qty) VALUES (?, '结转', 1)"),
                         {QString::number(item)});
        if (item == failByStatus)
            return -1;
        if (item == failByException)
            throw CDaoException(QStringLiteral("磁盘已满"));
        return 0;
    }

    QList<int> m_codes;
    QStringList m_names, m_tables;
    QList<int> carried;
    // -1 matches none of the item numbers used here, so both failures are off until a test sets
    // them.
    int failByStatus = -1;
    int failByException = -1;
};

class YearEndCarryTest : public AdminTest
{
protected:
    void MakeYearFile(int year)
    {
        CDaoDatabase db;
        db.Create(dir.file(QStringLiteral("%1.chd").arg(year)));
        app.CreateYearFileTables(&db);
        app.InsertInitialRows(&db, year);
    }
    long Goods(const QString& code)
    {
        return DaoSelectLong(Db(), QStringLiteral("SELECT count(*) FROM Goods WHERE Code = ?"), {code});
    }
};

} // namespace

TEST_F(YearEndCarryTest, PreviousYearIsTheNearestYearFileWithinTenYears)
{
    struct Case
    {
        QList<int> years;
        int current;
        int found; // 0: none
    };
    // 2003 below is a file that is not a database.
    for (const Case& c : {Case{{2001}, 2004, 2001}, Case{{1993}, 2004, 0}, Case{{1994, 2001}, 2004, 2001},
                          Case{{1994}, 2004, 1994}}) {
        // A new folder per case keeps one case's year files out of the next search. 1994 is
        // exactly ten years before 2004 and still counts; 1993 is eleven and does not.
        TempDir folder;
        for (int y : c.years) {
            CDaoDatabase db;
            db.Create(folder.file(QStringLiteral("%1.chd").arg(y)));
            app.CreateYearFileTables(&db);
            app.InsertInitialRows(&db, y);
        }
        // 2003 is nearer to 2004 than the real files of the cases, so a search going by file name
        // alone would return it.
        QFile junk(folder.file(QStringLiteral("2003.chd")));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a year file");
        junk.close();
        const QString expected = c.found ? folder.file(QStringLiteral("%1.chd").arg(c.found)) : QString();
        EXPECT_EQ(CYearEndCarry::FindPreviousYearFile(folder.path(), c.current, QStringLiteral("chd")), expected)
            << c.current;
    }
}

TEST_F(YearEndCarryTest, ItemsOfAllModulesWithCodesAndIcons)
{
    app.AddDataType(std::make_unique<CarryModule>(8, QList<int>{0, 105}, QStringList{"甲", "乙"},
                                                  QStringList{"Goods", "OPR Missing"}));
    // 106 becomes 3106. Module 3 is listed after module 8 because the order is that of adding, not
    // of the numbers.
    app.AddDataType(std::make_unique<CarryModule>(3, QList<int>{205, 106}, QStringList{"丙", "丁"},
                                                  QStringList{"Missing", ""}));
    CYearEndCarry carry(app);
    QList<int> codes;
    QStringList names;
    for (const CYearEndItem& item : carry.ListItems()) {
        codes << item.code;
        names << item.name;
    }
    // 205 goes: an earlier module's item already has the number 5.
    EXPECT_EQ(codes, (QList<int>{8000, 8105, 3106}));
    EXPECT_EQ(names, (QStringList{"甲", "乙", "丁"}));

    // A missing table counts as empty and extra blanks are skipped; on the next line the OPR rows
    // are found although Missing comes first.
    EXPECT_TRUE(CYearEndCarry::TablesEmpty(Db(), QStringLiteral("  Goods   Missing ")));
    EXPECT_FALSE(CYearEndCarry::TablesEmpty(Db(), QStringLiteral("Missing OPR")));
    EXPECT_TRUE(CYearEndCarry::TablesEmpty(Db(), QString()));
    // A name that is not a plain table name counts nothing and changes nothing.
    EXPECT_TRUE(CYearEndCarry::TablesEmpty(Db(), QStringLiteral("OPR;DELETE")));
    EXPECT_EQ(DaoSelectLong(Db(), QStringLiteral("SELECT count(*) FROM OPR")), 2);
}

TEST_F(YearEndCarryTest, AFailedItemLeavesTheYearFileAsItWasAndIsNamed)
{
    MakeYearFile(2004);
    auto owned = std::make_unique<CarryModule>(8, QList<int>{1, 2, 3}, QStringList{"甲", "乙", "丙"},
                                               QStringList{"Goods", "Goods", "Goods"});
    // app takes over the module, so this plain pointer is kept to switch its failures later.
    CarryModule* module = owned.get();
    app.AddDataType(std::move(owned));
    module->failByStatus = 2;
    module->failByException = 3;
    CYearEndCarry carry(app);
    ASSERT_TRUE(carry.OpenPreviousYear());
    EXPECT_EQ(carry.PreviousYear(), 2004);
    EXPECT_TRUE(carry.PreviousDatabase()->IsReadOnly());

    QStringList progress;
    const QStringList failed = carry.Carry(carry.ListItems(), [&progress](const QString& t) { progress << t; });
    EXPECT_EQ(failed, (QStringList{"“乙”", "“丙”：磁盘已满"}));
    // Item 3 ran although item 2 had failed: one failure doesn't stop the rest.
    EXPECT_EQ(module->carried, (QList<int>{1, 2, 3}));
    EXPECT_EQ(progress, (QStringList{"项目1", "项目2", "项目3"}));
    EXPECT_EQ(Goods(QStringLiteral("1")), 1);
    EXPECT_EQ(Goods(QStringLiteral("2")) + Goods(QStringLiteral("3")), 0);
    EXPECT_EQ(host.logged, QList<int>{6});
    EXPECT_EQ(host.notes, QStringList{"转账：2004到2005 甲"});

    // Everything carried: the plain line.
    module->failByStatus = module->failByException = -1;
    // Items 2 and 3 now succeed. CarryForward calls progress unchecked, so Carry has to cope with
    // the empty callback given here.
    EXPECT_TRUE(carry.Carry(carry.ListItems().mid(1), {}).isEmpty());
    EXPECT_EQ(host.notes.last(), QStringLiteral("转账：2004到2005"));
    // Nothing carried: no line.
    module->failByStatus = 1;
    EXPECT_EQ(carry.Carry(carry.ListItems().mid(0, 1), {}).size(), 1);
    EXPECT_EQ(host.notes.size(), 2);
}
