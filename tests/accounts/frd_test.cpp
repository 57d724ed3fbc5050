// The party catalogue node as one table of cases: each fills FRD and the
// four referring tables, runs one operation and compares the stored parties,
// the references and the messages shown.

#include "accounts/frd.h"
#include "accounts_fixture.h"
#include "core/app/message_sink.h"
#include "core/coded/schema_info.h"
#include "qstring_printer.h"

#include <functional>

namespace {

// The tables whose YW and FNO columns point to a party. Refs reads them and Clear empties them, so
// a table used in a case but not listed here would keep its rows for the next case.
const char* const kReferring[] = {"P3", "GdDir", "MoneySheetDir", "MoneySheet"};

// "type:code", or "type:code:g" for a group.
void AddParties(CDaoDatabase* db, const QStringList& parties)
{
    // Rows go in by plain SQL, so CFrd's own checks do not apply and a case can start from any
    // state. The name is "N" plus the code. A third part, whatever its text, makes the row a group
    // with ISGOODS '0'. CLAS takes the depth of the code, so "0:01-2-3" is stored with level 3.
    for (const QString& p : parties) {
        const QStringList parts = p.split(u':');
        db->Execute(QStringLiteral("Insert Into FRD (YW, KNO, NA, ISGOODS, CLAS) Values (?, ?, ?, ?, ?)"),
                    {parts[0], parts[1], QStringLiteral("N") + parts[1],
                     parts.size() > 2 ? QStringLiteral("0") : QStringLiteral("1"),
                     KvCodeDepth(parts[1], QStringLiteral("-"))});
    }
}

// "table:type:code".
void AddRefs(CDaoDatabase* db, const QStringList& refs)
{
    for (const QString& r : refs) {
        const QStringList parts = r.split(u':');
        // The table name is put into the text because an SQL placeholder can stand for a value but
        // not for a table.
        db->Execute(QStringLiteral("Insert Into %1 (YW, FNO) Values (?, ?)").arg(parts[0]), {parts[1], parts[2]});
    }
}

// Builds the record in memory only; the case itself inserts it. The default name follows the same
// pattern as in AddParties.
CFrd Party(int type, const QString& code, const QString& name = {})
{
    CFrd p(type, code);
    p.SetName(name.isEmpty() ? QStringLiteral("N") + code : name);
    p.SetParty(true);
    return p;
}

// Changes nothing but the code. The stored record must be selected before it is copied, so that
// the copy carries the stored name and flag, and Modify gets both the old and the new state.
bool Rename(CDaoDatabase* db, int type, const QString& from, const QString& to)
{
    CFrd old(type, from);
    old.Select(db, kvWhereSelf, true);
    CFrd changed(old);
    changed.SetCode(to);
    return changed.Modify(db, old, true);
}

// One row of the table. The result of op must equal ok, and messages must match in full, an empty
// list meaning that nothing was shown. The two After lists must be written in sorted order,
// because Parties and Refs return them sorted.
struct Case
{
    const char* title;
    QStringList parties;
    QStringList refs;
    std::function<bool(CDaoDatabase*)> op;
    bool ok;
    QStringList partiesAfter;
    QStringList refsAfter;
    QStringList messages;
};

std::vector<Case> Cases()
{
    // The limit counts characters, not bytes: this name takes 150 bytes in UTF-8 and still fits.
    // The lambdas capture it by value because they run after this function has returned.
    const QString fifty(50, QChar(u'名'));
    // In the recode case 01 becomes 05, so 01-2 becomes 05-2 and 01-2-3 becomes 05-2-3. Party 011
    // stays, since it shares the leading characters but is not below 01, and so does the
    // MoneySheet row of type 1 with the code 01-2-3. The code refused for its length,
    // 01-2-3-4-5-6-77, has 15 characters.
    return {
        {"a supplier and a customer of one code are two parties", {"0:01", "1:01"}, {"P3:1:01"},
         [](CDaoDatabase* db) { return CFrd(0, "01").Delete(db, true); }, true, {"1:01"}, {"P3:1:01"}, {}},
        {"the customer with bills is kept", {"0:01", "1:01"}, {"P3:1:01"},
         [](CDaoDatabase* db) { return CFrd(1, "01").Delete(db, true); }, false, {"0:01", "1:01"}, {"P3:1:01"},
         {"“01”已被引用，不能删除！"}},
        {"the first child takes the references of its type", {"0:01", "1:01"},
         {"P3:0:01", "GdDir:0:01", "MoneySheetDir:0:01", "MoneySheet:0:01", "P3:1:01"},
         [](CDaoDatabase* db) { return Party(0, "01-1").Insert(db, true); }, true, {"0:01", "0:01-1", "1:01"},
         {"GdDir:0:01-1", "MoneySheet:0:01-1", "MoneySheetDir:0:01-1", "P3:0:01-1", "P3:1:01"}, {}},
        {"a recode follows into the subtree and all four tables", {"0:01:g", "0:01-2:g", "0:01-2-3", "0:011"},
         {"P3:0:01-2-3", "GdDir:0:01-2-3", "MoneySheetDir:0:01-2-3", "MoneySheet:0:01-2-3", "P3:0:011",
          "MoneySheet:1:01-2-3"},
         [](CDaoDatabase* db) { return Rename(db, 0, "01", "05"); }, true, {"0:011", "0:05", "0:05-2", "0:05-2-3"},
         {"GdDir:0:05-2-3", "MoneySheet:0:05-2-3", "MoneySheet:1:01-2-3", "MoneySheetDir:0:05-2-3", "P3:0:011",
          "P3:0:05-2-3"},
         {}},
        {"a party that is gone", {"0:01"}, {"P3:0:07"}, [](CDaoDatabase* db) { return CFrd(0, "07").Delete(db, true); },
         false, {"0:01"}, {"P3:0:07"}, {"“07”已不存在！"}},
        {"a code taken within the type", {"0:01"}, {},
         [](CDaoDatabase* db) { return Party(0, "01").Insert(db, true); }, false, {"0:01"}, {},
         {"产生重码，不能插入！"}},
        {"an empty name", {}, {},
         [](CDaoDatabase* db) {
             // The name is cleared afterwards because Party would turn an empty name argument into
             // "N01".
             CFrd p = Party(0, "01");
             p.SetName(QString());
             return p.Insert(db, true);
         },
         false, {}, {}, {"“客户名称”不能为空！"}},
        {"a quote in the name", {}, {}, [](CDaoDatabase* db) { return Party(0, "01", "a'b").Insert(db, true); }, false,
         {}, {}, {"客户名称 ：“a'b”不合适！"}},
        {"fifty Chinese characters fit the name", {}, {},
         [fifty](CDaoDatabase* db) { return Party(0, "01", fifty).Insert(db, true); }, true, {"0:01"}, {}, {}},
        {"fifty-one characters do not", {}, {},
         [fifty](CDaoDatabase* db) { return Party(0, "01", fifty + QStringLiteral("x")).Insert(db, true); }, false,
         {}, {}, {"“客户名称”不能超过50个字符！"}},
        {"a code over fourteen characters", {}, {},
         [](CDaoDatabase* db) { return Party(0, "01-2-3-4-5-6-77").Insert(db, true); }, false, {}, {},
         {"客户代码 ：“01-2-3-4-5-6-77”不合适！"}},
    };
}

class FrdTest : public AccountsTest
{
protected:
    QStringList Parties()
    {
        return Column(QStringLiteral("Select YW || ':' || KNO From FRD Order By YW, KNO"));
    }
    QStringList Refs()
    {
        QStringList out;
        for (const char* table : kReferring)
            out << Column(QStringLiteral("Select '%1:' || YW || ':' || FNO From %1").arg(QLatin1String(table)));
        // Sorting the joined texts makes the result independent of the table order above.
        // MoneySheet comes before MoneySheetDir because ':' sorts before 'D'.
        out.sort();
        return out;
    }
    void Clear()
    {
        m_db.Execute(QStringLiteral("Delete From FRD"));
        for (const char* table : kReferring)
            m_db.Execute(QStringLiteral("Delete From ") + QLatin1String(table));
    }
};

} // namespace

TEST_F(FrdTest, Cases)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.title);
        // All cases share one database, so each must start from empty tables.
        Clear();
        AddParties(&m_db, c.parties);
        AddRefs(&m_db, c.refs);
        CRecordingSink sink;
        EXPECT_EQ(c.op(&m_db), c.ok);
        EXPECT_EQ(Parties(), c.partiesAfter);
        EXPECT_EQ(Refs(), c.refsAfter);
        EXPECT_EQ(sink.Texts(), c.messages);
        // Every stored level is the number of segments of its code.
        EXPECT_EQ(DaoSelectLong(&m_db, QStringLiteral("Select Count(*) From FRD Where CLAS <> length(KNO) - "
                                                      "length(replace(KNO, '-', '')) + 1")),
                  0);
    }
}

TEST_F(FrdTest, ChildrenListGroupsFirstInNumericOrder)
{
    AddParties(&m_db, {"0:01:g", "0:01-10", "0:01-2", "0:01-11:g", "0:01-3:g", "0:01-1", "1:01-4:g"});
    CFrd parent(0, "01");
    CKvDataArray children;
    parent.SelectAll(&m_db, &children, kvWhereChildren);
    QStringList codes;
    for (const CKvData& child : children)
        codes << child.Text(CFrd::kCode);
    // The last segment is compared as a number: groups 3 and 11, then parties 1, 2 and 10. Sorted
    // as text, 10 would come before 2. The child 01-4 has the other type and stays out.
    EXPECT_EQ(codes, (QStringList{"01-3", "01-11", "01-1", "01-2", "01-10"}));

    QString next;
    CFrd(0, "01").GetNextChildCode(&next, &m_db);
    // One more than the highest last segment, here the 11 of a group. The free numbers from 4 to 9
    // are not used.
    EXPECT_EQ(next, QStringLiteral("01-12"));
}

TEST_F(FrdTest, FactsAreReadAsTheWholeRecordReadsThem)
{
    // A party, a group, a name with trailing blanks, a code stored twice,
    // the same code under the other type, a missing code, a stored code the
    // catalogue refuses to read, another one and an empty one.
    AddParties(&m_db, {"0:01", "0:02:g", "1:01:g"});
    m_db.Execute(QStringLiteral("Insert Into FRD (YW, KNO, NA, ISGOODS, CLAS) Values ('0', '03', '三方 \t', '1', 1), "
                                "('0', '04', '甲', '1', 1), ('0', '04', '乙', '0', 1), ('0', '01-', '坏', '1', 2)"));
    for (const int type : {0, 1}) {
        for (const char* code : {"01", "02", "03", "04", "05", "01-", "0'1", ""}) {
            SCOPED_TRACE(QStringLiteral("%1:%2").arg(type).arg(QLatin1String(code)).toStdString());
            // The record read in full sets the expected result, so the test needs no table of
            // answers. For code 04, stored once as a party and once as a group, both ways must
            // settle on the same row.
            CFrd whole(type, QString::fromLatin1(code));
            const bool found = whole.Select(&m_db, kvWhereSelf, false) > 0;
            // No row stores a dash as flag or name, so one left over after a successful read would
            // show as a difference. For a party not found, the outputs are not checked.
            QString flag = QStringLiteral("-"), name = QStringLiteral("-");
            EXPECT_EQ(CFrd::ReadFacts(type, QString::fromLatin1(code), &flag, &name, &m_db), found);
            if (found) {
                EXPECT_EQ(flag, whole.Text(CFrd::kIsParty));
                EXPECT_EQ(name, whole.Name());
            }
        }
    }
}
