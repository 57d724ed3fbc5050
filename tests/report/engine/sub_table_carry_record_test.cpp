// A carry record beside a report kept in files that no save of that report
// could have left: the next open refuses it as damaged, names it, drops it
// and changes no sub-table file, whatever counts it holds.
#include "address_space_limit.h"
#include "kvar_doc_fixture.h"
#include "qstring_printer.h"
#include "report/engine/sub_table_carry.h"

#include <QFile>

#include <climits>

namespace {

QByteArray BytesOfFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(ReportFileDocTest, ACarryRecordNoSaveOfTheReportLeftIsRefusedAsDamaged)
{
    // The report has 2 columns and 3 rows after the changes.
    struct Case
    {
        const char* name;
        QList<KvarRowColChange> changes;
    };
    const Case cases[] = {
        {"deletion counts whose sum overflows", {{0, 1, -2147418368, -100662785}}},
        {"the largest deletion", {{0, 0, 0, INT_MIN}}},
        {"an insertion of more rows than the report has", {{0, 0, 0, 5}}},
        {"an insertion past the report's last row", {{0, 3, 0, 1}}},
        {"a deletion past the report's last row", {{0, 4, 0, -2}}},
        {"a column and row change of opposite signs", {{0, 0, 1, -1}}},
        {"a sheet too large on the way", {{0, 0, 0, 20000000}, {0, 0, 0, -20000000}}},
    };
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::number(++folder);
        const QString report = WriteReport(name + QStringLiteral("/r.JVQ"), 2, 3);
        const QString sub = WriteSub(name + QStringLiteral("/r/1.BSJ"), 2, 3, QStringLiteral("值"));
        const QByteArray subBefore = BytesOfFile(sub);
        {
            // A record as a save killed after writing the report file leaves it.
            CSubTableCarry carry(report, c.changes, 2, 3);
            QString error;
            ASSERT_TRUE(carry.Prepare(sub, subBefore, subBefore + "x", &error)) << error.toStdString();
            ASSERT_TRUE(carry.MarkPending(BytesOfFile(report), &error)) << error.toStdString();
        }
        ASSERT_TRUE(CSubTableCarry::IsPending(report));
        sink.Clear();
        CKvarDoc doc;
        {
            const AddressSpaceLimit limit(256 << 20); // nothing sized by the record's counts
            ASSERT_TRUE(OpenFile(doc, report));
        }
        EXPECT_EQ(sink.Texts(), QStringList{QDir::toNativeSeparators(CSubTableCarry::RecordPath(report))
                                            + QStringLiteral("\n\n报表行栏增减的记录已损坏，已删除！")});
        EXPECT_FALSE(CSubTableCarry::IsPending(report));
        EXPECT_EQ(BytesOfFile(sub), subBefore);
        EXPECT_EQ(doc.Sheet().nRowNum, 3);
    }
}

// A record that names one sub-table file more than once is none a save
// left: refused as damaged before any file is written.
TEST_F(ReportFileDocTest, ACarryRecordNamingAFileTwiceIsRefusedAsDamaged)
{
    const QString report = WriteReport(QStringLiteral("twice/r.JVQ"), 2, 4);
    const QString sub = WriteSub(QStringLiteral("twice/r/1.BSJ"), 2, 3, QStringLiteral("值"));
    const QByteArray subBefore = BytesOfFile(sub);
    {
        CSubTableCarry carry(report, {{0, 1, 0, 1}}, 2, 4);
        QString error;
        int code = 0;
        const std::optional<QByteArray> carried = carry.Carried(sub, subBefore, &code);
        ASSERT_TRUE(carried);
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(carry.Prepare(sub, subBefore, *carried, &error)) << error.toStdString();
        ASSERT_TRUE(carry.MarkPending(BytesOfFile(report), &error)) << error.toStdString();
    }
    sink.Clear();
    CKvarDoc doc;
    ASSERT_TRUE(OpenFile(doc, report));
    EXPECT_EQ(sink.Texts(), QStringList{QDir::toNativeSeparators(CSubTableCarry::RecordPath(report))
                                        + QStringLiteral("\n\n报表行栏增减的记录已损坏，已删除！")});
    EXPECT_FALSE(CSubTableCarry::IsPending(report));
    EXPECT_EQ(BytesOfFile(sub), subBefore);
}
