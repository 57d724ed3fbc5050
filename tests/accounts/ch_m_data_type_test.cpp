/*
 * Checks what the data type CChMDataType tells the application and what it does to a database
 * file. The first test adds it to a bare application object and reads back its ids, commands,
 * rights, references and log names, with no file open. The others start from a database in m_db
 * whose tables are already there, so they remove one piece, run CreateTables again and look at
 * what comes back. One of them uses a second, nearly empty file to see a creation fail half way.
 */
#include "accounts/accounts_tables.h"
#include "accounts_fixture.h"
#include "core/db/dao_exception.h"
#include "core/pageset/page_set.h"
#include "core/session/command_ids.h"
#include "qstring_printer.h"

TEST(ChMDataType, RegisterRightsKeyReferencesAndLogOperations)
{
    ScopedUserSettings settings;
    CKvApp app;
    auto owned = std::make_unique<CChMDataType>();
    // The reference is taken before ownership moves to app. It stays valid because moving a
    // unique_ptr hands over the pointer and leaves the object where it is, as long as app keeps
    // it.
    CChMDataType& t = *owned;
    t.Initialize();
    app.AddDataType(std::move(owned));
    EXPECT_EQ(t.m_nModuleId, 8);
    EXPECT_EQ(t.m_nResourceId, 315u);
    EXPECT_EQ(t.m_sTabLabel, QStringLiteral("货款"));
    EXPECT_EQ(t.SettingsCommands(),
              (QList<int>{CommandId::CustomerCatalog, CommandId::MoneyAccounts, 0, CommandId::AccountOpening}));

    // The module's rights follow the framework's, with the module id in front.
    QStringList codes, names;
    app.GetRightsList(codes, names);
    const QStringList expected = {"0801", "0802", "0803", "0804", "0805", "0806", "0807",
                                  "0808", "0809", "0810", "0811", "0812", "0813"};
    // Comparing only the last 13 entries leaves the framework's own rights, which come first, out
    // of the test.
    EXPECT_EQ(codes.mid(codes.size() - 13), expected);
    EXPECT_EQ(names.mid(names.size() - 13),
              (QStringList{"往来客户设置", "货币资金账户设置", "往来账年初余额", "应付账款结算", "应收账款结算",
                           "往来账", "货币资金账", "应付账款余额及发生额表", "应收账款余额及发生额表",
                           "供货客户查询", "销货客户查询", "零售点查询", "存货领用单位查询"}));

    // Only the operators' table has referring columns here.
    for (const char* table : {"OPR", "FRD", "MONEYDIR", "opr"}) {
        // Fresh lists on each pass, so that what OPR returns cannot carry over into the passes
        // that expect nothing.
        QStringList tables, columns;
        t.GetKeyReferences(QString::fromLatin1(table), tables, columns);
        // The comparison is case-sensitive, so "opr" takes the other branch and must yield no
        // references.
        if (QLatin1String(table) == QLatin1String("OPR")) {
            // The two lists run in parallel: entry i of columns belongs to entry i of tables,
            // which is why each table appears twice.
            EXPECT_EQ(tables, (QStringList{"MoneySheetDir", "MoneySheetDir", "MoneySheet", "MoneySheet"}));
            EXPECT_EQ(columns, (QStringList{"op2", "op3", "op2", "op3"}));
        } else {
            EXPECT_TRUE(tables.isEmpty()) << table;
        }
    }

    // Log names as the program writes them, "帐" and "账" as they stand.
    QList<int> logCodes;
    QStringList logNames;
    t.GetLogOperations(logCodes, logNames);
    EXPECT_EQ(logCodes, (QList<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(logNames, (QStringList{"往来客户设置", "往来帐年初余额", "货币资金帐户设置", "货款结算方法",
                                     "应付帐款结算单", "应收帐款结算单"}));
}

class ChMDataTypeFile : public AccountsTest
{
};

TEST_F(ChMDataTypeFile, FreshFileHasFourEmptyTablesAndSixPageSettings)
{
    for (const DaoTableDef& def : AccountsTables::All()) {
        SCOPED_TRACE(def.name.toStdString());
        ASSERT_TRUE(m_db.TableExists(def.name));
        EXPECT_EQ(Count(def.name), 0);
        const QList<DaoFieldDef> stored = m_db.GetFields(def.name);
        // An ASSERT, because the loop below uses one index for both lists and would run past the
        // end of the shorter one.
        ASSERT_EQ(stored.size(), def.fields.size());
        for (int i = 0; i < stored.size(); ++i) {
            EXPECT_EQ(stored[i].name, def.fields[i].name);
            EXPECT_EQ(stored[i].size, def.fields[i].size);
        }
    }
    // The loop above compares the file with the definitions it was made from, so a field lost from
    // both would go unnoticed there. These fixed counts catch it.
    EXPECT_EQ(m_db.GetFields(QStringLiteral("FRD")).size(), 16);
    EXPECT_EQ(m_db.GetFields(QStringLiteral("MoneySheet")).size(), 16);

    // Kinds 162 and 163 are covered by this count alone; the loop below loads the other four.
    EXPECT_EQ(DaoSelectLong(&m_db, QStringLiteral("Select Count(*) From KVPAGESET Where nFlag Between 160 And 165")), 6);
    struct Page
    {
        int kind;
        int width;
        int length;
    };
    for (const Page p : {Page{160, 2600, 1250}, Page{161, 2600, 1650}, Page{164, 2600, 1650}, Page{165, 2100, 2970}}) {
        SCOPED_TRACE(p.kind);
        CPageSet ps;
        ps.Load(&m_db, p.kind, QStringLiteral("0"));
        EXPECT_EQ(ps.PageWidth, p.width);
        EXPECT_EQ(ps.PageLength, p.length);
        EXPECT_EQ(ps.PageBottom, 150);
        EXPECT_EQ(ps.PageRow, 22);
        EXPECT_EQ(ps.Fonts[CPageSet::FontText].lfHeight, -14);
    }
    // Other form kinds keep the general defaults.
    CPageSet other;
    other.SetDefaults();
    const CPageSet general = other;
    m_type->GetDefaultPageSet(150, QStringLiteral("0"), other);
    EXPECT_TRUE(other == general);
}

TEST_F(ChMDataTypeFile, NothingIsCreatedWhenFrdExists)
{
    // FRD is still there, so CreateTables takes the tables as made and does not bring MoneySheet
    // back.
    m_db.Execute(QStringLiteral("Drop Table MoneySheet"));
    m_type->CreateTables(&m_db);
    EXPECT_FALSE(m_db.TableExists(QStringLiteral("MoneySheet")));
    EXPECT_TRUE(m_db.TableExists(QStringLiteral("MoneySheetDir")));
}

TEST_F(ChMDataTypeFile, FailedCreationLeavesNoTable)
{
    // A file without FRD whose MoneySheet is in the way: the last steps fail
    // and the tables made before them go too.
    CDaoDatabase db;
    db.Create(m_dir.file(QStringLiteral("2006.chd")));
    db.CreateTable({QStringLiteral("MoneySheet"), {DaoLong(QStringLiteral("X"))}, {}});
    EXPECT_THROW(m_type->CreateTables(&db), CDaoException);
    // MoneySheet is not in this list because it was there before the call.
    for (const char* table : {"MONEYDIR", "FRD", "MoneySheetDir"})
        EXPECT_FALSE(db.TableExists(QString::fromLatin1(table))) << table;
    // A transaction left open after the exception would hold back later changes to this database.
    EXPECT_EQ(db.TransactionDepth(), 0);
}

TEST_F(ChMDataTypeFile, AnOlderFileGetsTheBalanceIndexAtLogin)
{
    const QString name = DaoIndexName(QStringLiteral("MoneySheet2"));
    const QString count = QStringLiteral("Select Count(*) From sqlite_master Where type = 'index' And name = ?");
    // Asserted before the drop: if the name did not match the stored index, the rest of the test
    // would prove nothing.
    ASSERT_EQ(DaoSelectLong(&m_db, count, {name}), 1);
    m_db.Execute(QStringLiteral("Drop Index ") + DaoQuoteName(name));
    // The row shows at the end that the index was added to the existing table, since a table made
    // anew would have lost it.
    m_db.Execute(QStringLiteral("Insert Into MoneySheet (Yw, FNo, JT, F, MY) Values ('0', '1', '20050101', -1, 10)"));
    m_type->CreateTables(&m_db);
    EXPECT_EQ(DaoSelectLong(&m_db, count, {name}), 1);
    // Run again: nothing more.
    m_type->CreateTables(&m_db);
    EXPECT_EQ(Count(QStringLiteral("MoneySheet")), 1);
}
