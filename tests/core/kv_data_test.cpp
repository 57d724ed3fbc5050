#include "coded_fixture.h"
#include "core/app/message_sink.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "qstring_printer.h"

#include <sqlite3.h>

#include <functional>

namespace {

// Counts the statements the engine runs on a connection while it lives.
class StatementCounter
{
public:
    explicit StatementCounter(CDaoDatabase* db)
        : m_db(db)
    {
        sqlite3_trace_v2(db->Handle(), SQLITE_TRACE_STMT, &StatementCounter::OnStatement, this);
    }
    ~StatementCounter() { sqlite3_trace_v2(m_db->Handle(), 0, nullptr, nullptr); }
    int count = 0;

private:
    static int OnStatement(unsigned, void* self, void*, void*)
    {
        ++static_cast<StatementCounter*>(self)->count;
        return 0;
    }
    CDaoDatabase* m_db;
};

TEST(SchemaInfoTest, ReadsTheMarks)
{
    const QStringList names = {"|CLAS", "BEN", "TAXRATE", " #-#KNO", "?NA", "ISGOODS", "#YW", "?NT1"};
    const SchemaInfo info = SchemaInfo::Parse("CH", names, 1, 2, 5);
    EXPECT_EQ(info.names, QStringList({"CLAS", "BEN", "TAXRATE", "KNO", "NA", "ISGOODS", "YW", "NT1"}));
    EXPECT_EQ(info.keyFlags, QList<int>({0, 0, 0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(info.separator, "-");
    EXPECT_EQ(info.codeIndex, 0);
    EXPECT_EQ(info.nameIndex, 1);
    EXPECT_EQ(info.levelIndex, 0);
    EXPECT_THROW(SchemaInfo::Parse("CH", names, 1, 2, 4), CDaoException);

    EXPECT_EQ(KvCodeDepth("", "-"), 0);
    EXPECT_EQ(KvCodeDepth("01-3-12", "-"), 3);
    EXPECT_EQ(KvParentCode("01-3-12", "-"), "01-3");
    EXPECT_EQ(KvParentCode("01", "-"), "");
}

class CodedRecord : public CodedTest
{
};

// Codes as a forged clipboard or another file could bring them.
const QStringList kForged = {"01%", "0_1", "01-*", "01'", "01' Or 1=1 --", "01-1%"};

TEST_F(CodedRecord, ForgedCodesAreRefusedBeforeAnyStatement)
{
    AddRows(&db, {"01", "01-1", "011"});
    AddRefs(&db, {"01-1"});
    for (const QString& code : kForged) {
        SCOPED_TRACE(code.toStdString());
        const QString refused = QStringLiteral("代码“%1”不合适！").arg(code);
        CRecordingSink sink;
        StatementCounter counter(&db);
        CTestItem item(code, "X");
        item.codeMask = false; // the code check itself, not the column mask
        CTestItem good("01");
        CKvDataArray rows;

        EXPECT_EQ(item.Select(&db, kvWhereSubtree, true), 0);
        EXPECT_EQ(item.Count(&db, kvWhereSubtree), 0);
        EXPECT_EQ(item.SelectAll(&db, &rows, kvWhereSubtree), 0);
        EXPECT_FALSE(item.Insert(&db, true));
        EXPECT_FALSE(item.Modify(&db, good, true));
        CTestItem renamed(good);
        EXPECT_FALSE(renamed.Modify(&db, item, true));
        EXPECT_FALSE(item.Delete(&db, true));
        EXPECT_FALSE(item.Paste(&db, &db, good, true));
        EXPECT_FALSE(CTestItem("02").Paste(&db, &db, item, true));
        EXPECT_THROW(item.IsReferenced(&db), CDaoException);
        QString next;
        EXPECT_THROW(item.GetNextChildCode(&next, &db), CDaoException);

        EXPECT_EQ(counter.count, 0);
        EXPECT_TRUE(rows.isEmpty());
        EXPECT_EQ(sink.Texts(), QStringList(6, refused));
    }
    EXPECT_EQ(Codes(&db), QStringList({"01", "01-1", "011"}));
    EXPECT_EQ(Refs(&db), QStringList({"01-1"}));
}

TEST_F(CodedRecord, ConditionHelpersRefuseForgedCodes)
{
    QVariantList params;
    for (const QString& code : kForged) {
        EXPECT_THROW(KvSubtreeCondition("KNO", code, "-", &params), CDaoException) << code.toStdString();
        EXPECT_THROW(KvRenameCodeReferences(&db, "REF", "KNO", code, "01", "-"), CDaoException);
    }
}

// The ranged subtree condition (the catalogue's own selects, counts and
// renames of a subtree) selects, and updates, exactly the rows of the plain
// one, whatever the column holds: prefix look-alikes, other case, blanks
// before and after, children by another separator, codes sorting between a
// code and its children. On a case-blind and a plain column, with and
// without an index under it.
TEST_F(CodedRecord, RangedSubtreeConditionSelectsWhatThePlainOneSelects)
{
    const QStringList stored = {"",      "0",     "01",    "01 ",   " 01",   "01-",   "01-1",  "01-1-5", "01-12",
                                "01-1 ", "01--1", "01.",   "01.1",  "01.1.2", "01,5", "01+",   "01/",   "011",
                                "010",   "01-a",  "01-A",  "01A",   "01a",   "01 -1", "01-\x7f", "01-中", "02",
                                "02-1",  "1",     "1-1",   "1.1",   "10",    "A",     "a-1",   "01\t-1", "01-1-"};
    struct Table
    {
        const char* create;
        const char* index;
    };
    const Table tables[] = {
        {"Create Table T (YW Text, KNO Text Collate NoCase)", nullptr},
        {"Create Table T (YW Text, KNO Text Collate NoCase)", "Create Index ix_T On T (YW, KNO)"},
        {"Create Table T (YW Text, KNO Text)", nullptr},
        {"Create Table T (YW Text, KNO Text)", "Create Index ix_T On T (YW, KNO)"},
    };
    const auto rows = [&](const QString& where, const QVariantList& params) {
        KV_Dbset rs(1, 0, 0, &db);
        rs.SetNames({"Expr1000"}, {}, {});
        rs.Open("Select rowid From T Where YW = '0' And " + where + " Order By rowid", params);
        QList<int> out;
        for (; !rs.IsEOF(); rs.MoveNext())
            out << int(rs.m_lValues[0]);
        return out;
    };
    const auto contents = [&](const char* table) {
        KV_Dbset rs(0, 0, 1, &db);
        rs.SetNames({}, {}, {"KNO"});
        rs.Open(QStringLiteral("Select KNO From %1 Order By rowid").arg(QLatin1String(table)));
        QStringList out;
        for (; !rs.IsEOF(); rs.MoveNext())
            out << rs.m_sValues[0];
        return out;
    };
    const auto fill = [&] {
        CDaoTransaction writing(&db);
        for (const QString& yw : {QStringLiteral("0"), QStringLiteral("1")})
            for (const QString& code : stored)
                db.Execute("Insert Into T (YW, KNO) Values (?, ?)", {yw, code});
        writing.Commit();
    };
    for (const Table& table : tables) {
        SCOPED_TRACE(std::string(table.create) + (table.index ? " indexed" : ""));
        db.Execute("Pragma synchronous = Off");
        db.Execute("Drop Table If Exists T");
        db.Execute(table.create);
        if (table.index)
            db.Execute(table.index);
        fill();
        for (const QString& separator : {QStringLiteral("-"), QStringLiteral("."), QStringLiteral("")}) {
            for (const char* text : {"01", "01-1", "0", "1", "02", "011", "01.1", "", "9"}) {
                const QString code = QString::fromUtf8(text);
                if (!KvIsSafeCode(code, separator))
                    continue;
                SCOPED_TRACE(("code \"" + code + "\" separator \"" + separator + "\"").toStdString());
                QVariantList now, before;
                const QString condition = KvRangedSubtreeCondition("KNO", code, separator, &now);
                const QString plainCondition = KvSubtreeCondition("KNO", code, separator, &before);
                // The range comes first where there is one: two values more.
                EXPECT_EQ(now.size() - before.size(), !code.isEmpty() && !separator.isEmpty() ? 2 : 0);
                const QList<int> expected = rows(plainCondition, before);
                EXPECT_EQ(rows(condition, now), expected);
                if (code == "01" && separator == "-") {
                    EXPECT_EQ(expected.size(), 12); // "01" and the eleven that begin with "01-"
                }
                // A rename through each, on a copy of the rows.
                db.Execute("Drop Table If Exists U");
                db.Execute(QString::fromUtf8(table.create).replace(" T (", " U ("));
                db.Execute("Insert Into U Select * From T Order By rowid");
                const QString rename = "Update %1 Set KNO = ? || substr(KNO, ?) Where YW = '0' And ";
                const QVariantList renameParams{QStringLiteral("77"), int(code.size()) + 1};
                db.Execute(rename.arg("U") + plainCondition, renameParams + before);
                db.Execute(rename.arg("T") + condition, renameParams + now);
                EXPECT_EQ(contents("T"), contents("U"));
                // Back as it was for the next code.
                db.Execute("Delete From T");
                fill();
            }
        }
        if (table.index) {
            // The index serves the range: no scan of every row of the kind.
            QVariantList params;
            const QString where = KvRangedSubtreeCondition("KNO", "01", "-", &params);
            CDaoStatement plan(&db, "Explain Query Plan Select rowid From T Where YW = '0' And " + where);
            plan.Bind(params);
            ASSERT_TRUE(plan.Step());
            const QString detail = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(plan.Handle(), 3)));
            EXPECT_TRUE(detail.contains("KNO>? AND KNO<?")) << detail.toStdString();
        }
    }
}

// A failure in a cascade undoes the whole change, also inside a caller's
// transaction, and the exception reaches the caller.
TEST_F(CodedRecord, FailedCascadeRollsEverythingBack)
{
    db.Execute("Create Trigger no_ref_update Before Update On REF Begin Select RAISE(ABORT, 'locked'); End");
    const QStringList rows = {"01", "01-1", "01-1-5", "02"};
    const QStringList refs = {"01-1-5", "02"};
    AddRows(&db, rows);
    AddRefs(&db, refs);
    const std::vector<std::pair<const char*, std::function<void()>>> ops = {
        {"insert of a first child", [&] { CTestItem("02-1").Insert(&db, true); }},
        {"rename", [&] {
             CTestItem old("01");
             CTestItem item("03");
             item.Modify(&db, old, true);
         }},
        {"delete that merges into the parent", [&] {
             CTestItem item("01-1");
             item.Delete(&db, true);
         }},
    };
    for (const auto& [title, op] : ops) {
        SCOPED_TRACE(title);
        for (int outer = 0; outer < 2; ++outer) {
            if (outer)
                db.BeginTrans();
            EXPECT_THROW(op(), CDaoException);
            EXPECT_EQ(db.TransactionDepth(), outer);
            EXPECT_EQ(Codes(&db), rows);
            EXPECT_EQ(Refs(&db), refs);
            if (outer)
                db.Rollback();
        }
    }
}

TEST_F(CodedRecord, DeleteThatFailsIsNotReportedAsDone)
{
    AddRows(&db, {"01", "01-1"});
    db.Execute("Create Trigger no_delete Before Delete On CT Begin Select RAISE(ABORT, 'locked'); End");
    CTestItem item("01");
    EXPECT_THROW(item.Delete(&db, true), CDaoException);
    EXPECT_EQ(Codes(&db), QStringList({"01", "01-1"}));
    EXPECT_EQ(db.TransactionDepth(), 0);
}

// With a unique index the second row never arrives; the insert must still
// be reported as a duplicate and not as done.
TEST_F(CodedRecord, DuplicateRefusedByAUniqueIndex)
{
    db.Execute("Create Unique Index ix_ct_kno On CT(KNO)");
    AddRows(&db, {"01"});
    CRecordingSink sink;
    EXPECT_FALSE(CTestItem("01").Insert(&db, true));
    EXPECT_EQ(sink.Texts(), QStringList({"产生重码，不能插入！"}));
    EXPECT_EQ(Codes(&db), QStringList({"01"}));
}

TEST_F(CodedRecord, PasteFromAnotherFile)
{
    CDaoDatabase other;
    other.Create(dir.file("other.chd"));
    MakeTables(&other);
    AddRows(&other, {"01", "01-1", "01-1-3", "01-2", "01-%"});
    AddRows(&db, {"01", "05"});
    AddRefs(&db, {"05"});

    CRecordingSink sink;
    // The same code in another file is another record: no overwriting.
    EXPECT_FALSE(CTestItem("01").Paste(&db, &other, CTestItem("01"), true));
    EXPECT_EQ(sink.Texts(), QStringList({"目标对象“01”已存在，不能覆盖！"}));
    sink.Clear();

    CTestItem target("05-1");
    EXPECT_TRUE(target.Paste(&db, &other, CTestItem("01"), true));
    EXPECT_EQ(target.Code(), "05-1");
    // The row whose code is not a code is skipped with its message; the
    // others arrive with their names, below the new record.
    EXPECT_EQ(sink.Texts(), QStringList({"代码 ：“05-1-%”不合适！"}));
    EXPECT_EQ(Codes(&db), QStringList({"01", "05", "05-1", "05-1-1", "05-1-1-3", "05-1-2"}));
    EXPECT_EQ(NameOf(&db, "05-1-1-3"), "N01-1-3");
    // The references of the leaf 05 followed each first child down.
    EXPECT_EQ(Refs(&db), QStringList({"05-1-1-3"}));
    EXPECT_EQ(Codes(&other), QStringList({"01", "01-%", "01-1", "01-1-3", "01-2"}));
}

TEST_F(CodedRecord, SelectFailuresAreShownAsErrors)
{
    AddRows(&db, {"01", "01-1", "01-1-1"});
    CRecordingSink sink;
    CTestItem item("01");
    CKvDataArray rows;
    // A column the table lacks makes the statement fail when it is opened.
    EXPECT_EQ(item.SelectAll(&db, &rows, kvWhereSelf, "Where NOSUCH = 1"), 0);
    // The third row fails while it is read (Mid's start falls below 1).
    EXPECT_EQ(item.SelectAll(&db, &rows, kvWhereSelf, "Where Mid('x', 3 - CLAS) <> 'zz'", "Order By rowid"), 2);
    db.Execute("Drop Table CT");
    EXPECT_EQ(item.Select(&db, kvWhereSelf, true), 0);
    EXPECT_EQ(item.Count(&db, kvWhereSelf), 0);

    ASSERT_EQ(sink.Messages().size(), 4);
    // The failure in words, naming the table and column; never the statement.
    EXPECT_EQ(sink.Messages()[0].text, "错误2：\n数据表“CT”缺少字段“NOSUCH”！");
    EXPECT_EQ(sink.Messages()[1].text, "移动记录指针出错！");
    EXPECT_EQ(sink.Messages()[2].text, "错误1：\n数据表“CT”不存在！");
    EXPECT_EQ(sink.Messages()[3].text, sink.Messages()[2].text);
    for (const KvMessage& m : sink.Messages())
        EXPECT_EQ(m.icon, MsgIcon::Error);
    EXPECT_EQ(rows.size(), 2);
}

TEST_F(CodedRecord, MessagesOnlyWhenAsked)
{
    AddRows(&db, {"01", "01-1", "01-2"});
    AddRefs(&db, {"01-1"});
    CRecordingSink sink;
    EXPECT_FALSE(CTestItem("01").Insert(&db, false));
    CTestItem item("01-1");
    EXPECT_FALSE(item.Delete(&db, false));
    EXPECT_TRUE(sink.Texts().isEmpty());
}

} // namespace

namespace {

// The same table read without a level column: children are the codes with
// exactly one segment more.
class CNoLevelItem : public CTestItem
{
public:
    explicit CNoLevelItem(const QString& code)
        : CTestItem(code)
    {
    }
    std::unique_ptr<CKvData> Clone() const override { return std::make_unique<CNoLevelItem>(*this); }
    void GetSchema(QString* table, QStringList* names) const override
    {
        CTestItem::GetSchema(table, names);
        (*names)[0] = QStringLiteral("CLAS");
    }
};

TEST_F(CodedRecord, CodesReadTogetherAnswerAsEachCodesOwnSelect)
{
    // A repeated code, one stored with a trailing blank, codes asked twice,
    // missing, empty or forged.
    AddRows(&db, {"1", "1-1", "1-2", "2", "2", "3 ", "01", "10"});
    db.Execute("Update CT Set NA = NA || '-' || rowid");
    // A text stored with trailing blanks reads trimmed, as the record reads it.
    db.Execute("Update CT Set NA = NA || ' \t ' Where KNO = '10'");
    const QStringList asked = QStringList{"1-1", "1-2", "2", "3", "9", "", "1-1", "01", "1", "10", "1-10"} + kForged;
    StatementCounter statements(&db);
    const QHash<QString, QStringList> found = CTestItem().SelectTextsOfCodes(&db, asked, {1});
    EXPECT_EQ(statements.count, 1);
    QStringList codes = found.keys();
    codes.sort();
    EXPECT_EQ(codes, QStringList({"01", "1", "1-1", "1-2", "10"}));
    // Each answer is the one row the code's own select finds; a code left
    // out finds none or several.
    for (const QString& code : asked) {
        CTestItem one(code);
        const int rows = one.Select(&db, kvWhereSelf, false);
        if (found.contains(code)) {
            EXPECT_EQ(found[code], QStringList{one.Text(1)}) << code.toStdString();
        }
        EXPECT_EQ(rows == 1, found.contains(code)) << code.toStdString();
    }

    // A list longer than one select takes goes in parts.
    QStringList many, stored;
    for (int i = 1; i <= 450; ++i) {
        many << QStringLiteral("5-%1").arg(i);
        if (i % 3 != 0)
            stored << many.last();
    }
    AddRows(&db, stored);
    const QHash<QString, QStringList> all = CTestItem().SelectTextsOfCodes(&db, many, {1});
    EXPECT_EQ(all.size(), stored.size());
    for (const QString& code : stored)
        EXPECT_EQ(all.value(code), QStringList{"N" + code}) << code.toStdString();
    // The same count of codes asked for other columns answers with those.
    const QHash<QString, QStringList> both = CTestItem().SelectTextsOfCodes(&db, many.mid(0, 200), {1, 0});
    EXPECT_EQ(both.value(QStringLiteral("5-1")), (QStringList{QStringLiteral("N5-1"), QStringLiteral("5-1")}));
}

TEST_F(CodedRecord, CountsAsManyRowsAsTheSelectFindsAndLeavesTheRecord)
{
    AddRows(&db, {"01", "01-1", "01-1-1", "01-10", "011", "2", "2", "3 "});
    for (const char* code : {"", "01", "01-1", "01-1-1", "011", "2", "3", "9"}) {
        for (int mode : {kvWhereSelf, kvWhereSubtree, kvWhereChildren}) {
            for (bool level : {true, false}) {
                const QString c = QString::fromLatin1(code);
                std::unique_ptr<CTestItem> counted =
                    level ? std::make_unique<CTestItem>(c) : std::make_unique<CNoLevelItem>(c);
                std::unique_ptr<CTestItem> selected =
                    level ? std::make_unique<CTestItem>(c) : std::make_unique<CNoLevelItem>(c);
                counted->SetName("X");
                EXPECT_EQ(counted->Count(&db, mode), selected->Select(&db, mode, false))
                    << code << " mode " << mode << " level " << level;
                EXPECT_EQ(counted->Text(1), "X");
            }
        }
    }
}

TEST_F(CodedRecord, ChildrenWithoutALevelColumn)
{
    AddRows(&db, {"01", "01-10", "01-2", "01-2-1", "011", "2"});
    const std::vector<std::pair<QString, QString>> cases = {
        {"", "01|2|011"}, {"01", "01-2|01-10"}, {"01-2", "01-2-1"}, {"01-10", ""}};
    for (const auto& [code, children] : cases) {
        CKvDataArray rows;
        CNoLevelItem(code).SelectAll(&db, &rows, kvWhereChildren);
        QStringList codes;
        for (const CKvData& r : rows)
            codes << r.Text(0);
        EXPECT_EQ(codes.join('|'), children) << code.toStdString();
    }
    QString next;
    CNoLevelItem("").GetNextChildCode(&next, &db);
    EXPECT_EQ(next, "12");
}

} // namespace
