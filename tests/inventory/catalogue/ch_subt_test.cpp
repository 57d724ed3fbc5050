/*
 * Checks that changes to the coded tree in CH carry over to P3, GdPrice and GdNum, which refer to
 * a node by its code. Each test writes its rows with plain SQL, works on them through CChSubt and
 * reads the result back as short texts. In the case table the returned flag, the last message, the
 * nodes and the references are compared together, so a refused change must also leave the data as
 * it was.
 */
#include "core/coded/schema_info.h"
#include "inventory/catalogue/ch_subt.h"
#include "inventory_fixture.h"

#include <functional>

namespace {

class ChSubtTest : public InventoryYearTest
{
protected:
    // "01" a class, "01-1+" an item; names are "N" + code.
    void AddNodes(const QStringList& nodes)
    {
        // Taken by value because the loop strips the "+" from its copy; the mark has to be read
        // before that.
        for (QString code : nodes) {
            const bool goods = code.endsWith(u'+');
            code.remove(u'+');
            Exec(QStringLiteral("Insert Into CH (KNO, NA, ISGOODS, CLAS, TaxRate) Values (?, ?, ?, ?, 17)"),
                 {code, QStringLiteral("N") + code, goods ? QStringLiteral("1") : QStringLiteral("0"),
                  KvCodeDepth(code, QStringLiteral("-"))});
        }
    }
    // "P3:01-1" a bill line of 01-1; likewise for GdPrice and GdNum.
    void AddRefs(const QStringList& refs)
    {
        for (const QString& ref : refs)
            Exec(QStringLiteral("Insert Into %1 (KNO) Values (?)").arg(ref.section(u':', 0, 0)),
                 {ref.section(u':', 1)});
    }
    // Stored nodes by code; "@level" when the level does not fit the code.
    QStringList Nodes()
    {
        QStringList out;
        for (const QString& row : Rows(QStringLiteral("Select KNO, ISGOODS, CLAS From CH Order By KNO"))) {
            const QStringList c = row.split(u'|');
            QString node = c[0] + (c[1] == QLatin1String("1") ? QStringLiteral("+") : QString());
            // Exposes a level left stale by a recode: an item "05-2" still stored with CLAS 3
            // would come out as "05-2+@3" and fail the comparison.
            if (c[2].toInt() != KvCodeDepth(c[0], QStringLiteral("-")))
                node += u'@' + c[2];
            out << node;
        }
        return out;
    }
    QStringList Refs()
    {
        QStringList out;
        // Expected lists must follow this table order, with the codes sorted within each table.
        for (const char* table : {"P3", "GdPrice", "GdNum"})
            for (const QString& code : Rows(QStringLiteral("Select KNO From %1 Order By KNO").arg(QString::fromLatin1(table))))
                out << QString::fromLatin1(table) + u':' + code;
        return out;
    }
};

CChSubt Stored(CDaoDatabase* db, const QString& code)
{
    CChSubt node(code);
    node.Select(db, kvWhereSelf, false);
    return node;
}

} // namespace

TEST_F(ChSubtTest, CatalogueChangesAndTheirReferences)
{
    using Action = std::function<bool(CDaoDatabase*)>;
    // The node is read when the action runs, not when the case table is built, because its row
    // exists only after AddNodes.
    auto remove = [](const char* code) {
        return Action([code](CDaoDatabase* db) { return Stored(db, QString::fromLatin1(code)).Delete(db, true); });
    };
    auto insert = [](const char* code, const char* name, bool goods) {
        return Action([=](CDaoDatabase* db) {
            CChSubt node(QString::fromUtf8(code));
            node.SetName(QString::fromUtf8(name));
            node.SetText(CChSubt::kIsGoods, goods ? QStringLiteral("1") : QStringLiteral("0"));
            return node.Insert(db, true);
        });
    };
    auto recode = [](const char* from, const char* to) {
        return Action([=](CDaoDatabase* db) {
            // Modify takes both states: old keeps the stored code, node is a copy with just the
            // code replaced.
            const CChSubt old = Stored(db, QString::fromLatin1(from));
            CChSubt node = old;
            node.SetCode(QString::fromLatin1(to));
            return node.Modify(db, old, true);
        });
    };
    // Two refusals rest on the 14 characters of KNO. Recoding "01" to "0123" would turn the child
    // "01-1234567890" (13 characters) into "0123-1234567890" (15), so the whole recode is refused
    // although "0123" itself fits. The node "011" appears in some cases because it starts with
    // "01" without lying below it; a match on the bare prefix would wrongly move it.
    const struct {
        const char* name;
        QStringList nodes, refs;
        Action action;
        bool ok;
        QString message;
        QStringList nodesAfter, refsAfter;
    } cases[] = {
        {"a referenced item with a sibling stays", {"01", "01-1+", "01-2+"}, {"P3:01-1"}, remove("01-1"), false,
         "“01-1”已被引用，不能删除！", {"01", "01-1+", "01-2+"}, {"P3:01-1"}},
        {"its unreferenced sibling goes", {"01", "01-1+", "01-2+"}, {"P3:01-1"}, remove("01-2"), true, "",
         {"01", "01-1+"}, {"P3:01-1"}},
        {"a class with a referenced item stays", {"01", "01-1+", "01-2+"}, {"P3:01-1"}, remove("01"), false,
         "“01”已被引用，不能删除！", {"01", "01-1+", "01-2+"}, {"P3:01-1"}},
        {"the only referenced item gives its references to its class", {"01", "01-1+", "02"},
         {"P3:01-1", "GdPrice:01-1", "GdNum:01-1", "P3:02"}, remove("01-1"), true, "", {"01", "02"},
         {"P3:01", "P3:02", "GdPrice:01", "GdNum:01"}},
        {"a referenced top-level node stays", {"02+"}, {"GdNum:02"}, remove("02"), false, "“02”已被引用，不能删除！",
         {"02+"}, {"GdNum:02"}},
        {"the first child takes its parent's references", {"01+", "011+"},
         {"P3:01", "GdPrice:01", "GdNum:01", "P3:011"}, insert("01-1", "甲", true), true, "", {"01+", "01-1+", "011+"},
         {"P3:01-1", "P3:011", "GdPrice:01-1", "GdNum:01-1"}},
        {"a second child takes nothing", {"01", "01-1+"}, {"P3:01-1"}, insert("01-2", "乙", true), true, "",
         {"01", "01-1+", "01-2+"}, {"P3:01-1"}},
        {"a recoded class takes its subtree and references along", {"01", "01-2", "01-2-3+", "011+"},
         {"P3:01-2-3", "GdPrice:01-2-3", "GdNum:01-2-3", "P3:011"}, recode("01", "05"), true, "",
         {"011+", "05", "05-2", "05-2-3+"}, {"P3:011", "P3:05-2-3", "GdPrice:05-2-3", "GdNum:05-2-3"}},
        {"a recode that makes a code too long", {"01", "01-1234567890+"}, {}, recode("01", "0123"), false,
         "源对象“01”修改成“0123”后代码超长，不能修改！", {"01", "01-1234567890+"}, {}},
        {"a code of 15 characters", {}, {}, insert("01-2-3-4-5-6-78", "甲", true), false,
         "代码 ：“01-2-3-4-5-6-78”不合适！", {}, {}},
        {"a code with a letter", {}, {}, insert("0A", "甲", true), false, "代码 ：“0A”不合适！", {}, {}},
        {"an empty code", {}, {}, insert("", "甲", true), false, "“代码”不能为空！", {}, {}},
        {"an empty name", {}, {}, insert("01", "", false), false, "“名称”不能为空！", {}, {}},
        {"a name with a bar", {}, {}, insert("01", "甲|乙", false), false, "名称 ：“甲|乙”不合适！", {}, {}},
        {"a duplicate code", {"01"}, {}, insert("01", "甲", false), false, "产生重码，不能插入！", {"01"}, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        for (const char* table : {"CH", "P3", "GdPrice", "GdNum"})
            Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
        AddNodes(k.nodes);
        AddRefs(k.refs);
        // Without this, the refusal of an earlier case would still be the last message in a case
        // that expects none.
        sink.Clear();
        EXPECT_EQ(k.action(db), k.ok);
        EXPECT_EQ(sink.Last(), k.message);
        EXPECT_EQ(Nodes(), k.nodesAfter);
        EXPECT_EQ(Refs(), k.refsAfter);
    }
}

TEST_F(ChSubtTest, ChildrenListClassesFirstInNumericOrder)
{
    AddNodes({"01", "01-10+", "01-2+", "01-3", "01-11", "01-3-1+", "02"});
    CKvDataArray children;
    CChSubt("01").SelectAll(db, &children, kvWhereChildren);
    QStringList codes;
    for (const CKvData& c : children)
        codes << c.Text(CChSubt::kCode);
    // Classes 3 and 11 come before items 2 and 10, each group by number; sorted as text, "01-11"
    // would precede "01-3". The grandchild "01-3-1" and the parent itself are not listed.
    EXPECT_EQ(codes, (QStringList{"01-3", "01-11", "01-2", "01-10"}));
}

TEST_F(ChSubtTest, AClassTaxRateReachesItsDescendantsOnly)
{
    AddNodes({"01", "01-1", "01-1-3+", "011+", "02+"});
    CChSubt node = Stored(db, QStringLiteral("01"));
    node.SetDouble(CChSubt::kTaxRate, 13);
    node.SetClassTaxRate(db);
    // SetClassTaxRate writes the rows below the node but not the node's own row, so "01" keeps 17
    // in the file although the object holds 13. "011" shares the prefix but is no descendant.
    EXPECT_EQ(Rows(QStringLiteral("Select KNO, TaxRate From CH Order By KNO")),
              (QStringList{"01|17", "01-1|13", "01-1-3|13", "011|17", "02|17"}));
    EXPECT_DOUBLE_EQ(Stored(db, QStringLiteral("01-1-3")).TaxRate(), 13);
}
