/*
 * Writes one small sheet to a report file and to the year database, then loads each copy through
 * CReportSource and compares the cells. A four-byte file at the end must fail to load and leave
 * the sink empty.
 */
#include "core/app/message_sink.h"
#include "formula/report_data.h"
#include "formula/report_source.h"
#include "report/engine/bb_data_type.h"
#include "report_fixture.h"
#include "scoped_user_settings.h"

#include <gtest/gtest.h>

// Formulas read report files and year-file reports through the module.
TEST_F(ReportDbTest, FormulasReadReportsThroughTheModule)
{
    ScopedUserSettings settings;
    CBbDataType module;
    module.Initialize();
    CRecordingSink sink;

    CKvarData sheet = BlankSheet(1, 2);
    sheet.arText[1] = Cell({QStringLiteral("x"), QString(), QString(), QStringLiteral("8")});
    ASSERT_TRUE(sheet.SaveToDatabase(nullptr, false, 4, QStringLiteral("2"), &db));
    const QString file = dir.file(QStringLiteral("r.JVQ"));
    ASSERT_TRUE(sheet.WriteFile(file));

    CReportSource fromFile;
    ASSERT_TRUE(fromFile.Load(file));
    EXPECT_EQ(fromFile.m_cells, sheet.arText);
    CReportSource fromBook;
    ASSERT_TRUE(fromBook.Load(path + QStringLiteral("/4/2")));
    // Report 4, sub-table 2 follow the database path. This source yields the bare value "8", while
    // the file source yields the whole cell text.
    EXPECT_EQ(fromBook.m_cells, (QStringList{QString(), QStringLiteral("8")}));

    // A damaged file is a report that cannot be read, without a message.
    CReportSource damaged;
    EXPECT_FALSE(damaged.Load(dir.write(QStringLiteral("d.JVQ"), QByteArray("\x03xyz", 4))));
    EXPECT_TRUE(sink.Texts().isEmpty());
    // Empties the factory so nothing set here outlives the test.
    SetReportDataFactory({});
}
