/*
 * Checks the warehouse list in GDLIB: reading, adding, recoding, deleting and pasting, also from
 * another year's file. CWarehouse reads and stores the records; WarehouseEdit puts the checks, the
 * messages to the user and the log lines around it. P3 refers to a warehouse by its two-digit
 * code, so a recode must carry those rows along and a delete must refuse a warehouse that has
 * them. Most tests therefore compare the list, the movements, the messages in sink and the lines
 * in log.
 */
#include "core/db/dao_exception.h"
#include "inventory/catalogue/warehouse.h"
#include "inventory/catalogue/warehouse_edit.h"
#include "inventory_fixture.h"
#include "log_lines.h"

namespace {

class WarehouseTest : public InventoryYearTest
{
protected:
    void SetUp() override
    {
        InventoryYearTest::SetUp();
        // The new file's warehouse "01" holds an opening balance and a bill
        // line; "02" has none.
        Exec(QStringLiteral("Insert Into GDLIB (KNO, NA, NT0) Values ('02', '二库', '东门')"));
        InsertP3(db, {"", nullptr, "01", "01", "01-1", 1, 5, 50});
        InsertP3(db, {"0", "000001", "02", "01", "01-1", 1, 2, 20});
    }
    // The code is taken as typed, without padding, so tests can pass "7" and see "07" stored. The
    // default has three notes, the number in use in a new file.
    static CWarehouse Typed(const char* code, const QString& name, const QStringList& notes = {"", "", ""})
    {
        CWarehouse w;
        w.m_sCode = QString::fromLatin1(code);
        w.m_sName = name;
        w.m_aNotes = notes;
        return w;
    }
    static CWarehouse Read(const char* code, CDaoDatabase* from)
    {
        CWarehouse w;
        EXPECT_TRUE(CWarehouse::Read(QString::fromLatin1(code), w, from));
        return w;
    }
    // Without an argument the list comes from the fixture's own file; the paste test passes a
    // second database to look at its source.
    QStringList Warehouses(CDaoDatabase* from = nullptr)
    {
        QList<CWarehouse> all;
        CWarehouse::ReadAll(all, from ? from : db);
        QStringList out;
        for (const CWarehouse& w : all)
            out << (QStringList{w.m_sCode, w.m_sName} + w.m_aNotes).join(u'|');
        return out;
    }
    // Null is shown as '~', so the opening row reads "~|01" and can be told from the bill line.
    QStringList Lines() { return Rows(QStringLiteral("Select GNO, CNO From P3 Order By Rn, GNO")); }

    LogLines log;
};

} // namespace

TEST_F(WarehouseTest, ANewFileHoldsOneWarehouseAndItsNotesInUse)
{
    EXPECT_EQ(Warehouses(), (QStringList{"01|仓库(一)|本公司内||×××", "02|二库|东门||"}));
    EXPECT_EQ(CWarehouse::NoteCaptions(db), (QStringList{"地址", "电话", "仓管员"}));
    EXPECT_EQ(CWarehouse::NextCode(db), QStringLiteral("03"));
    // The index is zero-based and follows the order of the list; -1 means the code is not there.
    EXPECT_EQ(CWarehouse::GetListIndex(QStringLiteral("02"), db), 1);
    EXPECT_EQ(CWarehouse::GetListIndex(QStringLiteral("00"), db), -1);
    // Fewer notes in use: the rest is not read.
    Exec(QStringLiteral("Update SysCsTab Set CSVAL = '1' Where CS = 5 And CSN = 10"));
    EXPECT_EQ(Read("01", db).m_aNotes, QStringList{"本公司内"});
    // A negative count in the settings table is read as no notes at all.
    Exec(QStringLiteral("Update SysCsTab Set CSVAL = '-2' Where CS = 5 And CSN = 10"));
    EXPECT_EQ(CWarehouse::NoteCount(db), 0);
}

TEST_F(WarehouseTest, ANameIsReadAsTheWholeWarehouseReadsIt)
{
    // A name with trailing blanks, an empty name, a code stored twice, a
    // missing code.
    Exec(QStringLiteral("Insert Into GDLIB (KNO, NA) Values ('03', '三库 \t'), ('04', ''), ('05', '五甲'), "
                        "('05', '五乙')"));
    // Read and ReadName must agree for each code: on trimming trailing blanks and tabs, on finding
    // 04 although its name is empty, on which of the two rows of 05 wins, and on missing 06 and
    // the empty code.
    for (const char* code : {"01", "02", "03", "04", "05", "06", ""}) {
        CWarehouse whole;
        // Starts as "-" so that a ReadName which finds 04 but leaves the name untouched doesn't
        // pass for one that read an empty name.
        QString name = QStringLiteral("-");
        const bool found = CWarehouse::Read(QString::fromLatin1(code), whole, db);
        EXPECT_EQ(CWarehouse::ReadName(QString::fromLatin1(code), &name, db), found) << code;
        if (found) {
            EXPECT_EQ(name, whole.m_sName) << code;
        }
    }
}

TEST_F(WarehouseTest, TheDefaultWarehouseIsTheOnlyOneOrANewFirst)
{
    // With two warehouses there is no obvious default, so the result is empty.
    EXPECT_EQ(CWarehouse::GetDefaultCode(db), QString());
    Exec(QStringLiteral("Delete From GDLIB Where KNO = '01'"));
    EXPECT_EQ(CWarehouse::GetDefaultCode(db), QStringLiteral("02"));
    Exec(QStringLiteral("Delete From GDLIB"));
    // On an empty list this call also writes: it creates warehouse 01 and returns its code, as the
    // list below shows.
    EXPECT_EQ(CWarehouse::GetDefaultCode(db), QStringLiteral("01"));
    EXPECT_EQ(Warehouses(), QStringList{"01|仓库一|||"});
}

TEST_F(WarehouseTest, TheEditorChecksCodeAndNameBeforeItStores)
{
    const CWarehouse none;
    // Codes are judged as numbers from 1 to 99, so "0", "100", "-1" and an empty text fail alike.
    // "7" is free and fails for its blank name, and "2" clashes with the stored "02". focus names
    // the field to return to.
    const struct
    {
        const char* code;
        QString name;
        const char* message;
        WarehouseEdit::Field focus;
    } refused[] = {
        {"0", "三库", "代码的范围应在01至99之间，请重新给定代码！", WarehouseEdit::Field::Code},
        {"100", "三库", "代码的范围应在01至99之间，请重新给定代码！", WarehouseEdit::Field::Code},
        {"-1", "三库", "代码的范围应在01至99之间，请重新给定代码！", WarehouseEdit::Field::Code},
        {"", "三库", "代码的范围应在01至99之间，请重新给定代码！", WarehouseEdit::Field::Code},
        {"7", "  ", "名称不能为空，请重新录入名称！", WarehouseEdit::Field::Name},
        {"2", "三库", "该代码对应的仓库已存在，请重新给定代码！", WarehouseEdit::Field::Code},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.code);
        sink.Clear();
        // The first argument, true, asks for a new record, so the old one passed along is empty.
        const WarehouseEdit::Outcome out = WarehouseEdit::Save(true, none, Typed(c.code, c.name), db);
        EXPECT_FALSE(out.stored);
        EXPECT_EQ(out.focus, c.focus);
        EXPECT_EQ(sink.Texts(), QStringList{QString::fromUtf8(c.message)});
    }
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From GDLIB")), 2);
    EXPECT_TRUE(log.lines.isEmpty());

    sink.Clear();
    // The code is padded to "07" and the trailing blank of the name dropped before storing; the
    // outcome returns the code as stored.
    const WarehouseEdit::Outcome out = WarehouseEdit::Save(true, none, Typed("7", QStringLiteral("三库 "), {"北", "", ""}), db);
    EXPECT_TRUE(out.stored);
    EXPECT_EQ(out.code, QStringLiteral("07"));
    EXPECT_TRUE(sink.Texts().isEmpty());
    EXPECT_EQ(Warehouses().last(), QStringLiteral("07|三库|北||"));
    EXPECT_EQ(log.lines, QStringList{"700:增加：07"});
}

TEST_F(WarehouseTest, ARecodeMovesTheMovementsUnlessTheCodeIsTaken)
{
    // An older file's table of warehouse references follows the recode too.
    Exec(QStringLiteral("Create Table BenToZw (CNo Char(2), KNo Char(14))"));
    Exec(QStringLiteral("Insert Into BenToZw (CNo, KNo) Values ('01', '01-1')"));
    // Read before the change, since the save needs the old code to find the record and the rows
    // that refer to it.
    const CWarehouse old = Read("01", db);

    // "2" means the taken code 02. The refusal must come before anything moves, or the lines of 01
    // would end up mixed with those of another warehouse.
    EXPECT_FALSE(WarehouseEdit::Save(false, old, Typed("2", QStringLiteral("改名")), db).stored);
    EXPECT_EQ(sink.Last(), QStringLiteral("该代码对应的仓库已存在，请重新给定代码！"));
    EXPECT_EQ(Lines(), (QStringList{"~|01", "000001|01"}));
    EXPECT_EQ(Warehouses().first(), QStringLiteral("01|仓库(一)|本公司内||×××"));

    // The record, the P3 lines and the BenToZw row all go from 01 to 03 in this one save.
    EXPECT_TRUE(WarehouseEdit::Save(false, old, Typed("3", QStringLiteral("总库"), {"西门", "", "张"}), db).stored);
    EXPECT_EQ(Lines(), (QStringList{"~|03", "000001|03"}));
    EXPECT_EQ(Rows(QStringLiteral("Select CNo From BenToZw")), QStringList{"03"});
    EXPECT_EQ(Warehouses(), (QStringList{"02|二库|东门||", "03|总库|西门||张"}));
    EXPECT_EQ(log.lines, QStringList{"700:修改：01->03"});

    // Without that table a recode works as well; an unchanged record is no change.
    Exec(QStringLiteral("Drop Table BenToZw"));
    // Calls CWarehouse directly, without the editor's checks and log line, and moves everything
    // back to 01.
    EXPECT_TRUE(CWarehouse::Modify(Read("03", db), Typed("01", QStringLiteral("总库"), {"西门", "", "张"}), db));
    EXPECT_EQ(Lines(), (QStringList{"~|01", "000001|01"}));
    EXPECT_TRUE(CWarehouse::Modify(Read("01", db), Read("01", db), db));
}

TEST_F(WarehouseTest, AFailedRecodeChangesNothing)
{
    // The trigger refuses the update of the warehouse record itself. The P3 lines must then keep
    // 01 too, or they would refer to a code that has no record.
    Exec(QStringLiteral("Create Trigger fail Before Update On GDLIB Begin Select Raise(Abort, 'injected'); End"));
    EXPECT_THROW(CWarehouse::Modify(Read("01", db), Typed("03", QStringLiteral("总库")), db), CDaoException);
    EXPECT_EQ(Lines(), (QStringList{"~|01", "000001|01"}));
    EXPECT_EQ(Warehouses().first(), QStringLiteral("01|仓库(一)|本公司内||×××"));
}

TEST_F(WarehouseTest, OnlyWarehousesWithoutMovementsAreDeleted)
{
    Exec(QStringLiteral("Insert Into GDLIB (KNO, NA) Values ('03', '三库')"));
    // A refused warehouse doesn't stop the others: 01 has movements and gives a message, while 02
    // and 03 go and are returned.
    EXPECT_EQ(WarehouseEdit::Delete({"01", "02", "03"}, db), (QStringList{"02", "03"}));
    EXPECT_EQ(sink.Texts(), QStringList{"01：该代码对应的仓库本年度内已发生业务或有余额，不能删除！"});
    EXPECT_EQ(Warehouses(), QStringList{"01|仓库(一)|本公司内||×××"});
    EXPECT_EQ(log.lines, QStringList{"700:删除：02 03 "});
    EXPECT_TRUE(WarehouseEdit::Delete({"01"}, db).isEmpty());
    // Nothing was deleted by the second call, so it adds no log line.
    EXPECT_EQ(log.lines.size(), 1);
}

TEST_F(WarehouseTest, PastingWithinTheFileCopiesOrMovesUnderNewCodes)
{
    // Code 09 isn't stored and is passed over without a message; the copy of 02 gets the next
    // code, 03.
    EXPECT_EQ(WarehouseEdit::Paste({"02", "09"}, false, db->GetName(), db), QStringList{"03"});
    EXPECT_EQ(Warehouses().last(), QStringLiteral("03|二库|东门||"));
    // A cut moves what has no movements and keeps the rest where it was.
    EXPECT_EQ(WarehouseEdit::Paste({"01", "02"}, true, db->GetName(), db), (QStringList{"04", "05"}));
    EXPECT_EQ(sink.Texts(), QStringList{"01：该代码对应的仓库本年度内已发生业务或有余额，不能删除！"});
    // Both cut warehouses arrive under new codes, 01 as 04 and 02 as 05. Afterwards 02 is removed,
    // while 01 stays because of its movements and so exists twice. The log still calls the whole
    // paste a move.
    EXPECT_EQ(Warehouses(), (QStringList{"01|仓库(一)|本公司内||×××", "03|二库|东门||", "04|仓库(一)|本公司内||×××",
                                         "05|二库|东门||"}));
    EXPECT_EQ(log.lines, (QStringList{"700:复制：03 ", "700:移动：04 05 "}));
}

TEST_F(WarehouseTest, PastedCodesStopAt99)
{
    // Fills codes 03 to 97, 95 rows, which with 01 and 02 leaves just 98 and 99 free. One
    // transaction spares a commit for each insert.
    CDaoTransaction tr(db);
    for (int n = 3; n <= 97; ++n)
        Exec(QStringLiteral("Insert Into GDLIB (KNO, NA) Values (?, ?)"), {CWarehouse::CodeText(n), QStringLiteral("库")});
    tr.Commit();
    // Four are asked for and two fit. Those already pasted stay, and the message names the source
    // codes left over.
    EXPECT_EQ(WarehouseEdit::Paste({"01", "02", "01", "02"}, false, db->GetName(), db), (QStringList{"98", "99"}));
    EXPECT_EQ(sink.Texts(), QStringList{"仓库代码已到99，下列仓库未能粘贴：01 02！"});
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From GDLIB")), 99);
}

TEST_F(WarehouseTest, AnotherFileIsOnlyReadAndMustBeAYearFileWithWarehouses)
{
    // Another year file of the set, its warehouse "05" with movements.
    const QString otherPath = MakeYearFile(dir.file(QStringLiteral("乙")), 2025);
    {
        // The inner block ends this connection's life before Paste opens the same file.
        CDaoDatabase other;
        other.Open(otherPath);
        other.Execute(QStringLiteral("Insert Into GDLIB (KNO, NA, NT1) Values ('05', '外库', '电话')"));
    }
    // A cut from there is a copy: nothing there changes.
    EXPECT_EQ(WarehouseEdit::Paste({"05", "01"}, true, otherPath, db), (QStringList{"03", "04"}));
    // New codes follow the order of the request, so 05 becomes 03 and the other file's 01 becomes
    // 04. Its own code doesn't matter here, where 01 is already in use.
    EXPECT_EQ(Warehouses().mid(2), (QStringList{"03|外库||电话|", "04|仓库(一)|本公司内||×××"}));
    EXPECT_EQ(log.lines, QStringList{"700:复制：03 04 "});
    CDaoDatabase other;
    other.Open(otherPath, DaoOpenMode::ReadOnly);
    // Both records are still in the source although the paste was asked for as a cut.
    EXPECT_EQ(Warehouses(&other), (QStringList{"01|仓库(一)|本公司内||×××", "05|外库||电话|"}));
    other.Close();

    // A file that is no database, or a database without warehouses.
    const QString notes = dir.write(QStringLiteral("2024.chd"), "plain text");
    CDaoDatabase bare;
    bare.Create(dir.file(QStringLiteral("2023.chd")));
    bare.Close();
    // The third path was never created. A missing file, plain text and a database without the
    // warehouse table get the same message, made from the path.
    for (const QString& source : {notes, dir.file(QStringLiteral("2023.chd")), dir.file(QStringLiteral("2022.chd"))}) {
        SCOPED_TRACE(source.toStdString());
        sink.Clear();
        EXPECT_TRUE(WarehouseEdit::Paste({"01"}, false, source, db).isEmpty());
        EXPECT_EQ(sink.Texts(), QStringList{WarehouseEdit::SourceRefusedMessage(source)});
    }
    // The two warehouses of the start and the two pasted ones; the refused sources added nothing.
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From GDLIB")), 4);
}
