/*
 * Checks that a database dumped to an archive comes back the same, and that a bad archive leaves
 * the target as it was. The format tests compare the bytes of the low-level writer with hand-built
 * ones and read them back. The archive tests share a fixture with a source and a target database
 * in one temporary folder: a writer dumps the source, a loader rebuilds the target through a table
 * creator, and the test then compares rows, recorded messages and the folder's files. Helpers
 * below forge archives with a valid header and faulty records, so that refusals can be tested one
 * at a time.
 */
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/archive/kv_mdb_bak.h"
#include "core/archive/table_dump_archive.h"
#include "core/archive/table_dump_error.h"
#include "core/archive/table_dump_reader.h"
#include "core/archive/table_dump_writer.h"
#include "core/db/dao_backup.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/schema/framework_tables.h"
#include "core/text/gbk.h"
#include "temp_dir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// fromHex skips characters that are not hex digits, so the spaces grouping the bytes in the
// expected values have no effect.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// A file that cannot be opened gives the same empty result as an empty one, so a comparison with
// empty bytes would not prove that the file exists.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Items: a table whose columns are not in long/double/text order, then the
// parameter table, which the archive moves to the front.
void CreateSmallTables(CDaoDatabase* db)
{
    db->CreateTable({QStringLiteral("Items"),
                     {DaoText(QStringLiteral("Name"), 10), DaoShort(QStringLiteral("Qty")),
                      DaoDouble(QStringLiteral("Price")), DaoLong(QStringLiteral("Id"))},
                     {}});
    db->CreateTable(FrameworkTables::SysCsTab());
}

// The tables of the round trip: texts wide enough for long Chinese names.
void CreateWideTables(CDaoDatabase* db)
{
    db->CreateTable({QStringLiteral("Goods"),
                     {DaoLong(QStringLiteral("Id")), DaoText(QStringLiteral("Name"), 1000),
                      DaoDouble(QStringLiteral("Price")), DaoShort(QStringLiteral("Kind"))},
                     {}});
    db->CreateTable(FrameworkTables::Opr());
    db->CreateTable({QStringLiteral("Empty"), {DaoLong(QStringLiteral("N"))}, {}});
}

// Every row of a table as text, in stored order, NULL shown as "NULL" and
// doubles with all their digits.
QStringList Dump(CDaoDatabase& db, const QString& table)
{
    // quote() turns NULL into the word NULL; without it, one NULL joined by || would make the
    // whole row NULL. It also puts texts in single quotes, so the text 'NULL' and a null stay
    // apart. A row of Items reads 'n'|1|2.0|3, and the 2.0 shows that the value is stored as a
    // real.
    QStringList rows;
    QStringList cols;
    for (const DaoFieldDef& f : db.GetFields(table))
        cols << QStringLiteral("quote(\"%1\")").arg(f.name);
    KV_Dbset rs(0, 0, 1, &db);
    rs.SetNames({}, {}, {QStringLiteral("Expr1000")});
    rs.Open(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(cols.join(QStringLiteral(" || '|' || ")), table));
    for (; !rs.IsEOF(); rs.MoveNext())
        rows << rs.m_sValues[0];
    return rows;
}

// Gives each test a fresh folder with an empty source and target. The folder is declared before
// the two databases, so it is destroyed after them. The tests compare the folder's whole file
// list, so a test that writes another file must add it to the expected names.
class ArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        src.Create(dir.file(QStringLiteral("2024.chd")));
        dst.Create(dir.file(QStringLiteral("target.chd")));
    }

    // A writer with a fixed header.
    CKvMDBBak Writer(CDaoDatabase* db, CKvMDBBak::TableCreator create = {})
    {
        // The header fields are fixed because the constructor fills the time from the clock and
        // the file name from the database; with those the archive bytes could not be predicted.
        // The operator and unit end up in the header exactly as set here.
        CKvMDBBak bak(db, std::move(create));
        bak.m_sFileName = QStringLiteral("y.chd");
        bak.m_nYear = 2024;
        bak.m_sUnitName = QStringLiteral("单位");
        bak.m_sOperator = QStringLiteral("a(101)");
        bak.m_sTime = QStringLiteral("t");
        return bak;
    }

    // A reader/rebuilder of dst for the session year 2024.
    CKvMDBBak Loader(CKvMDBBak::TableCreator create)
    {
        // The year must equal the one in the archive header, 2024 for archives made by Writer or
        // Forge; otherwise the modes that check the header refuse the archive before its tables
        // matter.
        CKvMDBBak bak(&dst, std::move(create));
        bak.m_nYear = 2024;
        return bak;
    }

    // The target holds one operator row that a refused load must leave alone.
    void FillTarget()
    {
        // Makes three tables, the same number as an archive of CreateWideTables, so a checked
        // restore of such an archive raises no question about the table count.
        CreateWideTables(&dst);
        dst.Execute(QStringLiteral("INSERT INTO OPR (OPNO, NA, PSD) VALUES ('101', '老板', 'digest')"));
    }

    // No rebuild file or journal is left in the folder.
    QStringList FolderFiles() const
    {
        // Sorted by name, so the expected lists must be in that order too.
        return QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    }

    TempDir dir;
    CDaoDatabase src;
    CDaoDatabase dst;
    CRecordingSink sink;
};

} // namespace

// The length takes one byte up to 254, then FF and two bytes, then FF FF FF and four bytes, low
// byte first. So 255 gives FF, FF 00. The two-byte form stops at 0xFFFD: 0xFFFE already takes the
// long form, because FF FE FF at the start of a text marks a wide text, which the loader refuses.
TEST(TableDumpArchiveFormat, TextPrefixLengths)
{
    EXPECT_EQ(TableDumpArchive::TextPrefix(0), Hex("00"));
    EXPECT_EQ(TableDumpArchive::TextPrefix(254), Hex("FE"));
    EXPECT_EQ(TableDumpArchive::TextPrefix(255), Hex("FFFF00"));
    EXPECT_EQ(TableDumpArchive::TextPrefix(0xFFFD), Hex("FFFDFF"));
    EXPECT_EQ(TableDumpArchive::TextPrefix(0xFFFE), Hex("FFFFFFFEFF0000"));
    EXPECT_EQ(TableDumpArchive::TextPrefix(0x12345678), Hex("FFFFFF78563412"));
}

TEST(TableDumpArchiveFormat, WriterAndReaderAgreeOnEveryPrefixForm)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    // Both sides of each border between the prefix forms, and one length well inside the longest
    // form.
    const QList<int> lengths = {0, 254, 255, 0xFFFD, 0xFFFE, 70000};
    {
        // The writer collects bytes in a buffer of its own, so Flush must come before the bytes
        // are looked at.
        CTableDumpWriter w(&buf);
        for (int n : lengths)
            w.WriteText(QString(n, QLatin1Char('x')));
        w.WriteText(QStringLiteral("库存"));
        w.WriteLong(-2);
        w.WriteDouble(1234.56789012);
        // An empty text between two null ones shows that the reader tells them apart: the empty
        // text is the single byte 00, the null one has a seven-byte mark of its own.
        w.WriteNullText();
        w.WriteText(QString());
        w.WriteNullText();
        w.Flush();
    }
    EXPECT_EQ(bytes.mid(256, 3), Hex("FFFF00")); // after 00 and FE + 254 bytes
    CTableDumpReader r(bytes.constData(), bytes.size());
    for (int n : lengths)
        EXPECT_EQ(r.ReadText(), QString(n, QLatin1Char('x')));
    EXPECT_EQ(r.ReadTextBytes(), Gbk::Encode(u"库存"));
    EXPECT_EQ(r.ReadLong(), -2);
    EXPECT_EQ(r.ReadDouble(), 1234.56789012);
    EXPECT_FALSE(r.ReadNullableTextView().has_value());
    const std::optional<QByteArrayView> empty = r.ReadNullableTextView();
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
    // Where the archive needs a text, such as a header, a null one is refused.
    EXPECT_THROW(r.ReadText(), CTableDumpError);
    // The refused read has still consumed the null mark, so the reader stands at the end.
    EXPECT_TRUE(r.AtEnd());
}

TEST(TableDumpArchiveFormat, WriterGivesTheSameBytesInMemoryAndThroughADevice)
{
    // Chinese texts whose bytes take each prefix form, one too long to be
    // encoded in the buffer, and a run of values longer than the buffer.
    const QList<int> characters = {0, 1, 127, 128, 16000, 40000};
    QList<qint32> values(20000);
    // The product is cut to its low 32 bits, which spreads the values over all four bytes and both
    // signs: i = 1 gives 2654435761 - 4294967296 = -1640531535. A lost or swapped byte would
    // therefore show.
    for (qsizetype i = 0; i < values.size(); ++i)
        values[i] = qint32(i * 2654435761u);
    QByteArray expected;
    // Each character takes two bytes and the letter one, so n characters make 2n + 1 bytes: 1 and
    // 3 need the one-byte prefix, 255, 257 and 32001 the two-byte length, 80001 the four-byte
    // length.
    for (int n : characters) {
        const QByteArray gbk = Gbk::Encode(QString(n, QChar(0x5E93)) + QStringLiteral("a"));
        expected += TableDumpArchive::TextPrefix(gbk.size()) + gbk;
    }
    // Shifting out the low byte first gives the expected order whatever the byte order of the
    // machine, and without using the writer under test.
    for (qint32 v : values)
        for (int i = 0; i < 4; ++i)
            expected += char((quint32(v) >> (8 * i)) & 0xFF);

    // Both writers get their values from this one function, so a difference in the bytes can only
    // come from the way they are stored.
    const auto write = [&](CTableDumpWriter& w) {
        for (int n : characters)
            w.WriteText(QString(n, QChar(0x5E93)) + QStringLiteral("a"));
        w.WriteLongRun(values.constData(), values.size());
    };
    // Without a device the writer keeps its bytes until TakeBytes hands them over; no Flush is
    // needed.
    CTableDumpWriter inMemory;
    write(inMemory);
    EXPECT_EQ(inMemory.TakeBytes(), expected);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    {
        CTableDumpWriter w(&buf);
        w.WriteLong(7); // the buffer not empty at the start
        write(w);
        w.Flush();
    }
    EXPECT_EQ(bytes, Hex("07000000") + expected);
}

TEST(TableDumpArchiveFormat, WriterEncodesTextsAsOneConverterInSequence)
{
    // A surrogate pair, a high surrogate left at a text's end (the
    // converter keeps it for the next text) and texts of every kind after
    // them: the bytes of one converter given the texts in turn.
    const QList<QString> texts = {QStringLiteral("库存€a"), QStringLiteral("abc"), QStringLiteral("ab库"),
                                  QString::fromUcs4(U"\U00020000中"), QStringLiteral("中") + QChar(0xD840),
                                  QStringLiteral("x"), QString(QChar(0xDC00)) + QStringLiteral("文"),
                                  QStringLiteral("文") + QChar(0xDC00), QStringLiteral("䶮")};
    // One converter serves the whole loop because its state passes from text to text. The high
    // surrogate D840 ending the fifth text is held back and joined with the DC00 that starts the
    // seventh, giving one character, U+20000. A new converter for each text would see two broken
    // halves.
    QStringEncoder converter("GB18030");
    QByteArray expected;
    for (const QString& t : texts) {
        // Plain ASCII texts go round the converter, so the "x" between the two surrogate halves
        // does not disturb the half it is holding.
        bool ascii = true;
        for (QChar c : t)
            ascii = ascii && c.unicode() < 0x80;
        const QByteArray gbk = ascii ? t.toLatin1() : QByteArray(converter.encode(t));
        expected += TableDumpArchive::TextPrefix(gbk.size()) + gbk;
    }
    CTableDumpWriter w;
    for (const QString& t : texts)
        w.WriteText(t);
    // Compared as spaced hex, so that a failure shows the differing bytes readably.
    EXPECT_EQ(w.TakeBytes().toHex(' '), expected.toHex(' '));
}

TEST_F(ArchiveTest, SmallDatabaseIsWrittenByteForByte)
{
    CreateSmallTables(&src);
    // The doubled quote is SQL for a single one, so the stored text is A'b and two blanks, five
    // bytes.
    src.Execute(QStringLiteral("INSERT INTO Items VALUES ('A''b  ', 3, 1.5, 7)"));
    src.Execute(QStringLiteral("INSERT INTO Items VALUES (NULL, NULL, NULL, NULL)"));
    src.Execute(QStringLiteral("INSERT INTO SysCsTab VALUES (4, 1, '一月', '20240101')"));
    const QString path = dir.file(QStringLiteral("small.bak"));
    ASSERT_TRUE(Writer(&src).SaveArchive(path));

    // The header runs: signature, file name, software number (0C = 12), year (E8 07 = 0x07E8 =
    // 2024), unit, operator, time, number of tables. Each table then has its name with the column
    // list, five counts (columns, longs, doubles, texts, rows) and its rows one after another.
    // Columns are grouped by kind and keep their declared order within a group, so Name, declared
    // first, comes last. In the first row the three doubles are 3, 1.5 and 7.
    const QByteArray expected =
        Hex("09 020306 04081B 151007") + Hex("05") + "y.chd" + Hex("0C000000") + Hex("E8070000")
        + Hex("04 B5A5CEBB") + Hex("06") + "a(101)" + Hex("01") + "t" + Hex("02000000")
        // SysCsTab first: 4 columns, 2 long, 0 double, 2 text, 1 row
        + Hex("1B") + "SysCsTab(CS,CSN,CSNA,CSVAL)" + Hex("04000000 02000000 00000000 02000000 01000000")
        + Hex("04000000 01000000") + Hex("04 D2BBD4C2") + Hex("08") + "20240101"
        // Items: no longs (Qty and Id hold NULL, which only a double item
        // carries), the doubles Qty, Price, Id, then the text
        + Hex("18") + "Items(Qty,Price,Id,Name)" + Hex("04000000 00000000 03000000 01000000 02000000")
        + Hex("0000000000000840 000000000000F83F 0000000000001C40 05") + "A'b  " // trailing blanks kept
        // the null row: three null doubles, the null text
        + Hex("8C2B924648C813C4 8C2B924648C813C4 8C2B924648C813C4 FFFFFFFFFFFFFF");
    EXPECT_EQ(ReadFile(path).toHex(' '), expected.toHex(' '));
    EXPECT_TRUE(sink.Texts().isEmpty());
}

TEST_F(ArchiveTest, ListsParameterTablesFirst)
{
    // Created in an order that differs from the expected one. The three parameter tables come
    // first in a fixed order and are recognised whatever their letter case; the others follow in
    // order of creation, so Zeta stays before Alpha.
    for (const char* name : {"Zeta", "KvReportSQL", "SYSCSTAB", "Alpha", "SysTab"})
        src.CreateTable({QString::fromLatin1(name), {DaoLong(QStringLiteral("N"))}, {}});
    // AUTOINCREMENT makes SQLite add its own table sqlite_sequence, which must not appear in the
    // list.
    src.Execute(QStringLiteral("CREATE TABLE Seq (N INTEGER PRIMARY KEY AUTOINCREMENT)"));
    QStringList names;
    EXPECT_TRUE(CKvMDBBak(&src).ListTables(names));
    EXPECT_EQ(names, (QStringList{"SysTab", "SYSCSTAB", "KvReportSQL", "Zeta", "Alpha", "Seq"}));
}

TEST_F(ArchiveTest, HeaderForWritingFromConstruction)
{
    const CKvMDBBak bak(&src);
    EXPECT_EQ(bak.m_sSign.toLatin1(), TableDumpArchive::Signature());
    EXPECT_EQ(bak.m_sFileName, src.GetName());
    EXPECT_EQ(bak.m_nSoftNo, 12);
    // The time is the moment of construction, so its form is tested and not its value. Months,
    // days, hours and minutes may have one digit, as they are not padded with zeros.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}年\\d{1,2}月\\d{1,2}\t日\\d{1,2}时\\d{1,2}分$"))
                    .match(bak.m_sTime)
                    .hasMatch())
        << bak.m_sTime.toStdString();
}

TEST_F(ArchiveTest, RoundTripKeepsQuotesLongChineseTextsAndExactDoubles)
{
    CreateWideTables(&src);
    // 300 characters of two bytes, then 名称 (4), a quote (1) and 尾 (2) make 607 bytes, 0x025F,
    // which needs the prefix FF 5F 02. The column width of 1000 leaves room for it.
    const QString longName = QString(300, QChar(u'货')) + QStringLiteral("名称'尾");
    src.Execute(QStringLiteral("INSERT INTO Goods VALUES (?, ?, ?, ?)"), {1, QStringLiteral("O'Brien"), 1234.56789012, 3});
    src.Execute(QStringLiteral("INSERT INTO Goods VALUES (?, ?, ?, ?)"), {-7, longName, QVariant(), -2});
    // The largest 32-bit integer, an empty text that must not come back as NULL, and a double
    // beyond the range that a restore keeps.
    src.Execute(QStringLiteral("INSERT INTO Goods VALUES (?, ?, ?, ?)"), {2147483647, QStringLiteral(""), 2e18, 0});
    // Quotes, a semicolon and a comment mark would break an INSERT put together as text; they must
    // arrive as plain data.
    src.Execute(QStringLiteral("INSERT INTO Goods VALUES (?, ?, ?, ?)"), {0, QStringLiteral("a\"b;--"), -1e-300, 0});
    // Characters outside GBK and trailing blanks.
    src.Execute(QStringLiteral("INSERT INTO Goods VALUES (?, ?, ?, ?)"),
                {5, QStringLiteral("䶮") + QString::fromUcs4(U"\U00020000") + QStringLiteral("  "), 1.5, 1});
    // Integers no 32-bit item holds: a wide one, NULL and a real.
    src.Execute(QStringLiteral("INSERT INTO Goods VALUES (?, ?, ?, ?)"), {qlonglong(5000000000), QStringLiteral("w"), 1, 1});
    src.Execute(QStringLiteral("INSERT INTO Goods VALUES (?, ?, ?, ?)"), {QVariant(), QStringLiteral("n"), 1, 1});
    src.Execute(QStringLiteral("INSERT INTO Goods VALUES (?, ?, ?, ?)"), {3.75, QStringLiteral("r"), 1, 1});
    // A null text, apart from the empty one above.
    src.Execute(QStringLiteral("INSERT INTO Goods VALUES (?, ?, ?, ?)"), {8, QVariant(), 1, 1});
    src.Execute(QStringLiteral("INSERT INTO OPR VALUES ('101', '管理员', 'sha$digest')"));
    const QString path = dir.file(QStringLiteral("round.bak"));
    ASSERT_TRUE(Writer(&src).SaveArchive(path));

    // Source and target both hold Goods, OPR and Empty, so the restore asks nothing and the sink
    // stays empty. The old operator row, 老板, must be gone afterwards, as the comparison of OPR
    // shows.
    FillTarget();
    CKvMDBBak bak = Loader(CreateWideTables);
    ASSERT_TRUE(bak.LoadArchive(path, CKvMDBBak::Restore));
    EXPECT_TRUE(sink.Texts().isEmpty()) << sink.Last().toStdString();
    ASSERT_TRUE(dst.IsOpen());
    EXPECT_EQ(dst.GetName(), dir.file(QStringLiteral("target.chd")));

    // Rows are looked up by position, which works because Dump keeps the order of insertion:
    // goods[1] is the row with Id -7, goods[2] the one with 2e18, goods[8] the last one inserted.
    QStringList goods = Dump(src, QStringLiteral("Goods"));
    ASSERT_EQ(goods.size(), 9);
    EXPECT_TRUE(goods[1].contains(QStringLiteral("|NULL|"))); // the null double
    EXPECT_TRUE(goods[8].contains(QStringLiteral("|NULL|"))); // the null text
    goods[2].replace(QStringLiteral("2.0e+18"), QStringLiteral("0.0")); // beyond 1e18: restored as 0
    // Comparing quoted values also compares how they are stored: an Id that travelled as a double
    // must be an integer again, while 3.75 must remain a real.
    EXPECT_EQ(Dump(dst, QStringLiteral("Goods")), goods);
    EXPECT_EQ(Dump(dst, QStringLiteral("OPR")), Dump(src, QStringLiteral("OPR")));
    EXPECT_TRUE(Dump(dst, QStringLiteral("Empty")).isEmpty());
    // These two compare with the original values themselves and so do not depend on how Dump
    // prints a number or a text.
    EXPECT_EQ(DaoSelectDouble(&dst, QStringLiteral("SELECT Price FROM Goods WHERE Id = 1")), 1234.56789012);
    EXPECT_EQ(DaoSelectString(&dst, QStringLiteral("SELECT Name FROM Goods WHERE Id = -7")), longName);

    // The loader set only the year, so these values can only have come from the archive's header.
    EXPECT_EQ(bak.m_sFileName, QStringLiteral("y.chd"));
    EXPECT_EQ(bak.m_sUnitName, QStringLiteral("单位"));
    EXPECT_EQ(bak.m_sOperator, QStringLiteral("a(101)"));
    EXPECT_EQ(bak.m_sTime, QStringLiteral("t"));
    EXPECT_EQ(FolderFiles(), (QStringList{"2024.chd", "round.bak", "target.chd"}));
}

namespace {

// An archive with a valid header for 2024 and table records written by body.
QByteArray Forge(qint32 tables, const std::function<void(CTableDumpWriter&)>& body)
{
    // Writes the header fields in the order the loader reads them. The table count is the caller's
    // claim and is not compared with what body writes, which lets a case announce more records
    // than it has. Flush must come before the return, or the last bytes would still be in the
    // writer's buffer.
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    CTableDumpWriter w(&buf);
    w.WriteTextBytes(TableDumpArchive::Signature());
    w.WriteText(QStringLiteral("x.chd"));
    w.WriteLong(12);
    w.WriteLong(2024);
    w.WriteText(QStringLiteral("u"));
    w.WriteText(QStringLiteral("o"));
    w.WriteText(QStringLiteral("t"));
    w.WriteLong(tables);
    body(w);
    w.Flush();
    return bytes;
}

// A table record head: item a and the counts b to f.
void Head(CTableDumpWriter& w, const QString& list, qint32 cols, qint32 l, qint32 d, qint32 t, qint32 rows)
{
    // In a valid record l + d + t equals cols, and cols equals the number of names in the list.
    // Nothing is checked here, since the cases need records that break these rules.
    w.WriteText(list);
    for (qint32 v : {cols, l, d, t, rows})
        w.WriteLong(v);
}

// One OPR row of three texts.
void OprRow(CTableDumpWriter& w, const QString& no)
{
    // The order must match the list OPR(OPNO,NA,PSD); a record using this row has the counts 3, 0,
    // 0, 3.
    w.WriteText(no);
    w.WriteText(QStringLiteral("名"));
    w.WriteText(QStringLiteral("p"));
}

} // namespace

// Each archive has a valid header and fails in its table records. The unchecked mode does not test
// the software number and year, yet it must still refuse all of these.
TEST_F(ArchiveTest, ForgedArchivesAreRefusedWithNothingChanged)
{
    FillTarget();
    const QStringList before = Dump(dst, QStringLiteral("OPR"));
    const QByteArray targetBytes = ReadFile(dst.GetName());
    const QString opr = QStringLiteral("OPR(OPNO,NA,PSD)");
    // Some cases are built to get past a simpler test. The negative count adds up, -1 + 1 + 3 = 3,
    // so the sum alone does not reveal it. The repeated column differs only in letter case, NA and
    // na, which SQLite takes as one name. The missing and the system table have correct counts, so
    // there the name itself must be the reason.
    const struct {
        const char* what;
        // The last two cases add raw bytes where the first table record should begin. One starts
        // with the mark of a wide text. The other announces 00 00 00 01, low byte first, which is
        // 16777216 bytes, and supplies three.
        QByteArray bytes;
    } cases[] = {
        {"forged column list", Forge(1, [](CTableDumpWriter& w) {
             Head(w, QStringLiteral("OPR(x) ; DROP TABLE OPR; --)"), 1, 0, 0, 1, 1);
             w.WriteText(QStringLiteral("v"));
         })},
        {"forged table name", Forge(1, [](CTableDumpWriter& w) {
             Head(w, QStringLiteral("OPR; DROP TABLE OPR; --(OPNO)"), 1, 0, 0, 1, 1);
             w.WriteText(QStringLiteral("v"));
         })},
        {"no bracket", Forge(1, [](CTableDumpWriter& w) { Head(w, QStringLiteral("OPR"), 0, 0, 0, 0, 0); })},
        {"missing table", Forge(1, [](CTableDumpWriter& w) { Head(w, QStringLiteral("Nope(N)"), 1, 1, 0, 0, 0); })},
        {"system table", Forge(1, [](CTableDumpWriter& w) { Head(w, QStringLiteral("sqlite_master(name)"), 1, 0, 0, 1, 0); })},
        {"counts do not add up", Forge(1, [&](CTableDumpWriter& w) { Head(w, opr, 3, 0, 0, 2, 0); })},
        {"column count differs", Forge(1, [&](CTableDumpWriter& w) { Head(w, opr, 4, 0, 0, 3, 0); })},
        {"negative count", Forge(1, [&](CTableDumpWriter& w) { Head(w, opr, 3, -1, 1, 3, 0); })},
        {"repeated column", Forge(1, [](CTableDumpWriter& w) { Head(w, QStringLiteral("OPR(NA,na)"), 2, 0, 0, 2, 0); })},
        {"text column as long", Forge(1, [](CTableDumpWriter& w) { Head(w, QStringLiteral("OPR(NA)"), 1, 1, 0, 0, 0); })},
        {"row count beyond the file", Forge(1, [&](CTableDumpWriter& w) {
             // One row follows where 2147483647 are announced. The loader must end with a refusal
             // when the data runs out and not trust the count.
             Head(w, opr, 3, 0, 0, 3, 0x7FFFFFFF);
             OprRow(w, QStringLiteral("9"));
         })},
        {"table count beyond the file", Forge(0x7FFFFFFF, [](CTableDumpWriter&) {})},
        {"second record bad after a good one", Forge(2, [&](CTableDumpWriter& w) {
             // The first record is valid and could be inserted before the second is read; its row
             // "9" must not remain in the target.
             Head(w, opr, 3, 0, 0, 3, 1);
             OprRow(w, QStringLiteral("9"));
             Head(w, QStringLiteral("OPR(OPNO,NA,PSD,x)"), 4, 0, 0, 4, 0);
         })},
        {"wide text", Forge(1, [](CTableDumpWriter&) {}) + Hex("FFFEFF0100")},
        {"text longer than the file", Forge(1, [](CTableDumpWriter&) {}) + Hex("FFFFFF00000001") + "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sink.Clear();
        const QString path = dir.write(QStringLiteral("forged.bak"), c.bytes);
        // A new loader for each case, so header fields read from one archive cannot affect the
        // next.
        CKvMDBBak bak = Loader(CreateWideTables);
        EXPECT_FALSE(bak.LoadArchive(path, CKvMDBBak::RestoreUnchecked));
        EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("未能打开文档。")});
        ASSERT_TRUE(dst.IsOpen());
        EXPECT_EQ(Dump(dst, QStringLiteral("OPR")), before);
        // Stricter than comparing rows: even a change undone later would show if it left the
        // file's bytes different.
        EXPECT_EQ(ReadFile(dst.GetName()), targetBytes);
        EXPECT_EQ(FolderFiles(), (QStringList{"2024.chd", "forged.bak", "target.chd"}));
    }
}

TEST_F(ArchiveTest, TruncatedArchiveIsRefusedWithNothingChanged)
{
    CreateWideTables(&src);
    src.Execute(QStringLiteral("INSERT INTO Goods VALUES (1, '一二三', 2.5, 1)"));
    src.Execute(QStringLiteral("INSERT INTO OPR VALUES ('102', '会计', '')"));
    const QString path = dir.file(QStringLiteral("full.bak"));
    ASSERT_TRUE(Writer(&src).SaveArchive(path));
    const QByteArray whole = ReadFile(path);
    // The source is closed and deleted once its archive has been read into memory, which is why
    // 2024.chd is missing from the file lists below.
    src.Close();
    QFile::remove(src.GetName());

    FillTarget();
    const QStringList before = Dump(dst, QStringLiteral("OPR"));
    // Inside the header, inside a table head, inside a text, the last byte.
    for (qsizetype keep : {qsizetype(5), qsizetype(60), whole.size() - 20, whole.size() - 3, whole.size() - 1}) {
        SCOPED_TRACE(keep);
        sink.Clear();
        const QString cut = dir.write(QStringLiteral("cut.bak"), whole.left(keep));
        CKvMDBBak bak = Loader(CreateWideTables);
        EXPECT_FALSE(bak.LoadArchive(cut, CKvMDBBak::Restore));
        EXPECT_EQ(sink.Last(), QStringLiteral("未能打开文档。"));
        EXPECT_EQ(Dump(dst, QStringLiteral("OPR")), before);
        EXPECT_EQ(FolderFiles(), (QStringList{"cut.bak", "full.bak", "target.chd"}));
    }
}

TEST_F(ArchiveTest, EmptyFileIsNoArchive)
{
    FillTarget();
    const QString path = dir.write(QStringLiteral("empty.bak"), QByteArray());
    const QByteArray targetBytes = ReadFile(dst.GetName());
    // These modes refuse an empty file without a message, as the check of the sink further down
    // also covers this loop.
    for (int mode : {0, 1, 2}) {
        CKvMDBBak bak = Loader(CreateWideTables);
        EXPECT_FALSE(bak.LoadArchive(path, mode)) << mode;
    }
    // The rebuild without checks reads nothing and changes nothing.
    CKvMDBBak bak = Loader(CreateWideTables);
    EXPECT_TRUE(bak.LoadArchive(path, CKvMDBBak::RestoreUnchecked));
    EXPECT_TRUE(sink.Texts().isEmpty());
    EXPECT_EQ(ReadFile(dst.GetName()), targetBytes);
    EXPECT_EQ(Dump(dst, QStringLiteral("OPR")).size(), 1);
}

TEST_F(ArchiveTest, SignatureTest)
{
    CreateSmallTables(&src);
    const QString good = dir.file(QStringLiteral("good.bak"));
    ASSERT_TRUE(Writer(&src).SaveArchive(good));
    EXPECT_EQ(ReadFile(good).left(10), Hex("09 02 03 06 04 08 1B 15 10 07"));
    // Testing the signature needs no database, so the object is made without one.
    CKvMDBBak probe;
    EXPECT_TRUE(probe.LoadArchive(good, CKvMDBBak::SignatureOnly));
    // Nine bytes are enough; fewer are not; a zero byte ends the text.
    const QByteArray sig = TableDumpArchive::Signature();
    // The signature need not stand at the very start: in a real archive its length byte comes
    // before it, here two letters do.
    EXPECT_TRUE(probe.LoadArchive(dir.write(QStringLiteral("a"), "ab" + sig), 0));
    EXPECT_TRUE(probe.LoadArchive(dir.write(QStringLiteral("b"), sig), 0));
    EXPECT_FALSE(probe.LoadArchive(dir.write(QStringLiteral("c"), sig.left(8)), 0));
    // The explicit size 2 keeps the zero byte, which a plain string literal would lose.
    EXPECT_FALSE(probe.LoadArchive(dir.write(QStringLiteral("d"), QByteArray("x\0", 2) + sig), 0));
    // No zero byte is added here. The signature begins at byte 15 and is not accepted there,
    // though it was at byte 2.
    EXPECT_FALSE(probe.LoadArchive(dir.write(QStringLiteral("e"), "SQLite format 3" + sig), 0));
    EXPECT_FALSE(probe.LoadArchive(dir.file(QStringLiteral("missing.bak")), 0));
    // Four of the loads are refused but one message is expected: a file without the signature just
    // gives false, while the missing file is reported.
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("未能打开文档。")});
}

TEST_F(ArchiveTest, HeaderModeChecksSoftwareNumberAndYear)
{
    CreateSmallTables(&src);
    const QString path = dir.file(QStringLiteral("h.bak"));
    ASSERT_TRUE(Writer(&src).SaveArchive(path));
    // An archive that differs from the first only in its software number, 13 in place of 12, so
    // its refusal below has that single cause.
    CKvMDBBak other = Writer(&src);
    other.m_nSoftNo = 13;
    const QString foreign = dir.file(QStringLiteral("foreign.bak"));
    ASSERT_TRUE(other.SaveArchive(foreign));

    CKvMDBBak bak(&dst, CreateSmallTables);
    bak.m_nYear = 2024;
    ASSERT_TRUE(bak.LoadArchive(path, CKvMDBBak::HeaderOnly));
    EXPECT_EQ(bak.m_sUnitName, QStringLiteral("单位"));
    EXPECT_EQ(bak.m_sSignRead.toLatin1(), TableDumpArchive::Signature());
    EXPECT_EQ(dst.GetTableNames(), QStringList{QStringLiteral("sqlite_master")}); // nothing rebuilt
    EXPECT_FALSE(bak.LoadArchive(foreign, CKvMDBBak::HeaderOnly));

    CKvMDBBak nextYear(&dst, CreateSmallTables);
    nextYear.m_nYear = 2025;
    // Two refusals in a row also test that the first one leaves the year alone. Had it taken over
    // 2024 from the header, the second load would pass the year test.
    EXPECT_FALSE(nextYear.LoadArchive(path, CKvMDBBak::HeaderOnly));
    EXPECT_FALSE(nextYear.LoadArchive(path, CKvMDBBak::Restore));
    EXPECT_TRUE(sink.Texts().isEmpty()); // the caller reports these
    EXPECT_EQ(nextYear.m_nYear, 2025);
    // Without checks the same archive is read and rebuilt.
    EXPECT_TRUE(nextYear.LoadArchive(path, CKvMDBBak::RestoreUnchecked));
    // An unchecked load does take the year from the archive, replacing the caller's 2025.
    EXPECT_EQ(nextYear.m_nYear, 2024);
    EXPECT_TRUE(dst.TableExists(QStringLiteral("Items")));
    EXPECT_TRUE(CKvMDBBak(&dst, CreateSmallTables).LoadArchive(foreign, CKvMDBBak::RestoreUnchecked));
}

TEST_F(ArchiveTest, TableCountQuestion)
{
    CreateSmallTables(&src);
    src.Execute(QStringLiteral("INSERT INTO Items VALUES ('n', 1, 2, 3)"));
    const QString path = dir.file(QStringLiteral("q.bak"));
    ASSERT_TRUE(Writer(&src).SaveArchive(path));
    FillTarget(); // three tables against the archive's two
    const QString question = QStringLiteral("备份集中的表数目与当前数据文件中的表数目不一致，还要恢复吗？");

    // The answer must be queued before the load, because the question is asked while LoadArchive
    // runs. No ends the load with false and the target keeps its tables.
    sink.QueueAnswer(MsgAnswer::No);
    EXPECT_FALSE(Loader(CreateSmallTables).LoadArchive(path, CKvMDBBak::Restore));
    EXPECT_EQ(sink.Texts(), QStringList{question});
    EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Question);
    EXPECT_TRUE(dst.TableExists(QStringLiteral("OPR")));

    sink.Clear();
    // No answer is queued this time, and the sink's default reply lets the restore go on.
    EXPECT_TRUE(Loader(CreateSmallTables).LoadArchive(path, CKvMDBBak::Restore));
    EXPECT_EQ(sink.Texts(), QStringList{question});
    // A restore replaces the whole set of tables: OPR is neither in the archive nor made by the
    // creator, so it disappears.
    EXPECT_FALSE(dst.TableExists(QStringLiteral("OPR")));
    // The values are back in declared order although the archive stores them grouped by kind, so
    // they are matched to columns by name and not by position.
    EXPECT_EQ(Dump(dst, QStringLiteral("Items")), QStringList{QStringLiteral("'n'|1|2.0|3")});

    // Same number of tables: no question.
    sink.Clear();
    EXPECT_TRUE(Loader(CreateSmallTables).LoadArchive(path, CKvMDBBak::Restore));
    EXPECT_TRUE(sink.Texts().isEmpty());
}

TEST_F(ArchiveTest, FailedInsertNamesTableAndRowOnly)
{
    src.CreateTable({QStringLiteral("OPR"), {DaoText(QStringLiteral("OPNO"), 3), DaoText(QStringLiteral("PSD"), 100)}, {}});
    src.Execute(QStringLiteral("INSERT INTO OPR VALUES ('101', 'ok')"));
    // 37 characters fit the source's width of 100 but not the target's 10, so exactly this row,
    // the second, fails on insertion.
    src.Execute(QStringLiteral("INSERT INTO OPR VALUES ('102', 'secret-digest-too-long-for-the-target')"));
    src.Execute(QStringLiteral("INSERT INTO OPR VALUES ('103', 'ok')"));
    const QString path = dir.file(QStringLiteral("f.bak"));
    ASSERT_TRUE(Writer(&src).SaveArchive(path));
    // Used both for the existing target and as the creator of the rebuild, so both have the narrow
    // column and the same single table, and no question about the table count gets in between.
    const auto narrow = [](CDaoDatabase* db) {
        db->CreateTable({QStringLiteral("OPR"), {DaoText(QStringLiteral("OPNO"), 3), DaoText(QStringLiteral("PSD"), 10)}, {}});
    };
    narrow(&dst);
    dst.Execute(QStringLiteral("INSERT INTO OPR VALUES ('999', 'old')"));
    // Rows are counted from 1. The message gives only the table and the row number, because the
    // row's values, such as a password digest, must not be shown to the user.
    const QString question = QStringLiteral("执行下列语句出错：\n向表OPR插入第2行\n\t继续吗？");

    sink.QueueAnswer(MsgAnswer::No);
    EXPECT_FALSE(Loader(narrow).LoadArchive(path, CKvMDBBak::Restore));
    EXPECT_EQ(sink.Texts(), QStringList{question});
    // No undoes the whole restore, including the first row, which had gone in without trouble.
    EXPECT_EQ(Dump(dst, QStringLiteral("OPR")), QStringList{QStringLiteral("'999'|'old'")});

    sink.Clear();
    sink.QueueAnswer(MsgAnswer::Yes);
    EXPECT_TRUE(Loader(narrow).LoadArchive(path, CKvMDBBak::Restore));
    EXPECT_EQ(sink.Texts(), QStringList{question});
    // Yes leaves out the failed row alone and goes on with the next. The old row 999 is gone,
    // since the tables were rebuilt.
    EXPECT_EQ(Dump(dst, QStringLiteral("OPR")), (QStringList{"'101'|'ok'", "'103'|'ok'"}));
}

TEST_F(ArchiveTest, UnsupportedColumnTypeStopsTheDump)
{
    // An earlier backup under the same name: a dump that fails must leave it intact, so the new
    // archive may not overwrite it before it is complete.
    const QString path = dir.write(QStringLiteral("old.bak"), "previous backup");
    for (DaoFieldType type : {DaoFieldType::DateTime, DaoFieldType::Memo, DaoFieldType::Boolean, DaoFieldType::Byte,
                              DaoFieldType::Currency, DaoFieldType::Single}) {
        SCOPED_TRACE(int(type));
        sink.Clear();
        CDaoDatabase db;
        const QString file = dir.file(QStringLiteral("t%1.chd").arg(int(type)));
        db.Create(file);
        CreateSmallTables(&db);
        // The odd table is created after two that can be dumped, so the failure comes from a later
        // table and the message must name that one.
        db.CreateTable({QStringLiteral("Odd"), {DaoLong(QStringLiteral("N")), DaoFieldDef{QStringLiteral("X"), type, 0}}, {}});
        EXPECT_FALSE(Writer(&db).SaveArchive(path));
        EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("Odd表中有无效的栏，备份失败！")});
        EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Error);
        EXPECT_EQ(ReadFile(path), QByteArray("previous backup"));
        // The database is closed before its file is deleted, as an open file cannot be removed on
        // every platform. The final file list then also shows that no half-written archive was
        // left.
        db.Close();
        QFile::remove(file);
    }
    EXPECT_EQ(FolderFiles(), (QStringList{"2024.chd", "old.bak", "target.chd"}));
}

TEST_F(ArchiveTest, SaveToAnUnwritablePlace)
{
    CreateSmallTables(&src);
    EXPECT_FALSE(Writer(&src).SaveArchive(dir.file(QStringLiteral("no/such/folder/x.bak"))));
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("无效的文件名。")});
}

TEST_F(ArchiveTest, YearFileRebuildWritesIntoTheOpenFile)
{
    // The application object is local to this test and is handed over by address, so
    // SetKvApp(nullptr) must run before it goes out of scope. The checks here are EXPECT and not
    // ASSERT, so that last line is reached even after a failed check.
    CKvApp app;
    SetKvApp(&app);
    app.CreateYearFileTables(&src);
    src.Execute(QStringLiteral("INSERT INTO SYSTAB (NA, PY, MM) VALUES ('单位', 2024, 1)"));
    src.Execute(QStringLiteral("INSERT INTO OPR VALUES ('101', '管理员', '')"));
    const QString path = dir.file(QStringLiteral("2024.bak"));
    EXPECT_TRUE(Writer(&src).SaveArchive(path));
    // The archive starts with the year file's own tables.
    const QByteArray bytes = ReadFile(path);
    EXPECT_TRUE(bytes.contains("SYSTAB(PY,MM,NA,KJ,AN,JT,T1,T13)"));
    // indexOf gives -1 for a missing text. The line above rules that out for SYSTAB, and a missing
    // SysCsTab makes this comparison fail.
    EXPECT_LT(bytes.indexOf("SYSTAB("), bytes.indexOf("SysCsTab("));

    // Another connection on the file (another program) stays valid: it reads
    // the restored rows and writes after them.
    src.Execute(QStringLiteral("DELETE FROM OPR"));
    CDaoDatabase other;
    // Opened before the restore and kept open through it, since a connection opened afterwards
    // would prove nothing about one already in use.
    other.Open(src.GetName());
    const qint64 identity = DaoContentIdentity(&other);
    CKvMDBBak bak(&src);
    bak.m_nYear = 2024;
    EXPECT_TRUE(bak.LoadArchive(path, CKvMDBBak::Restore));
    // Whoever read the file before can tell its content was replaced, though
    // the archive was made of the file itself; again at the next restore.
    const qint64 restored = DaoContentIdentity(&other);
    EXPECT_NE(restored, identity);
    EXPECT_TRUE(bak.LoadArchive(path, CKvMDBBak::Restore));
    EXPECT_NE(DaoContentIdentity(&other), restored);
    EXPECT_NE(DaoContentIdentity(&other), identity);
    EXPECT_TRUE(sink.Texts().isEmpty()) << sink.Last().toStdString();
    EXPECT_EQ(DaoSelectString(&src, QStringLiteral("SELECT NA FROM OPR WHERE OPNO = '101'")), QStringLiteral("管理员"));
    EXPECT_EQ(DaoSelectString(&other, QStringLiteral("SELECT NA FROM OPR WHERE OPNO = '101'")),
              QStringLiteral("管理员"));
    EXPECT_EQ(other.Execute(QStringLiteral("INSERT INTO OPR VALUES ('102', '会计', '')")), 1);
    // The row written through the other connection is seen through this one, so both still work on
    // the same file: the restored operator and the new one make 2.
    EXPECT_EQ(DaoSelectLong(&src, QStringLiteral("SELECT count(*) FROM OPR")), 2);
    EXPECT_EQ(FolderFiles(), (QStringList{"2024.bak", "2024.chd", "target.chd"}));
    SetKvApp(nullptr);
}

// The records here are valid in themselves; the set of tables is what is wrong. Each refusal
// therefore has its own message naming the table, unlike the general one for a damaged archive.
TEST_F(ArchiveTest, ATableTwiceOrARequiredTableMissingIsRefusedWithNothingChanged)
{
    FillTarget();
    const QStringList before = Dump(dst, QStringLiteral("OPR"));
    const QString opr = QStringLiteral("OPR(OPNO,NA,PSD)");
    const struct
    {
        const char* what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"a table twice",
         Forge(2,
               [&](CTableDumpWriter& w) {
                   // Two complete records for the same table with different rows. Accepting both
                   // would mix their rows, or let one silently replace the other.
                   for (const char* no : {"7", "8"}) {
                       Head(w, opr, 3, 0, 0, 3, 1);
                       OprRow(w, QString::fromLatin1(no));
                   }
               }),
         QStringLiteral("备份件中的数据表“OPR”出现了不止一次，不能恢复！")},
        {"no tables at all", Forge(0, [](CTableDumpWriter&) {}), QStringLiteral("备份件中没有数据表“OPR”，不能恢复！")},
        {"a required table missing",
         Forge(1,
               [](CTableDumpWriter& w) {
                   // A valid Goods record with one row, so the refusal can only be due to the
                   // missing OPR. The count of Goods below must be 0, which shows that the 5 was
                   // not kept.
                   Head(w, QStringLiteral("Goods(Id)"), 1, 1, 0, 0, 1);
                   w.WriteLong(5);
               }),
         QStringLiteral("备份件中没有数据表“OPR”，不能恢复！")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sink.Clear();
        const QString path = dir.write(QStringLiteral("forged.bak"), c.bytes);
        CKvMDBBak bak = Loader(CreateWideTables);
        // The required tables must be set before the load. Without them an archive holding no
        // tables is not refused for what it lacks.
        bak.SetRequiredTables({QStringLiteral("OPR")});
        EXPECT_FALSE(bak.LoadArchive(path, CKvMDBBak::RestoreUnchecked));
        EXPECT_EQ(sink.Texts(), QStringList{c.message});
        EXPECT_EQ(Dump(dst, QStringLiteral("OPR")), before);
        EXPECT_EQ(DaoSelectLong(&dst, QStringLiteral("SELECT count(*) FROM Goods")), 0);
        EXPECT_EQ(FolderFiles(), (QStringList{"2024.chd", "forged.bak", "target.chd"}));
    }
}
