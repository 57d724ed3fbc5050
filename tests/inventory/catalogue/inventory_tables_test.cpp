/*
 * Checks the tables and default rows of a new year file and what happens when an existing file is
 * opened again or lacks newer parts. Schema and rows are turned into texts and compared with
 * written-out lists. The upgrade tests take parts away from a complete new file, call CreateTables
 * on the module and look at what came back. Calling it again must keep values the user has set,
 * because it runs on files already in use.
 */
#include "core/db/dao_exception.h"
#include "core/db/dao_schema.h"
#include "inventory/catalogue/inventory_tables.h"
#include "inventory_fixture.h"

#include <QFile>

namespace {

// A table's fields as "NAME:T<width>", "NAME:L" or "NAME:D", in stored order.
QString Fields(CDaoDatabase* db, const QString& table)
{
    // For example, a text field KNO of width 14 followed by a number BEN gives "KNO:T14 BEN:D".
    // Because the order is part of the text, a moved column fails the comparison just as a changed
    // width does.
    QStringList out;
    for (const DaoFieldDef& f : db->GetFields(table)) {
        switch (f.type) {
        case DaoFieldType::Text: out << QStringLiteral("%1:T%2").arg(f.name).arg(f.size); break;
        case DaoFieldType::Long: out << f.name + QStringLiteral(":L"); break;
        case DaoFieldType::Double: out << f.name + QStringLiteral(":D"); break;
        // An unexpected type shows as "?", so it fails the comparison instead of dropping out
        // unnoticed.
        default: out << f.name + QStringLiteral(":?"); break;
        }
    }
    return out.join(u' ');
}

// "NT0:<kind> ... NT9:<kind>"
QString Numbered(const char* prefix, const char* kind)
{
    // Joined without a blank at either end, so a caller puts its own blank before the numbered
    // fields.
    QStringList out;
    for (int i = 0; i < 10; ++i)
        out << QStringLiteral("%1%2:%3").arg(QString::fromLatin1(prefix)).arg(i).arg(QString::fromLatin1(kind));
    return out.join(u' ');
}

class InventoryTablesTest : public InventoryYearTest
{
protected:
    // Every row of every table with its schema text.
    QStringList Dump()
    {
        QStringList out;
        for (const QString& row : Rows(QStringLiteral("Select name, sql From sqlite_master Order By name"))) {
            out << row;
            // Each row reads "name|sql", so the table name is the part before the first bar.
            const QString name = row.section(u'|', 0, 0);
            // Only tables have rows to add; indexes are covered by their schema text. SQLite
            // stores the leading CREATE TABLE in capitals however the statement was written, so
            // this comparison finds each ordinary table.
            if (row.section(u'|', 1).startsWith(QLatin1String("CREATE TABLE")))
                out << Rows(QStringLiteral("Select * From %1 Order By rowid").arg(DaoQuoteName(name)));
        }
        return out;
    }
};

} // namespace

TEST_F(InventoryTablesTest, NewYearFileHoldsTheDefaults)
{
    const QStringList expected = {
        "0|0|对应会计账务文件|.\\*.CWD",
        "1|0|会计核算在仓库收发之后吗|0",
        "1|1|采用顺价销售吗|1",
        "1|2|存货成本含税吗|1",
        "1|3|存货售价含税吗|1",
        "1|4|逐单计算进项税吗|1",
        "1|5|逐单计算销项税吗|1",
        "1|6|应付账款含税吗|1",
        "1|7|应收账款含税吗|1",
        "1|8|开单时进行储量监控吗|0",
        "1|10|开单价种|-1",
        "5|10|存货仓库说明项数|3",
        "5|11|存货说明项数|3",
        "5|12|存货售价种类数|3",
        "5|20|应付货款客户说明项数|6",
        "5|21|应收货款客户说明项数|6",
        "5|22|零售点说明项数|0",
        "5|23|货物领用部门说明项数|0",
        "5|40|购货单说明项数|0",
        "5|41|销货单说明项数|0",
        "5|42|内部调拨单说明项数|0",
        "5|43|货物领用单说明项数|0",
        "5|44|移库单说明项数|0",
        "5|45|损溢单说明项数|0",
        "10|0|存货仓库说明项|地址",
        "10|1|存货仓库说明项|电话",
        "10|2|存货仓库说明项|仓管员",
        "11|0|存货说明项|规格",
        "11|1|存货说明项|产地",
        "11|2|存货说明项|计量单位",
        "12|0|存货售价|调拨价",
        "12|1|存货售价|批发价",
        "12|2|存货售价|零售价",
        "20|0|应付货款客户说明项数|地址",
        "20|1|应付货款客户说明项数|电话",
        "20|2|应付货款客户说明项数|税号",
        "20|3|应付货款客户说明项数|银行户名",
        "20|4|应付货款客户说明项数|开户行",
        "20|5|应付货款客户说明项数|银行账号",
        "21|0|应收货款客户说明项数|地址",
        "21|1|应收货款客户说明项数|电话",
        "21|2|应收货款客户说明项数|税号",
        "21|3|应收货款客户说明项数|银行户名",
        "21|4|应收货款客户说明项数|开户行",
        "21|5|应收货款客户说明项数|银行账号",
    };
    // The query also asks for groups 22, 23 and 40 to 45, which have no entry in the expected
    // list: their counts are 0, so a new file must hold no captions for them.
    EXPECT_EQ(Rows(QStringLiteral("Select CS, CSN, CSNA, CSVAL From SysCsTab Where CS In (0, 1, 5, 10, 11, 12, "
                                  "20, 21, 22, 23) Or CS Between 40 And 45 Order By CS, CSN")),
              expected);
    // One warehouse; the notes after the third stay Null.
    EXPECT_EQ(Rows(QStringLiteral("Select * From GDLIB")),
              QStringList{QStringLiteral("01|仓库(一)|本公司内||×××|~|~|~|~|~|~|~")});
    // The catalogue, prices, stock limits, bills and bill lines start empty; only the warehouse
    // table gets a row.
    for (const char* table : {"CH", "GDPRICE", "GDNUM", "GDDIR", "P3"})
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From ") + QString::fromLatin1(table)), 0) << table;
}

TEST_F(InventoryTablesTest, SchemaOfEveryTableWithItsWidthsAndIndexes)
{
    // The widths matter beyond the schema text: a node's code may have 14 characters, and the same
    // width is used for KNO in CH, GDPRICE, GDNUM and P3, so a code that fits the catalogue also
    // fits the tables that refer to it.
    const struct { const char* table; QString fields; } cases[] = {
        {"GDLIB", QStringLiteral("KNO:T2 NA:T50 ") + Numbered("NT", "T50")},
        {"CH", QStringLiteral("KNO:T14 NA:T50 ISGOODS:T1 CLAS:L BEN:D TaxRate:D ") + Numbered("NT", "T50")},
        {"GDPRICE", QStringLiteral("KNO:T14 T:T8 BISUSING:T1 ") + Numbered("NT", "D")},
        {"GDNUM", QStringLiteral("KNO:T14 T:T8 NU0:D NU1:D BISUSING:T1")},
        {"GDDIR", QStringLiteral("YW:T1 GNO:T6 PTT:T2 PT:T8 TT:T2 T:T8 CER:T4 STT:T2 ST:T8 SCER:T4 DPY:T4 DNO:T6 "
                                 "FNO:T14 OP0:T3 OP1:T3 OP2:T3 OP3:T3 ")
                      + Numbered("NT", "T50")},
        {"P3", QStringLiteral("YW:T1 GNO:T6 PTT:T2 PT:T8 TT:T2 T:T8 CER:T4 FNO:T14 OP0:T3 OP1:T3 OP2:T3 OP3:T3 "
                              "Rn:L CNO:T2 KNO:T14 MRY:T50 NU:D F:L MY:D MYM:D MYPERCENT:D MYS:D TAX:D")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.table);
        EXPECT_EQ(Fields(db, QString::fromLatin1(k.table)), k.fields);
    }
    // Index names never equal a table name.
    EXPECT_EQ(Rows(QStringLiteral("Select m.name, p.name From sqlite_master m, pragma_index_info(m.name) p "
                                  "Where m.type = 'index' And m.tbl_name In ('CH', 'GDPRICE', 'GDNUM', 'GDDIR', 'P3') "
                                  "Order By m.tbl_name, m.name, p.seqno")),
              (QStringList{"ix_Ch|CLAS", "ix_Ch1|KNO", "ix_GdDir|YW", "ix_GdDir|GNO", "ix_GdNum|KNO", "ix_GdNum|T",
                           "ix_GdPrice|KNO", "ix_GdPrice|T", "ix_P3|YW", "ix_P3|GNO", "ix_P3|Rn", "ix_P31|KNO",
                           "ix_P31|PT", "ix_P32|PT", "ix_P33|PTT", "ix_P33|KNO"}));
    // A value wider than its column is refused.
    EXPECT_THROW(Exec(QStringLiteral("Insert Into GDLIB (KNO, NA) Values ('012', 'x')")), CDaoException);
    // This code has 15 characters, one more than KNO holds. SQLite does not enforce a declared
    // text width by itself, so the refusal has to come from what the program adds.
    EXPECT_THROW(Exec(QStringLiteral("Insert Into CH (KNO) Values ('01-2-3-4-5-6-78')")), CDaoException);
}

TEST_F(InventoryTablesTest, ASecondLoginChangesNothing)
{
    const QStringList before = Dump();
    ASSERT_TRUE(Login());
    // The login opened the year file again, so the database is fetched anew before Dump reads
    // through it.
    db = app.GetEnv().GetDatabase();
    // Compares schema and rows together, so a default row inserted twice or a rebuilt table would
    // show up.
    EXPECT_EQ(Dump(), before);
}

TEST_F(InventoryTablesTest, OlderFilesAreUpgradedOnce)
{
    // An older file: CH without TaxRate, with two items, and no prices or
    // stock limits yet.
    Exec(QStringLiteral("Drop Table CH"));
    Exec(QStringLiteral("Drop Table GDNUM"));
    // P3 itself stays, which checks that a missing index is added to a table that already exists.
    Exec(QStringLiteral("Drop Index ix_P33"));
    DaoTableDef old = InventoryTables::Ch();
    // The old table is derived from the current definition, so it differs from it in this one
    // field only.
    old.fields.removeIf([](const DaoFieldDef& f) { return f.name == QLatin1String("TaxRate"); });
    db->CreateTable(old);
    Exec(QStringLiteral("Insert Into CH (KNO, NA, ISGOODS, CLAS) Values ('01', '甲', '1', 1), ('02', '乙', '1', 1)"));

    module->CreateTables(db);
    // Adding the column also fills it: items stored before there was a rate get 17.
    EXPECT_EQ(Rows(QStringLiteral("Select KNO, TaxRate From CH Order By KNO")),
              (QStringList{"01|17", "02|17"}));
    EXPECT_TRUE(db->TableExists(QStringLiteral("GDNUM")));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From sqlite_master Where name = 'ix_P33'")), 1);
    // Opened again, a rate the user set stays.
    Exec(QStringLiteral("Update CH Set TaxRate = 13 Where KNO = '02'"));
    // The column is there this time, so the fill must not run again; otherwise the 13 of "02"
    // would go back to 17.
    module->CreateTables(db);
    EXPECT_EQ(Rows(QStringLiteral("Select KNO, TaxRate From CH Order By KNO")),
              (QStringList{"01|17", "02|13"}));
}

TEST_F(InventoryTablesTest, MissingCaptionCountsAreAddedWithoutTouchingTheOthers)
{
    // These are the counts that CreateTables may have to add to an existing file.
    const QString select = QStringLiteral("Select CSN, CSVAL From SysCsTab Where CS = 5 And CSN In "
                                          "(22, 23, 40, 41, 42, 43, 44, 45) Order By CSN");
    // Counts is written to all the rows first and is never "0", so a "0" afterwards marks a row
    // that was added. In the second case 42 and 22 return as "0" while the others keep "4". In the
    // first case 22 stays away, because its absence alone does not start the repair.
    const struct { const char* name; const char* removed; const char* counts; QStringList after; } cases[] = {
        // Rows 23 and 40 ... 45 present: left alone, even without row 22.
        {"only 22 missing", "22", "5", {"23|5", "40|5", "41|5", "42|5", "43|5", "44|5", "45|5"}},
        // Any of 23, 42 ... 45 missing: only the missing rows come, with "0".
        {"42 and 22 missing", "42,22", "4", {"22|0", "23|4", "40|4", "41|4", "42|0", "43|4", "44|4", "45|4"}},
        {"23 missing", "23", "2", {"22|2", "23|0", "40|2", "41|2", "42|2", "43|2", "44|2", "45|2"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Exec(QStringLiteral("Update SysCsTab Set CSVAL = ? Where CS = 5 And CSN Between 22 And 45"),
             {QString::fromLatin1(k.counts)});
        for (const QString& item : QString::fromLatin1(k.removed).split(u','))
            Exec(QStringLiteral("Delete From SysCsTab Where CS = 5 And CSN = ?"), {item.toInt()});
        module->CreateTables(db);
        EXPECT_EQ(Rows(select), k.after);
        // Guards against a second row 42 beside one that was already there.
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From SysCsTab Where CS = 5 And CSN = 42")), 1);
        // Restore every row for the next case.
        for (const char* item : {"22", "23", "42"})
            if (Count(QStringLiteral("Select Count(*) From SysCsTab Where CS = 5 And CSN = ?"), {QString::fromLatin1(item).toInt()}) == 0)
                Exec(QStringLiteral("Insert Into SysCsTab (CS, CSN, CSNA, CSVAL) Values (5, ?, 'x', '0')"),
                     {QString::fromLatin1(item).toInt()});
    }
}
