// The catalogue rules as one table: each case fills the catalogue and its
// referring table, runs one operation and compares the stored codes (with
// their levels), the references and the messages shown.

#include "coded_fixture.h"
#include "core/app/message_sink.h"
#include "qstring_printer.h"

#include <functional>

namespace {

// Joins a copy's new code to its name in the first paste case, so "4-复件：N1" reads as code 4 with
// the name 复件：N1.
const QString L = QStringLiteral("-");

// The entries are positional aggregates, so a field added or moved here shifts each of them. The
// result text comes last and has a default, so a case that produces none can leave it out.
struct Case
{
    const char* title;
    QStringList rows;
    // May repeat a code, and may name codes that are not in the rows: the merge case refers to
    // "02", which is never stored there, and expects it back untouched.
    QStringList refs;
    // Runs the operation; returns its result and may set out.
    std::function<bool(CDaoDatabase*, QString* out)> op;
    // Only tells something where the operation returns the record's own answer; the listing and
    // next-code cases return a constant true and are judged by their text.
    bool ok;
    // Listed in text order, not in seeding order: "10" and "10-1" stand before "2".
    QStringList rowsAfter;
    QStringList refsAfter;
    // Compared as a whole list, so an empty one asserts that the operation showed nothing,
    // although the operations that take the flag are asked to show messages.
    QStringList messages;
    QString out = {};
};

bool InsertCode(CDaoDatabase* db, const QString& code)
{
    return CTestItem(code).Insert(db, true);
}

// An unreferenced record goes with its whole subtree. A referenced only child is merged upwards
// instead: without 01-1, the row 01-1-5 becomes 01-5 and a reference to 01-1 becomes one to 01.
// With a sibling, or at the top level, there is no such way out and the delete is refused.
bool DeleteCode(CDaoDatabase* db, const QString& code)
{
    CTestItem item(code);
    return item.Delete(db, true);
}

// Modify gets both the old and the new record, because descendants and references are found by the
// old code: 01 to 02 turns 01-3-1 into 02-3-1, while 011 merely looks alike and stays.
bool Rename(CDaoDatabase* db, const QString& from, const QString& to)
{
    CTestItem old(from);
    // The row count is not looked at: for the missing "07" the case expects Modify to refuse, with
    // its message as the only one shown.
    old.Select(db, kvWhereSelf, true);
    // Copying the loaded record keeps its other fields, so that the code alone differs.
    CTestItem item(old);
    item.SetCode(to);
    return item.Modify(db, old, true);
}

// Keeps the order of the rows, so the listing cases check the sorting as well. Column 0 is the
// code and column 1 the name.
QString Joined(const CKvDataArray& rows, int column)
{
    QStringList t;
    for (const CKvData& r : rows)
        t << r.Text(column);
    return t.join(QLatin1Char('|'));
}

// Several references to one code, so that moving only the first of them would fail the case.
const QStringList kAll3 = {"01", "01", "01"};

// A leaf's references move to its first new child, step by step in a paste: 02 to 02-1, then to
// 02-1-2. A second child moves nothing, nor does a subtree renamed to below a leaf.
std::vector<Case> Cases()
{
    // The length rule of a rename is decided by the longest descendant, not by the new code
    // itself: 0123456 gives 0123456-3-12 with 12 characters and passes, 01234567 gives 13 and is
    // refused.
    return {
        {"first child takes the parent's references", {"01"}, kAll3,
         [](CDaoDatabase* db, QString*) { return InsertCode(db, "01-1"); }, true, {"01", "01-1"},
         {"01-1", "01-1", "01-1"}, {}},
        {"second child leaves the references alone", {"01", "01-1"}, {"01-1", "01-1", "01-1"},
         [](CDaoDatabase* db, QString*) { return InsertCode(db, "01-2"); }, true, {"01", "01-1", "01-2"},
         {"01-1", "01-1", "01-1"}, {}},
        {"duplicate insert", {"01"}, {},
         [](CDaoDatabase* db, QString*) { return InsertCode(db, "01"); }, false, {"01"}, {},
         {"产生重码，不能插入！"}},
        {"insert the table refuses", {"01"}, {},
         [](CDaoDatabase* db, QString*) { return CTestItem("02", "名称太长了超过十个字符").Insert(db, true); },
         false, {"01"}, {}, {"插入失败，可能是某些字段不合要求！"}},
        {"empty name", {}, {},
         [](CDaoDatabase* db, QString*) {
             CTestItem item("01");
             // The constructor alone leaves a usable name, as the plain inserts show, so it has to
             // be cleared here.
             item.SetName(QString());
             return item.Insert(db, true);
         },
         false, {}, {}, {"“名称”不能为空！"}},
        {"code against its mask", {}, {},
         [](CDaoDatabase* db, QString*) { return InsertCode(db, "01-03"); }, false, {}, {},
         {"代码 ：“01-03”不合适！"}},

        {"delete an unreferenced subtree", {"01", "01-1", "01-1-5", "011", "02"}, {"02", "011"},
         [](CDaoDatabase* db, QString*) { return DeleteCode(db, "01"); }, true, {"011", "02"}, {"011", "02"}, {}},
        {"delete a referenced only child: merged into its parent", {"01", "01-1", "01-1-5"},
         {"01-1", "01-1-5", "02"}, [](CDaoDatabase* db, QString*) { return DeleteCode(db, "01-1"); }, true,
         {"01", "01-5"}, {"01", "01-5", "02"}, {}},
        {"delete a referenced child with a sibling", {"01", "01-1", "01-2"}, {"01-1"},
         [](CDaoDatabase* db, QString*) { return DeleteCode(db, "01-1"); }, false, {"01", "01-1", "01-2"},
         {"01-1"}, {"“01-1”已被引用，不能删除！"}},
        {"delete the referenced only top-level record with descendants", {"01", "01-1"}, {"01-1"},
         [](CDaoDatabase* db, QString*) { return DeleteCode(db, "01"); }, false, {"01", "01-1"}, {"01-1"},
         {"“01”已被引用，不能删除！"}},
        {"delete a referenced code that is not stored", {"01", "01-2"}, {"01-1"},
         [](CDaoDatabase* db, QString*) { return DeleteCode(db, "01-1"); }, false, {"01", "01-2"}, {"01-1"},
         {"“01-1”已不存在！"}},

        {"rename carries descendants and references", {"01", "01-3", "01-3-1", "011"},
         {"01-3", "01-3-1", "011"}, [](CDaoDatabase* db, QString*) { return Rename(db, "01", "02"); }, true,
         {"011", "02", "02-3", "02-3-1"}, {"011", "02-3", "02-3-1"}, {}},
        {"rename that lifts a subtree one level", {"01", "01-3", "01-3-1", "01-3-1-2"}, {"01-3-1-2"},
         [](CDaoDatabase* db, QString*) { return Rename(db, "01-3", "05"); }, true,
         {"01", "05", "05-1", "05-1-2"}, {"05-1-2"}, {}},
        {"rename below a referenced leaf leaves the leaf's references", {"01", "02", "02-1"}, {"01", "02-1"},
         [](CDaoDatabase* db, QString*) { return Rename(db, "02", "01-5"); }, true, {"01", "01-5", "01-5-1"},
         {"01", "01-5-1"}, {}},
        {"rename that makes a code too long", {"01", "01-3", "01-3-12"}, {},
         [](CDaoDatabase* db, QString*) { return Rename(db, "01", "01234567"); }, false, {"01", "01-3", "01-3-12"},
         {}, {"源对象“01”修改成“01234567”后代码超长，不能修改！"}},
        {"rename that just fits", {"01", "01-3", "01-3-12"}, {},
         [](CDaoDatabase* db, QString*) { return Rename(db, "01", "0123456"); }, true,
         {"0123456", "0123456-3", "0123456-3-12"}, {}, {}},
        {"rename into its own subtree", {"01", "01-3"}, {"01-3"},
         [](CDaoDatabase* db, QString*) { return Rename(db, "01", "01-5"); }, false, {"01", "01-3"}, {"01-3"},
         {"源对象“01”不能修改成它的下级代码“01-5”！"}},
        {"rename onto a stored code", {"01", "02"}, {},
         [](CDaoDatabase* db, QString*) { return Rename(db, "01", "02"); }, false, {"01", "02"}, {},
         {"目标代码“02”产生重码，不能修改！"}},
        {"rename of a record that is gone", {"01"}, {},
         [](CDaoDatabase* db, QString*) { return Rename(db, "07", "08"); }, false, {"01"}, {},
         {"源对象“07”已不存在，不能修改！"}},
        {"modify the table refuses", {"01"}, {"01"},
         [](CDaoDatabase* db, QString*) {
             CTestItem old("01");
             // Code and name change together, and the eleven-character name is refused. Row and
             // reference must both still read 01, so no half of the change may remain.
             CTestItem item("02", "名称太长了超过十个字符");
             return item.Modify(db, old, true);
         },
         false, {"01"}, {"01"}, {"修改失败，可能是某些字段不合要求！"}},

        {"next child code", {"01", "01-1", "01-7", "02"}, {},
         [](CDaoDatabase* db, QString* out) {
             // One more than the highest child, 7, and not the first gap after 1.
             CTestItem("01").GetNextChildCode(out, db);
             return true;
         },
         true, {"01", "01-1", "01-7", "02"}, {}, {}, "01-8"},
        {"next top-level code", {"1", "2", "10", "10-1"}, {},
         [](CDaoDatabase* db, QString* out) {
             // The empty code stands for the root. The numbers are compared as numbers: 10 is the
             // highest and gives 11, where text order would pick 2.
             CTestItem("").GetNextChildCode(out, db);
             return true;
         },
         true, {"1", "10", "10-1", "2"}, {}, {}, "11"},
        {"children in numeric order", {"01", "01-10", "01-2", "01-2-1"}, {},
         [](CDaoDatabase* db, QString* out) {
             CKvDataArray rows;
             // Direct children only, so 01-2-1 is left out, and 2 comes before 10.
             CTestItem("01").SelectAll(db, &rows, kvWhereChildren);
             *out = Joined(rows, 0);
             return true;
         },
         true, {"01", "01-10", "01-2", "01-2-1"}, {}, {}, "01-2|01-10"},
        {"subtree listing, depth first and indented", {"01", "01-10", "01-2", "01-2-1", "02"}, {},
         [](CDaoDatabase* db, QString* out) {
             CKvDataArray rows;
             // From the root, each level below the first indents the name by two blanks, and
             // 01-2-1 follows its parent before 01-10 comes.
             CTestItem("").LoadSubtree(db, &rows);
             *out = Joined(rows, 1);
             return true;
         },
         true, {"01", "01-10", "01-2", "01-2-1", "02"}, {}, {}, "N01|  N01-2|    N01-2-1|  N01-10|N02"},
        {"subtree of one record, without its look-alikes", {"01", "01-10", "01-2", "01-2-1", "011", "011-1", "02"}, {},
         [](CDaoDatabase* db, QString* out) {
             CKvDataArray rows;
             // The record itself is not listed, yet the indent still counts from the top level, so
             // 01-2 keeps its two blanks.
             CTestItem("01").LoadSubtree(db, &rows);
             *out = Joined(rows, 1);
             return true;
         },
         true, {"01", "01-10", "01-2", "01-2-1", "011", "011-1", "02"}, {}, {}, "  N01-2|    N01-2-1|  N01-10"},

        {"paste onto itself makes a copy", {"1", "1-1", "3"}, {},
         [](CDaoDatabase* db, QString* out) {
             CTestItem source("1");
             CTestItem target("1");
             // Paste gives the target a free code, 4 after 1 and 3, and the child follows as 4-1.
             // The code is therefore read from the target afterwards.
             const bool ok = target.Paste(db, db, source, true);
             *out = target.Code() + L + NameOf(db, target.Code());
             return ok;
         },
         true, {"1", "1-1", "3", "4", "4-1"}, {}, {}, "4-复件：N1"},
        {"paste the copy onto itself keeps one prefix", {"1"}, {},
         [](CDaoDatabase* db, QString* out) {
             CTestItem target("1");
             target.Paste(db, db, CTestItem("1"), true);
             CTestItem again("2");
             // The source is already a copy, made as 2 by the first paste; its name must reach 3
             // without a second prefix.
             const bool ok = again.Paste(db, db, CTestItem("2"), true);
             *out = NameOf(db, "3");
             return ok;
         },
         true, {"1", "2", "3"}, {}, {}, "复件：N1"},
        {"paste a subtree below a referenced leaf: the references follow down to the new leaf", {"01", "01-1", "01-1-2", "02"}, {"02"},
         [](CDaoDatabase* db, QString*) { return CTestItem("02-1").Paste(db, db, CTestItem("01-1"), true); }, true,
         {"01", "01-1", "01-1-2", "02", "02-1", "02-1-2"}, {"02-1-2"}, {}},
        {"paste onto another stored record", {"01", "02"}, {},
         [](CDaoDatabase* db, QString*) { return CTestItem("02").Paste(db, db, CTestItem("01"), true); }, false,
         {"01", "02"}, {}, {"目标对象“02”已存在，不能覆盖！"}},
        {"paste a record that is gone", {"01"}, {},
         [](CDaoDatabase* db, QString*) { return CTestItem("02").Paste(db, db, CTestItem("09"), true); }, false,
         {"01"}, {}, {"源对象“09”已不存在，不能粘贴！"}},
    };
}

class CodedCases : public CodedTest
{
};

// All cases share one database, so each must clear what the one before left. The checks are
// non-fatal, and a failing case does not keep the later ones from running.
TEST_F(CodedCases, TableOfCases)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.title);
        {
            // The block ends the seeding transaction before the operation runs, so that the depth
            // checked at the end is the operation's own.
            CDaoTransaction seed(&db);
            db.Execute(QStringLiteral("Delete From CT"));
            db.Execute(QStringLiteral("Delete From REF"));
            AddRows(&db, c.rows);
            AddRefs(&db, c.refs);
            seed.Commit();
        }
        // Created after the seeding and anew for each case, so it holds this operation's messages
        // only.
        CRecordingSink sink;
        QString out;
        EXPECT_EQ(c.op(&db, &out), c.ok);
        EXPECT_EQ(Codes(&db), c.rowsAfter);
        EXPECT_EQ(Refs(&db), c.refsAfter);
        EXPECT_EQ(sink.Texts(), c.messages);
        EXPECT_EQ(out, c.out);
        // Holds for refused operations too; a transaction left open would reach into the seeding
        // of the next case.
        EXPECT_EQ(db.TransactionDepth(), 0);
    }
}

} // namespace
