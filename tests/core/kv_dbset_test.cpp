#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "db_test_fixture.h"

#include <QSet>

#include <iterator>

namespace {

void MakeCs(CDaoDatabase& db)
{
    db.CreateTable({QStringLiteral("SysCsTab"),
                    {DaoLong(QStringLiteral("CS")), DaoLong(QStringLiteral("CSN")),
                     DaoText(QStringLiteral("CSNA"), 200), DaoText(QStringLiteral("CSVAL"), 200)},
                    {}});
}

} // namespace

TEST_F(DbTest, DbsetBindsExprNamesAndTrims)
{
    MakeCs(db);
    db.Execute(QStringLiteral("INSERT INTO SysCsTab VALUES (9, 2, 'cap  ', ?)"), {QStringLiteral("val \t\r\n")});
    db.Execute(QStringLiteral("INSERT INTO SysCsTab VALUES (9, 1, 'first', '   ')"));

    // Two plain columns and two unnamed expressions: "Expr1002", "Expr1003".
    KV_Dbset rs(2, 0, 2, &db);
    rs.SetNames({QStringLiteral("Cs"), QStringLiteral("CsN")}, {},
                {QStringLiteral("Expr1002"), QStringLiteral("Expr1003")});
    rs.Open(QStringLiteral("SELECT Cs, CsN, CsNa || '', CsVal || '' FROM SysCsTab WHERE Cs = ? ORDER BY CsN"),
            {9});
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.m_lValues[1], 1);
    EXPECT_EQ(rs.m_sValues[0], QStringLiteral("first"));
    EXPECT_EQ(rs.m_sValues[1], QString()); // only blanks reads as empty
    rs.MoveNext();
    EXPECT_EQ(rs.m_lValues[0], 9);
    EXPECT_EQ(rs.m_sValues[0], QStringLiteral("cap"));
    EXPECT_EQ(rs.m_sValues[1], QStringLiteral("val"));
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());

    rs.MoveFirst();
    rs.MoveLast();
    EXPECT_EQ(rs.GetRecordCount(), 2);
    EXPECT_EQ(rs.m_lValues[1], 2);
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());

    // An unknown column name is an engine failure at open.
    KV_Dbset bad(1, 0, 0, &db);
    bad.m_lNames[0] = QStringLiteral("Nope");
    EXPECT_THROW(bad.Open(QStringLiteral("SELECT CS FROM SysCsTab")), CDaoException);
}

// A name finds its column whatever the case of either, and only a column of
// exactly that name: not a longer or shorter one, nor one differing in a
// character outside plain ASCII.
TEST_F(DbTest, DbsetFindsColumnsByTheirNameCaseFolded)
{
    const QString select = QStringLiteral("SELECT 1 AS KNo, 2 AS KNoX, 3 AS \"编号a\", 4 AS \"Ǆx\", 5 AS \"straße\"");
    const struct
    {
        const char16_t* name;
        int value; // 0: not found
    } cases[] = {
        {u"KNO", 1},     {u"kno", 1},     {u"kNo", 1},      {u"KNOX", 2},  {u"knox", 2},  {u"KN", 0},
        {u"KNOXY", 0},   {u"编号A", 3},   {u"编号a", 3},    {u"编号", 0},  {u"编号ab", 0}, {u"ǆX", 4},
        {u"ǅx", 4},      {u"Dx", 0},      {u"STRASSE", 0},  {u"STRAẞE", 5}, {u"", 0},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        KV_Dbset rs(1, 0, 0, &db);
        rs.m_lNames[0] = name;
        if (c.value == 0) {
            EXPECT_THROW(rs.Open(select), CDaoException) << name.toStdString();
            continue;
        }
        rs.Open(select);
        EXPECT_EQ(rs.m_lValues[0], c.value) << name.toStdString();
    }
}

// Texts read row after row into the same column give what the library's
// own conversion gives for the trimmed bytes, well formed or not, and a
// copy taken of one row's text keeps it when the recordset moves on.
TEST_F(DbTest, DbsetReadsEveryTextAsTheLibraryDecodesIt)
{
    const QByteArray texts[] = {
        "plain",
        "\xE5\x95\x86\xE5\x93\x81\x31\x32  ",  // Chinese and digits, blanks after
        "\xC3\xA9t\xC3\xA9",                     // two-byte characters
        "\xEF\xBC\x8C\xEF\xBF\xBD",              // full-width comma, replacement character
        "\xEF\xBB\xBF" "bom",                     // a leading byte-order mark
        "\xF0\x9F\x98\x80 pair",                   // outside the basic plane
        "\xE5\x95",                                // cut short
        "a\xC0\xAF" "b",                           // overlong
        "\xED\xA0\x80x",                            // an encoded surrogate
        "\xEF\xB7\x90\xEF\xBF\xBE",              // non-characters
        "\xFF\x80z",                                // no character at all
        "",
        "x",
    };
    db.Execute(QStringLiteral("CREATE TABLE T (K INTEGER, V TEXT)"));
    for (int i = 0; i < int(std::size(texts)); ++i)
        db.Execute(QStringLiteral("INSERT INTO T VALUES (?, CAST(? AS TEXT))"), {i, texts[i]});

    KV_Dbset rs(0, 0, 1, &db);
    rs.SetNames({}, {}, {QStringLiteral("V")});
    rs.Open(QStringLiteral("SELECT V FROM T ORDER BY K"));
    QString held;
    for (const QByteArray& text : texts) {
        ASSERT_FALSE(rs.IsEOF());
        EXPECT_EQ(rs.m_sValues[0], QString::fromUtf8(text.trimmed())) << text.toHex().toStdString();
        if (text == "plain")
            held = rs.m_sValues[0];
        rs.MoveNext();
    }
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(held, QStringLiteral("plain"));
}

TEST_F(DbTest, EmptyResultsKeepDefaults)
{
    MakeCs(db);
    KV_Dbset rs(1, 1, 1, &db);
    rs.SetNames({QStringLiteral("CS")}, {QStringLiteral("Expr1001")}, {QStringLiteral("CSVAL")});
    rs.Open(QStringLiteral("SELECT CS, 1.5, CSVAL FROM SysCsTab"));
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(rs.m_lValues[0], 0);
    EXPECT_EQ(rs.m_dValues[0], 0.0);
    EXPECT_EQ(rs.m_sValues[0], QString());

    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT CS FROM SysCsTab")), 0);
    EXPECT_EQ(DaoSelectDouble(&db, QStringLiteral("SELECT 1.5 FROM SysCsTab")), 0.0);
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT CSVAL FROM SysCsTab")), QString());

    db.Execute(QStringLiteral("INSERT INTO SysCsTab (CS) VALUES (7)"));
    db.Execute(QStringLiteral("INSERT INTO SysCsTab (CS) VALUES (3)"));
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT CS FROM SysCsTab ORDER BY CS DESC")), 7);
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT iif(count(*) > 0, max(CSN), 0) FROM SysCsTab WHERE CS = 5")), 0);
    EXPECT_DOUBLE_EQ(DaoSelectDouble(&db, QStringLiteral("SELECT sum(CS) / 4.0 FROM SysCsTab")), 2.5);
}

// A one-value select gives what a recordset with one column named
// "Expr1000" reads: the first row's value, cut to an int for a long, the
// text trimmed at its end; a select of several columns takes the one of that
// name, or the first.
TEST_F(DbTest, OneValueSelectsReadAsTheRecordsetReads)
{
    MakeCs(db);
    db.Execute(QStringLiteral("INSERT INTO SysCsTab VALUES (1, 4, 'a', ' x \t\r\n'), (2, 5, 'b', '  '), (3, 6, NULL, NULL)"));
    const char* const selects[] = {
        "SELECT CSVAL FROM SysCsTab ORDER BY CS",
        "SELECT CSVAL FROM SysCsTab WHERE CS = 2",
        "SELECT CSVAL FROM SysCsTab WHERE CS = 3",
        "SELECT CSVAL FROM SysCsTab WHERE CS = 9",
        "SELECT 1099511627781",
        "SELECT -2.75",
        "SELECT '12abc'",
        "SELECT X'4142'",
        "SELECT max(CSN) FROM SysCsTab",
        "SELECT CS, CSN AS Expr1000 FROM SysCsTab ORDER BY CS DESC",
        "SELECT CSN, CS FROM SysCsTab ORDER BY CS DESC",
        "SELECT CSNA AS expr1000, CSVAL FROM SysCsTab",
    };
    for (const char* text : selects) {
        SCOPED_TRACE(text);
        const QString sql = QString::fromLatin1(text);
        KV_Dbset l(1, 0, 0, &db), d(0, 1, 0, &db), t(0, 0, 1, &db);
        l.m_lNames[0] = d.m_dNames[0] = t.m_sNames[0] = QStringLiteral("Expr1000");
        l.Open(sql);
        d.Open(sql);
        t.Open(sql);
        EXPECT_EQ(DaoSelectLong(&db, sql), l.IsEOF() ? 0 : l.m_lValues[0]);
        EXPECT_EQ(DaoSelectDouble(&db, sql), d.IsEOF() ? 0.0 : d.m_dValues[0]);
        EXPECT_EQ(DaoSelectString(&db, sql), t.IsEOF() ? QString() : t.m_sValues[0]);
    }
    // Parameters are checked and a statement without a result is refused,
    // as by the recordset.
    EXPECT_THROW(DaoSelectLong(&db, QStringLiteral("SELECT CS FROM SysCsTab WHERE CS = ?")), CDaoException);
    EXPECT_THROW(DaoSelectString(&db, QStringLiteral("UPDATE SysCsTab SET CS = 0")), CDaoException);
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM SysCsTab WHERE CS = 0")), 0);
}

// Rows that differ in any value, its type, their number or their order give
// different digests; the same rows give the same one.
TEST_F(DbTest, SelectDigestTellsRowsApart)
{
    const char* selects[] = {
        "VALUES (1, 'a')",          "VALUES (1, 'b')",        "VALUES (2, 'a')",
        "VALUES (1.0, 'a')",        "VALUES (1.0000000000001, 'a')",
        "VALUES ('1', 'a')",        "VALUES (x'31', 'a')",    "VALUES (NULL, 'a')",
        "VALUES ('', 'a')",         "VALUES (0, 'a')",        "VALUES ('a', 1)",
        "VALUES ('1a', '')",        "VALUES (1, 'a'), (1, 'a')",
        "VALUES (1, 'a'), (2, 'b')", "VALUES (2, 'b'), (1, 'a')",
        "SELECT 1, 'a' WHERE 0",
        // Rows longer than the digest's first buffer.
        "VALUES (hex(zeroblob(2500)))", "VALUES (hex(zeroblob(2500)) || '0')",
        "VALUES (hex(zeroblob(6000)), 1), (hex(zeroblob(6000)), 2)",
    };
    // The rows' bytes and their digest alike.
    for (const auto read : {&DaoSelectDigest, &DaoSelectRowBytes}) {
        QSet<QByteArray> seen;
        for (const char* sql : selects) {
            const QByteArray digest = read(&db, QString::fromLatin1(sql), {});
            EXPECT_EQ(read(&db, QString::fromLatin1(sql), {}), digest) << sql;
            EXPECT_FALSE(seen.contains(digest)) << sql;
            seen.insert(digest);
        }
        // The same rows from another statement give the same bytes.
        EXPECT_EQ(read(&db, QStringLiteral("SELECT hex(zeroblob(6000)), 1 UNION ALL SELECT hex(zeroblob(6000)), 2"), {}),
                  read(&db, QStringLiteral("VALUES (hex(zeroblob(6000)), 1), (hex(zeroblob(6000)), 2)"), {}));
    }
}

class CopyTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        dst.Create(dir.file(QStringLiteral("dst.chd")));
        const DaoTableDef def{QStringLiteral("Items"),
                              {DaoText(QStringLiteral("Code"), 10), DaoDouble(QStringLiteral("Price")),
                               DaoLong(QStringLiteral("N"))},
                              {}};
        db.CreateTable(def);
        dst.CreateTable(def);
        db.Execute(QStringLiteral("INSERT INTO Items VALUES ('01', 1.23456789012, 1)"));
        db.Execute(QStringLiteral("INSERT INTO Items VALUES ('O''Neil', 2, 2)"));
        db.Execute(QStringLiteral("INSERT INTO Items VALUES ('03', 3, 3)"));
        dst.Execute(QStringLiteral("INSERT INTO Items VALUES ('01', 9, 1)"));
    }

    CDaoDatabase dst;
};

TEST_F(CopyTest, WithKeysSkipsExistingRows)
{
    QStringList shown;
    EXPECT_TRUE(DaoCopyTableRows(&db, &dst, QStringLiteral("Items"),
                                 [&](const QString& s) { shown << s; }, {QStringLiteral("code")}));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("01  "), QStringLiteral("O'Neil  "), QStringLiteral("03  ")}));
    EXPECT_EQ(DaoSelectLong(&dst, QStringLiteral("SELECT count(*) FROM Items")), 3);
    EXPECT_EQ(DaoSelectDouble(&dst, QStringLiteral("SELECT Price FROM Items WHERE Code = '01'")), 9.0);
    EXPECT_EQ(DaoSelectLong(&dst, QStringLiteral("SELECT N FROM Items WHERE Code = ?"), {QStringLiteral("O'Neil")}), 2);
}

TEST_F(CopyTest, WithoutKeysCopiesEverythingExactly)
{
    EXPECT_TRUE(DaoCopyTableRows(&db, &dst, QStringLiteral("Items")));
    EXPECT_EQ(DaoSelectLong(&dst, QStringLiteral("SELECT count(*) FROM Items")), 4);
    // Values are bound, so no digits are lost on the way.
    EXPECT_EQ(DaoSelectLong(&dst, QStringLiteral("SELECT count(*) FROM Items WHERE Price = 1.23456789012")), 1);
}

TEST_F(CopyTest, UnsupportedTypeOrMissingTableWritesNothing)
{
    const DaoTableDef def{QStringLiteral("Dated"),
                          {DaoLong(QStringLiteral("N")), {QStringLiteral("D"), DaoFieldType::DateTime, 0}},
                          {}};
    db.CreateTable(def);
    dst.CreateTable(def);
    db.Execute(QStringLiteral("INSERT INTO Dated VALUES (1, '2005-01-01')"));
    EXPECT_FALSE(DaoCopyTableRows(&db, &dst, QStringLiteral("Dated")));
    EXPECT_EQ(DaoSelectLong(&dst, QStringLiteral("SELECT count(*) FROM Dated")), 0);
    EXPECT_FALSE(DaoCopyTableRows(&db, &dst, QStringLiteral("NoSuch")));
}

TEST_F(CopyTest, EveryStoredValueCrossesAsItIs)
{
    // Values no 32-bit integer, no NULL-less read and no trimmed text holds.
    db.Execute(QStringLiteral("DELETE FROM Items"));
    dst.Execute(QStringLiteral("DELETE FROM Items"));
    db.Execute(QStringLiteral("INSERT INTO Items (Code, N, Price) VALUES ('a  ', 5000000000, 1), (NULL, NULL, NULL), "
                              "('䶮', 3.75, -0.5)"));
    EXPECT_TRUE(DaoCopyTableRows(&db, &dst, QStringLiteral("Items")));
    const QString all = QStringLiteral("SELECT group_concat(quote(Code) || '|' || quote(N) || '|' || quote(Price), ';') "
                                       "FROM (SELECT * FROM Items ORDER BY rowid)");
    EXPECT_EQ(DaoSelectString(&dst, all), DaoSelectString(&db, all));
    EXPECT_EQ(DaoSelectString(&dst, all), QStringLiteral("'a  '|5000000000|1.0;NULL|NULL|NULL;'䶮'|3.75|-0.5"));
}
