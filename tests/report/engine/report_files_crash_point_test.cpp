// Every save and open of a report kept in files stopped at each step that
// changes a file (CFileSteps: a write, a naming, a removal, the lock's
// among them), for k = 1, 2, ... until a run goes through; after each stop
// the report's files are opened afresh: every value stands beside its own
// text in every file, a save reported done is on the disk, the carry
// record is gone or finished, and no lock is left that blocks a save.
#include "core/path/file_steps.h"
#include "qstring_printer.h"
#include "report_files_fixture.h"

#include <QRegularExpression>

#include <cstdio>
#include <ostream>

namespace {

enum class FilesRun {
    PlainSave,    // a text of the report, a carry of a row still waiting for a file
    RowSave,      // a row inserted, carried into every sub-table file
    SubTableSave, // a value of a sub-table
    CarryOnOpen,  // an open after a row save stopped once the report file was written
    FinishOnOpen, // an open once a file the row save could not read can be read
};

struct FilesRunCase
{
    const char* name;
    FilesRun run;
};

void PrintTo(const FilesRunCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReportFilesCrashPointTest : public ReportFileCarryTest, public testing::WithParamInterface<FilesRunCase>
{
protected:
    void TearDown() override
    {
        CFileSteps::StopAt(0);
        ReportFileCarryTest::TearDown();
    }

    // A row inserted before row 1 and saved, the second sub-table file
    // unreadable: the carry waits for it.
    void SaveARowLeavingOneFileBehind()
    {
        damaged = Bytes(subs[1]);
        Put(subs[1], "damaged");
        CKvarDoc doc;
        ASSERT_TRUE(OpenFile(doc, report));
        ASSERT_TRUE(doc.InsertRowsColumns(-1, 1, 0, 1));
        EXPECT_FALSE(doc.DoFileSave());
        ASSERT_TRUE(CSubTableCarry::IsPending(report));
    }

    // What is on the disk before the run.
    void Prepare(FilesRun run)
    {
        damaged.clear();
        switch (run) {
        case FilesRun::PlainSave: SaveARowLeavingOneFileBehind(); break;
        case FilesRun::SubTableSave: {
            // The first sub-table's first value is typed in the run.
            CKvarDoc doc;
            ASSERT_TRUE(OpenFile(doc, subs[0]));
            doc.SetCellText(1, 0, QString());
            doc.SetChangeCount(3, 1);
            ASSERT_TRUE(doc.DoFileSave());
            break;
        }
        case FilesRun::CarryOnOpen: LeaveARowSaveKilledAfterTheReportFile(); break;
        case FilesRun::FinishOnOpen:
            SaveARowLeavingOneFileBehind();
            Put(subs[1], damaged);
            damaged.clear();
            break;
        case FilesRun::RowSave: break;
        }
    }

    // The run, stopped at its k-th step; whether it reported a save done.
    bool Run(FilesRun run, int k)
    {
        CKvarDoc doc;
        const bool subTable = run == FilesRun::SubTableSave;
        const bool opens = run == FilesRun::CarryOnOpen || run == FilesRun::FinishOnOpen;
        if (opens)
            CFileSteps::StopAt(k);
        if (!OpenFile(doc, subTable ? subs[0] : report) || opens)
            return false;
        if (run == FilesRun::PlainSave)
            doc.SetCellText(0, 0, QStringLiteral("行0甲"));
        if (run == FilesRun::RowSave && !doc.InsertRowsColumns(-1, 1, 0, 1))
            return false;
        if (subTable)
            doc.SetCellText(1, 0, QStringLiteral("值0"));
        doc.SetChangeCount(doc.EditState(), 1);
        CFileSteps::StopAt(k);
        return doc.DoFileSave();
    }

    // Every file opens without a word, each value beside its own text ("值N"
    // beside "行N..."), and the report and every sub-table with the same rows.
    void ExpectEveryFileInStep(int rows)
    {
        for (const QString& path : QStringList{report} + subs) {
            SCOPED_TRACE(path.toStdString());
            sink.Clear();
            CKvarDoc doc;
            ASSERT_TRUE(OpenFile(doc, path)) << sink.Last().toStdString();
            EXPECT_TRUE(sink.Texts().isEmpty()) << sink.Last().toStdString();
            EXPECT_EQ(doc.Sheet().nRowNum, rows);
            static const QRegularExpression number(QStringLiteral("^行(\\d+)"));
            for (int r = 0; r < doc.Sheet().nRowNum; ++r) {
                const QRegularExpressionMatch text = number.match(doc.GetCellPartText(0, r, 0));
                const QString value = doc.GetCellPartText(1, r, 3);
                EXPECT_TRUE(value.isEmpty() || (text.hasMatch() && value == u'值' + text.captured(1)))
                    << "row " << r << ": " << value.toStdString();
            }
        }
        EXPECT_FALSE(CSubTableCarry::IsPending(report));
    }

    QByteArray damaged; // the good bytes of a sub-table file made unreadable
};

TEST_P(ReportFilesCrashPointTest, EveryStopLeavesTheFilesInStep)
{
    const FilesRun run = GetParam().run;
    int points = 0;
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        MakeFiles(QStringLiteral("k%1").arg(k));
        ASSERT_NO_FATAL_FAILURE(Prepare(run));
        sink.Clear();
        const bool done = Run(run, k);
        const bool stopped = CFileSteps::Stopped();
        CFileSteps::StopAt(0);
        if (!damaged.isEmpty())
            Put(subs[1], damaged);
        // A save reported done is on the disk whole.
        const bool rowSaved = (run == FilesRun::RowSave && done) || run == FilesRun::CarryOnOpen
                              || run == FilesRun::FinishOnOpen || run == FilesRun::PlainSave;
        if (done) {
            CKvarDoc saved;
            ASSERT_TRUE(OpenFile(saved, run == FilesRun::SubTableSave ? subs[0] : report));
            if (run == FilesRun::PlainSave) {
                EXPECT_EQ(saved.GetCellPartText(0, 0, 0), QStringLiteral("行0甲"));
            } else if (run == FilesRun::SubTableSave) {
                EXPECT_EQ(saved.GetCellPartText(1, 0, 3), QStringLiteral("值0"));
            }
        }
        if (run == FilesRun::RowSave && !done) {
            // Not reported done: the row may or may not have been saved.
            CKvarDoc now;
            ASSERT_TRUE(OpenFile(now, report));
            ExpectEveryFileInStep(now.Sheet().nRowNum);
        } else {
            ExpectEveryFileInStep(rowSaved ? 4 : 3);
        }
        // The next save finds no lock in its way.
        {
            CKvarDoc next;
            ASSERT_TRUE(OpenFile(next, report));
            next.SetCellText(0, 2, QStringLiteral("行2乙"));
            next.SetChangeCount(0, 1);
            sink.Clear();
            EXPECT_TRUE(next.DoFileSave()) << sink.Last().toStdString();
        }
        if (!stopped)
            break;
        ++points;
    }
    std::printf("%s: %d crash points\n", GetParam().name, points);
    EXPECT_GT(points, 0);
}

INSTANTIATE_TEST_SUITE_P(ReportFiles, ReportFilesCrashPointTest,
                         testing::Values(FilesRunCase{"PlainSave", FilesRun::PlainSave},
                                         FilesRunCase{"RowSave", FilesRun::RowSave},
                                         FilesRunCase{"SubTableSave", FilesRun::SubTableSave},
                                         FilesRunCase{"CarryOnOpen", FilesRun::CarryOnOpen},
                                         FilesRunCase{"FinishOnOpen", FilesRun::FinishOnOpen}),
                         [](const testing::TestParamInfo<FilesRunCase>& info) { return info.param.name; });

} // namespace
