// The carry record of a report kept in files, beside a save or open that
// goes wrong: it is kept and named while the report file is none it knows,
// a file takes the rows once however often the record is read, a record
// that cannot be written stops the open, and a file that took the rows
// leaves the record.
#include "file_size_limit.h"
#include "qstring_printer.h"
#include "report_files_fixture.h"

namespace {

class ReportFilesRecordTest : public ReportFileCarryTest
{
protected:
    // A row inserted before row 1 and saved while the given sub-table
    // files cannot be read: their good bytes are returned.
    QList<QByteArray> SaveARowPast(const QList<int>& unreadable)
    {
        QList<QByteArray> good;
        for (int i : unreadable) {
            good << Bytes(subs[i]);
            Put(subs[i], "damaged");
        }
        CKvarDoc doc;
        EXPECT_TRUE(OpenFile(doc, report));
        EXPECT_TRUE(doc.InsertRowsColumns(-1, 1, 0, 1));
        EXPECT_FALSE(doc.DoFileSave());
        EXPECT_TRUE(CSubTableCarry::IsPending(report));
        return good;
    }
};

// The report file written by a program that keeps no record, while the
// rows wait for files: the record is kept, and the open names the files
// still waiting and the record, instead of dropping it.
TEST_F(ReportFilesRecordTest, ARecordThatDoesNotKnowTheReportFileIsKeptAndNamed)
{
    MakeFiles(QStringLiteral("a"));
    const QList<QByteArray> good = SaveARowPast({0, 1, 2});
    CKvarData foreign;
    ASSERT_TRUE(foreign.ReadFile(report));
    foreign.arText[foreign.CellIndex(0, 0)] = Cell({QStringLiteral("行0改"), QString(), QString()});
    ASSERT_TRUE(foreign.WriteFile(report));
    for (int i = 0; i < 3; ++i)
        Put(subs[i], good[i]);
    sink.Clear();
    CKvarDoc doc;
    ASSERT_TRUE(OpenFile(doc, report));
    // The files in any order.
    const auto lines = [](const QString& text) {
        QStringList list = text.split(u'\n');
        list.sort();
        return list;
    };
    ASSERT_EQ(sink.Texts().size(), 1);
    EXPECT_EQ(lines(sink.Last()), lines(CSubTableCarry::UnmatchedRecordMessage(report, subs)));
    EXPECT_TRUE(CSubTableCarry::IsPending(report));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Bytes(subs[i]), good[i]);
}

// A file left behind is carried from the bytes it has when it can be
// read: a record that cannot be written then stops the open before the
// file changes, and once it can be, the file takes the row once, however
// often the record is read again.
TEST_F(ReportFilesRecordTest, AFileTakesTheRowsOnceAndAnUnwritableRecordStopsTheOpen)
{
    MakeFiles(QStringLiteral("b"));
    const QList<QByteArray> good = SaveARowPast({1, 2});
    // The first of them readable again, the other not yet.
    Put(subs[1], good[0]);
    const QByteArray record = Bytes(CSubTableCarry::RecordPath(report));
    sink.Clear();
    {
        const FileSizeLimit full(rlim_t(record.size()) + 32); // less than it takes with more marks
        CKvarDoc doc;
        EXPECT_FALSE(OpenFile(doc, report));
    }
    ASSERT_FALSE(sink.Texts().isEmpty());
    EXPECT_TRUE(sink.Texts().first().startsWith(CSubTableCarry::UnwrittenRecordMessage(report, QString())))
        << sink.Texts().first().toStdString();
    EXPECT_EQ(Bytes(subs[1]), good[0]);
    EXPECT_EQ(Bytes(CSubTableCarry::RecordPath(report)), record);

    // With room again: carried, and opens after it carry nothing again.
    for (int open = 0; open < 3; ++open) {
        CKvarDoc doc;
        ASSERT_TRUE(OpenFile(doc, report));
    }
    Put(subs[2], good[1]);
    ExpectEverySubTableInStep();
}

// A file that took the rows and was saved again afterwards leaves the
// record: it is never named as one the rows did not reach.
TEST_F(ReportFilesRecordTest, AFileThatTookTheRowsLeavesTheRecord)
{
    MakeFiles(QStringLiteral("c"));
    const QList<QByteArray> good = SaveARowPast({1});
    {
        CKvarDoc doc;
        ASSERT_TRUE(OpenFile(doc, subs[0]));
        doc.SetCellText(1, 0, QString());
        doc.SetChangeCount(3, 1);
        sink.Clear();
        ASSERT_TRUE(doc.DoFileSave());
        EXPECT_EQ(sink.Texts(), QStringList{LeftBehind(report, subs[1])});
    }
    Put(subs[1], good[0]);
    sink.Clear();
    CKvarDoc doc;
    ASSERT_TRUE(OpenFile(doc, subs[1]));
    EXPECT_TRUE(sink.Texts().isEmpty()) << sink.Last().toStdString();
    EXPECT_FALSE(CSubTableCarry::IsPending(report));
    EXPECT_EQ(doc.Sheet().nRowNum, 4);
    EXPECT_EQ(doc.GetCellPartText(1, 2, 3), QStringLiteral("值1"));
}

} // namespace
