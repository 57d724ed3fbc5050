/*
 * Checks copying, moving and clipboard handling of business parties in the FRD table. Each test
 * calls the static PartyCatalogue functions; the first seeds parties from short texts and reads
 * the table back as sorted "type:code" texts. That test is one running story: the move works on
 * what the copy left, and the first leaf checks on what the move left, so its steps cannot be
 * reordered.
 */
#include "accounts/frd.h"
#include "accounts/party_catalogue.h"
#include "accounts_fixture.h"
#include "core/app/message_sink.h"
#include "core/coded/code_condition.h"
#include "qstring_printer.h"

namespace {

class PartyCatalogueTest : public AccountsTest
{
protected:
    // "type:code", or "type:code:g" for a group.
    void AddParties(const QStringList& parties)
    {
        // A third part, whatever its text, makes the row a group: "1:1:g" gives ISGOODS '0',
        // "1:1-1" gives '1'.
        for (const QString& p : parties) {
            const QStringList parts = p.split(u':');
            m_db.Execute(QStringLiteral("Insert Into FRD (YW, KNO, NA, ISGOODS, CLAS) Values (?, ?, ?, ?, ?)"),
                         {parts[0], parts[1], QStringLiteral("N") + parts[1],
                          parts.size() > 2 ? QStringLiteral("0") : QStringLiteral("1"),
                          KvCodeDepth(parts[1], QStringLiteral("-"))});
        }
    }
    QStringList Parties() { return Column(QStringLiteral("Select YW || ':' || KNO From FRD Order By YW, KNO")); }
};

} // namespace

TEST_F(PartyCatalogueTest, CopyAcrossTypesAndMoveWithinOne)
{
    AddParties({"1:1:g", "1:1-1", "1:1-2", "0:3"});
    for (const char* table : {"P3", "GdDir", "MoneySheetDir", "MoneySheet"})
        m_db.Execute(QStringLiteral("Insert Into %1 (YW, FNO) Values ('0', '3')").arg(QString::fromLatin1(table)));

    // Customers pasted among the suppliers become suppliers; they stay customers too.
    QString target = QStringLiteral("1");
    // Source type 1 and target type 0 differ, so this copies: group 1 brings 1-1 and 1-2 along and
    // the type 1 rows stay.
    ASSERT_TRUE(PartyCatalogue::Paste(&m_db, 1, QStringLiteral("1"), 0, &target, true, &m_db));
    EXPECT_EQ(Parties(), (QStringList{"0:1", "0:1-1", "0:1-2", "0:3", "1:1", "1:1-1", "1:1-2"}));

    // A move within the suppliers rewrites the four referring tables.
    target = QStringLiteral("1-3");
    // Both types are 0, so 3 is renamed to 1-3 and the rows that named 3 must follow, or they
    // would point at no party.
    ASSERT_TRUE(PartyCatalogue::Paste(&m_db, 0, QStringLiteral("3"), 0, &target, true, &m_db));
    for (const char* table : {"P3", "GdDir", "MoneySheetDir", "MoneySheet"})
        EXPECT_EQ(Column(QStringLiteral("Select FNO From %1").arg(QString::fromLatin1(table))), QStringList{"1-3"})
            << table;
    EXPECT_EQ(m_log.value(1), "800:移动：3->1-3");
    EXPECT_TRUE(m_log.value(0).startsWith(QStringLiteral("800:复制：")));
    EXPECT_TRUE(m_log.value(0).endsWith(QStringLiteral(" 1_1->") + m_db.GetName() + QStringLiteral(" 0_1")));

    EXPECT_TRUE(PartyCatalogue::IsLeaf(0, QStringLiteral("1-3"), &m_db));
    EXPECT_FALSE(PartyCatalogue::IsLeaf(0, QStringLiteral("1"), &m_db));
    // Leaf means having no children: 7 is a group without members and passes both checks.
    AddParties({"2:7:g"});
    EXPECT_TRUE(PartyCatalogue::IsLeaf(2, QStringLiteral("7"), &m_db));
    EXPECT_TRUE(PartyCatalogue::IsGroup(2, QStringLiteral("7"), &m_db));
}

TEST_F(PartyCatalogueTest, ClipboardItemsCarryTheType)
{
    QStringList items = PartyCatalogue::ClipItems({"1", "2"}, 3);
    EXPECT_EQ(items, (QStringList{"1", "2", "3"}));
    int type = -1;
    ASSERT_TRUE(PartyCatalogue::SplitClipItems(&items, &type));
    EXPECT_EQ(items, (QStringList{"1", "2"}));
    EXPECT_EQ(type, 3);

    QStringList one{"1"};
    EXPECT_FALSE(PartyCatalogue::SplitClipItems(&one, &type));
    // 7 is not a party type, so the split fails and also empties the list.
    QStringList badType{"1", "7"};
    EXPECT_FALSE(PartyCatalogue::SplitClipItems(&badType, &type));
    EXPECT_TRUE(badType.isEmpty());

    EXPECT_EQ(PartyCatalogue::TypeNames(true).size(), 3);
    EXPECT_EQ(PartyCatalogue::TypeNames(false).value(3), QStringLiteral("存货领用单位"));
}
