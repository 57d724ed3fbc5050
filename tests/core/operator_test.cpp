/*
 * Checks how COperator loads operators and counts their rights from the database, and how it
 * makes, recognises, compares and stores passwords. The database tests write their rows through
 * TestYearFile or SQL and read them back through COperator. The password tests work on texts:
 * MakePasswordText makes a digest, the Is... methods tell the kinds of stored text apart, and
 * CheckPassword compares by kind. The digest cost is a setting shared by the whole program, so a
 * test that changes it puts the former value back.
 */
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/schema/framework_tables.h"
#include "core/session/operator.h"
#include "core/session/operator_array.h"
#include "db_test_fixture.h"
#include "test_year_file.h"

namespace {

class OperatorTest : public DbTest
{
protected:
    void SetUp() override
    {
        // The base part comes first, since the tables are created in the database it provides.
        DbTest::SetUp();
        db.CreateTable(FrameworkTables::Opr());
        db.CreateTable(FrameworkTables::Pwr());
    }
    // Taking the address here is valid because db belongs to the base class, which is constructed
    // before this member.
    TestYearFile file{&db};
};

// Reduces a list to its numbers in list order, so that one comparison checks content, order and
// count together.
QStringList Numbers(const COperatorArray& list)
{
    QStringList out;
    for (const COperator& op : list)
        out << op.m_sNumber;
    return out;
}

} // namespace

TEST_F(OperatorTest, LoadByNumber)
{
    file.Operator(QStringLiteral("101"), QStringLiteral("管理员"));
    file.Operator(QStringLiteral("2  "), QStringLiteral("张三  "), QStringLiteral("pw  "));

    COperator op;
    // A name is set beforehand to show what a miss touches: the number asked for is written, the
    // name stays. Callers must therefore go by the return value, not by the members.
    op.m_sName = QStringLiteral("旧名");
    EXPECT_FALSE(COperator::LoadByNumber(QStringLiteral("105"), &op, &db));
    EXPECT_EQ(op.m_sNumber, QStringLiteral("105"));
    EXPECT_EQ(op.m_sName, QStringLiteral("旧名"));

    // The stored number is right-trimmed before the comparison.
    EXPECT_TRUE(COperator::LoadByNumber(QStringLiteral("2"), &op, &db));
    EXPECT_EQ(op.m_sNumber, QStringLiteral("2"));
    EXPECT_EQ(op.m_sName, QStringLiteral("张三"));
    EXPECT_EQ(op.m_sPassword, QStringLiteral("pw"));

    // op still holds "pw" from the load before, so an empty password afterwards proves that NULL
    // overwrites the member.
    EXPECT_TRUE(COperator::LoadByNumber(QStringLiteral("101"), &op, &db));
    EXPECT_EQ(op.m_sName, QStringLiteral("管理员"));
    EXPECT_EQ(op.m_sPassword, QString()); // NULL reads as empty

    // A quote would end an SQL text literal if it were pasted into the statement; here it has to
    // be an ordinary number that is not found.
    EXPECT_FALSE(COperator::LoadByNumber(QStringLiteral("1'1"), &op, &db));
}

TEST_F(OperatorTest, LoadListOrdersAsTextAndSkipsTheAdministrator)
{
    // Inserted out of order, so the sorted result cannot come from the order of insertion. As text
    // "110" stands before "2".
    for (const char* n : {"20", "110", "101", "2", "102"})
        file.Operator(QString::fromLatin1(n), QStringLiteral("某"));

    COperatorArray all;
    EXPECT_EQ(COperator::LoadList(&all, &db, true), 5);
    EXPECT_EQ(Numbers(all), (QStringList{"101", "102", "110", "2", "20"}));

    // With false the administrator, number 101, is left out, and five rows become four.
    COperatorArray staff;
    EXPECT_EQ(COperator::LoadList(&staff, &db, false), 4);
    EXPECT_EQ(Numbers(staff), (QStringList{"102", "110", "2", "20"}));

    // The list is not emptied first: the result is the count afterwards.
    EXPECT_EQ(COperator::LoadList(&staff, &db, false), 8);

    // The list is 101, 102, 110, 2, 20, so "2" is at index 3. An unknown number gives 0, the same
    // as the first entry, so 0 does not prove a hit.
    EXPECT_EQ(all.IndexOfNumber(QStringLiteral("2")), 3);
    EXPECT_EQ(all.IndexOfNumber(QStringLiteral("999")), 0);
}

TEST_F(OperatorTest, LoadListWithOnlyAdministratorAndOne)
{
    file.Operator(QStringLiteral("102"), QStringLiteral("×××"));
    file.Operator(QStringLiteral("101"), QStringLiteral("管理员"));
    COperatorArray without;
    EXPECT_EQ(COperator::LoadList(&without, &db, false), 1);
    COperatorArray with;
    EXPECT_EQ(COperator::LoadList(&with, &db, true), 2);
    EXPECT_EQ(with.first().m_sNumber, QStringLiteral("101"));
}

TEST_F(OperatorTest, QueryRightCountsGrants)
{
    // The same right is granted twice and counts as 2. The result is a number of grants, so a
    // caller should compare it with 0, not with 1.
    file.Grant(QStringLiteral("102"), {QStringLiteral("0701"), QStringLiteral("0701")});
    file.Grant(QStringLiteral("103"), {QStringLiteral("0702")});
    EXPECT_EQ(COperator::QueryRight(QStringLiteral("102"), QStringLiteral("0701"), &db), 2);
    EXPECT_EQ(COperator::QueryRight(QStringLiteral("102"), QStringLiteral("0702"), &db), 0);
    EXPECT_EQ(COperator::QueryRight(QStringLiteral("10'"), QStringLiteral("0701"), &db), 0);
}

TEST_F(OperatorTest, ReadingAMissingTableThrows)
{
    // Without the table the load has to throw; a count of 0 would look like a file without
    // operators.
    db.Execute(QStringLiteral("DROP TABLE OPR"));
    COperatorArray list;
    EXPECT_THROW(COperator::LoadList(&list, &db, true), CDaoException);
}

TEST(OperatorPassword, CheckPasswordTable)
{
    const QString digest = COperator::MakePasswordText(QStringLiteral("abc123"));
    // The stored text decides the comparison. An empty one matches only empty input, a digest is
    // checked by hashing the typed text with the digest's own salt, and a plain one must be equal
    // in full, neither longer nor shorter.
    const struct
    {
        const char* label;
        QString typed;
        QString stored;
        bool match;
    } cases[] = {
        {"no password, empty typed", {}, {}, true},
        {"no password, text typed", QStringLiteral("a"), {}, false},
        {"digest, right", QStringLiteral("abc123"), digest, true},
        {"digest, wrong", QStringLiteral("abc124"), digest, false},
        {"digest, prefix of the right one", QStringLiteral("abc12"), digest, false},
        {"digest, empty typed", {}, digest, false},
        {"plain, equal", QStringLiteral("abc123"), QStringLiteral("abc123"), true},
        {"plain, longer", QStringLiteral("abc1234"), QStringLiteral("abc123"), false},
        {"plain, shorter", QStringLiteral("abc12"), QStringLiteral("abc123"), false},
        {"plain, empty typed", {}, QStringLiteral("abc123"), false},
        {"damaged digest", QStringLiteral("abc123"), QStringLiteral("$y$broken"), false},
        {"unknown scheme", QStringLiteral("abc123"), QStringLiteral("$zz$abc123"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(COperator::CheckPassword(c.typed, c.stored), c.match);
    }
}

TEST(OperatorPassword, DigestFormIsSaltedAndFitsTheColumn)
{
    // No password gives no digest, so an empty stored text keeps its meaning of "none".
    EXPECT_EQ(COperator::MakePasswordText(QString()), QString());
    const QString a = COperator::MakePasswordText(QStringLiteral("pass9"));
    // Each digest gets its own salt, so two digests of one password differ. Comparing digests with
    // each other proves nothing; CheckPassword has to be used.
    const QString b = COperator::MakePasswordText(QStringLiteral("pass9"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("$y$")));
    EXPECT_NE(a, b);
    EXPECT_GT(a.size(), 10);
    EXPECT_LE(a.size(), COperator::PasswordWidth);
    EXPECT_FALSE(a.contains(QStringLiteral("pass9")));
    EXPECT_FALSE(COperator::IsPlainPassword(a));
    EXPECT_TRUE(COperator::IsPlainPassword(QStringLiteral("pass9")));
    // Empty text is not plain either, so code that converts plain passwords leaves it alone.
    EXPECT_FALSE(COperator::IsPlainPassword(QString()));
}

TEST(OperatorPassword, APlainPasswordThatLooksLikeADigestStillLogsIn)
{
    // Without its last character this digest no longer parses and counts as a plain password in
    // the loop below.
    const QString digest = COperator::MakePasswordText(QStringLiteral("pass9"));
    // Texts a user may have typed as a password that is kept as typed; only
    // the real digest parses as one.
    for (const QString& plain : {QStringLiteral("$"), QStringLiteral("$abc"), QStringLiteral("$1$"),
                                 QStringLiteral("$y$x$"), QStringLiteral("$6$salt"), QStringLiteral("$价格$"),
                                 digest.left(digest.size() - 1)}) {
        SCOPED_TRACE(plain.toStdString());
        EXPECT_TRUE(COperator::IsPlainPassword(plain));
        EXPECT_TRUE(COperator::CheckPassword(plain, plain));
        EXPECT_FALSE(COperator::CheckPassword(QStringLiteral("x"), plain));
    }
    EXPECT_FALSE(COperator::IsPlainPassword(digest));
    EXPECT_TRUE(COperator::CheckPassword(QStringLiteral("pass9"), digest));
    // Typing the stored digest itself does not log in, because the typed text is hashed before it
    // is compared.
    EXPECT_FALSE(COperator::CheckPassword(digest, digest));
}

// A password kept as typed that the digest cannot take whole is damaged:
// it matches nothing, not even itself, and is written back as it stands.
TEST(OperatorPassword, APasswordTheDigestCannotTakeIsDamaged)
{
    const QString digest = COperator::MakePasswordText(QStringLiteral("pass9"));
    // The limit counts UTF-8 bytes, not characters: 171 characters of 3 bytes make 513, too many,
    // while 170 make 510 and pass. A NUL would end the text early for a C library, so only "ab"
    // would be hashed.
    const struct
    {
        const char* label;
        QString stored;
        bool damaged;
    } cases[] = {
        {"511 bytes", QString(511, u'a'), false},
        {"512 bytes", QString(512, u'a'), true},
        {"510 bytes as UTF-8", QString(170, u'字'), false},
        {"513 bytes as UTF-8", QString(171, u'字'), true},
        {"a NUL inside", QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), true},
        {"a digest", digest, false},
        {"none", QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(COperator::IsDamagedPassword(c.stored), c.damaged);
        // StoredForm gives the text to write to the column: a sound plain password becomes a
        // digest, while digests, damaged texts and empty ones come back unchanged.
        const QString form = COperator::StoredForm(c.stored);
        if (c.damaged || !COperator::IsPlainPassword(c.stored)) {
            EXPECT_EQ(form, c.stored);
        } else {
            EXPECT_TRUE(COperator::IsPasswordDigest(form));
            // The digest must accept the password it was made from, or the conversion would lock
            // the operator out.
            EXPECT_TRUE(COperator::CheckPassword(c.stored, form));
        }
        if (c.damaged) {
            EXPECT_FALSE(COperator::CheckPassword(c.stored, c.stored));
            EXPECT_FALSE(COperator::CheckPassword(QStringLiteral("ab"), c.stored));
        }
    }
}

// The cost field of a digest ("j9T" of "$y$j9T$salt$hash").
QString CostOf(const QString& digest)
{
    // The text starts with "$", so section 0 is empty, section 1 is "y" and section 2 is the cost.
    return digest.section(QLatin1Char('$'), 2, 2);
}

TEST(OperatorPassword, DigestsAreMadeAtTheSetCostAndCheckedAtTheirOwn)
{
    const QString usual = COperator::MakePasswordText(QStringLiteral("pass9"));
    QStringList costs;
    for (unsigned long cost = 1; cost <= COperator::kMostDigestCost; ++cost) {
        SCOPED_TRACE(cost);
        // SetDigestCost returns the former cost. It is put back before the checks below, so these
        // show that a digest is verified at the cost written in it, not at the current setting.
        const unsigned long before = COperator::SetDigestCost(cost);
        const QString digest = COperator::MakePasswordText(QStringLiteral("pass9"));
        COperator::SetDigestCost(before);
        costs << CostOf(digest);
        EXPECT_TRUE(COperator::IsPasswordDigest(digest));
        EXPECT_TRUE(COperator::CheckPassword(QStringLiteral("pass9"), digest));
        EXPECT_FALSE(COperator::CheckPassword(QStringLiteral("pass8"), digest));
    }
    // removeDuplicates returns how many entries it removed; 0 means that each cost produced a
    // different field.
    EXPECT_EQ(costs.removeDuplicates(), 0);
    // Setting a cost and back leaves the program's own as it was.
    EXPECT_EQ(COperator::SetDigestCost(0), 0u);
    // The cost used by default lies within the permitted range, so the program's own digests are
    // recognised as such.
    EXPECT_TRUE(costs.contains(CostOf(usual)));
    EXPECT_EQ(CostOf(COperator::MakePasswordText(QStringLiteral("x"))), CostOf(usual));
}

TEST(OperatorPassword, ADigestAskingForMoreThanTheHighestCostIsNoDigest)
{
    // The lowest cost keeps this quick; only the cost field is exchanged below.
    const unsigned long before = COperator::SetDigestCost(1);
    const QString cheap = COperator::MakePasswordText(QStringLiteral("pass9"));
    COperator::SetDigestCost(before);
    // Each would take the library from a second (jBT) to minutes and
    // gigabytes (jGT upwards) for one check; as texts they are only compared.
    for (const char* cost : {"jBT", "jFT", "jGT", "jzT", "jGz"}) {
        SCOPED_TRACE(cost);
        QString text = cheap;
        text.replace(CostOf(cheap), QLatin1String(cost));
        EXPECT_FALSE(COperator::IsPasswordDigest(text));
        EXPECT_TRUE(COperator::IsPlainPassword(text));
        EXPECT_TRUE(COperator::CheckPassword(text, text));
        EXPECT_FALSE(COperator::CheckPassword(QStringLiteral("pass9"), text));
        // A prefix with neither salt nor hash is not empty, so an empty typed password must not
        // match it.
        const QString bare = QStringLiteral("$y$%1$").arg(QLatin1String(cost));
        EXPECT_FALSE(COperator::IsPasswordDigest(bare));
        EXPECT_FALSE(COperator::CheckPassword(QString(), bare));
    }
}

// Uses DbTest directly, because the OperatorTest fixture would already have created OPR in its
// usual form.
TEST_F(DbTest, NarrowPasswordColumnIsWidenedBeforeADigestIsStored)
{
    db.CreateTable({QStringLiteral("OPR"),
                    {DaoText(QStringLiteral("OPNO"), 3), DaoText(QStringLiteral("NA"), 8),
                     DaoText(QStringLiteral("PSD"), 10)},
                    {}});
    db.Execute(QStringLiteral("INSERT INTO OPR VALUES ('101', '管理员', NULL)"));
    db.Execute(QStringLiteral("INSERT INTO OPR VALUES ('102', '张三', 'old')"));

    const QString digest = COperator::MakePasswordText(QStringLiteral("new1"));
    // The digest is longer than the 10 characters of PSD, so the call has to widen the column
    // itself. The checks below make sure that the name and both rows survive this.
    EXPECT_EQ(COperator::StorePassword(QStringLiteral("102"), digest, &db), 1);

    for (const DaoFieldDef& f : db.GetFields(QStringLiteral("OPR"))) {
        if (f.name == QLatin1String("PSD")) {
            EXPECT_EQ(f.size, COperator::PasswordWidth);
        }
    }
    COperator op;
    ASSERT_TRUE(COperator::LoadByNumber(QStringLiteral("102"), &op, &db));
    EXPECT_EQ(op.m_sName, QStringLiteral("张三"));
    EXPECT_TRUE(COperator::CheckPassword(QStringLiteral("new1"), op.m_sPassword));
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM OPR")), 2);

    // An empty password is stored as NULL.
    EXPECT_EQ(COperator::StorePassword(QStringLiteral("102"), QString(), &db), 1);
    // The two are operator 101, inserted with NULL, and 102, whose password was just removed.
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM OPR WHERE PSD IS NULL")), 2);
}
