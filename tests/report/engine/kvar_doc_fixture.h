/*
 * Gives document tests a ready store to open reports from, either the year file's database or
 * report files on disk. The database fixture stores report 5 before each test, and its helpers add
 * sub-tables and open a document by number and sub-number. The file fixture builds on it, writes
 * mother and sub-table files under the test folder and opens them by path. A mother report has to
 * be stored before its sub-tables, because these start from a copy of it.
 */
#pragma once

#include "core/app/message_sink.h"
#include "core/db/dao_statement.h"
#include "fake_report_ui.h"
#include "report/engine/kvar_doc.h"
#include "report_fixture.h"

#include <QDir>
#include <QFileInfo>

// The report document over a year file and over report files.

// Report 5 "资产负债表" (2 rows, 3 columns) in the year file.
class ReportDocTest : public ReportDbTest
{
protected:
    void SetUp() override
    {
        // The base goes first, as Store writes through db.
        ReportDbTest::SetUp();
        Store(5, SampleSheet());
    }

    void Store(int nNo, CKvarData sheet, const QString& sub = QString())
    {
        // A failed ASSERT returns from this helper alone; the calling test runs on unless it
        // checks for fatal failures.
        ASSERT_TRUE(sheet.SaveAllToDatabase(nNo, sub, false, &db));
    }

    // Sub-table values, one per cell of the 2 x 3 sample, stored under sub.
    void StoreSub(int nNo, const QString& sub, const QString& value)
    {
        // Starts from the stored mother sheet, so report nNo must already exist under the empty
        // sub-number.
        CKvarData sheet;
        ASSERT_TRUE(sheet.LoadFromDatabase(nNo, QString(), false, &db));
        for (int i = 0; i < sheet.arText.size(); ++i)
            ReportCellText::SetCellPart(sheet.arText[i], value + QString::number(i), ReportCellText::ChildValue);
        sheet.sTitle = QStringLiteral("月");
        ASSERT_TRUE(sheet.SaveAllToDatabase(nNo, sub, false, &db));
    }

    // Report 5 "资产负债表", blank 2 x 3, with each sub-table's values
    // ("1:0" to "1:5" in sub-table 1).
    void StoreReportWithSubTables(const QStringList& subs)
    {
        CKvarData blank = BlankSheet(2, 3); // cells with a mother text take no value
        blank.sNa = QStringLiteral("资产负债表");
        // Stored under number 5 again, where SetUp has already put the sample.
        Store(5, blank);
        for (const QString& s : subs)
            StoreSub(5, s, s + u':');
    }

    void Open(CKvarDoc& doc, int nNo, const QString& sub = QString(), bool readOnly = false)
    {
        // Database, numbers and mode are all set before OnOpenDocument, which gets an empty path
        // and so has only these to find the report by.
        doc.SetDatabase(&db);
        doc.SetNumber(nNo);
        doc.SetSubNumber(sub);
        doc.SetReadOnly(readOnly);
        doc.SetDatabaseFormat(true);
        ASSERT_TRUE(doc.OnOpenDocument(QString()));
        doc.SetPathName();
    }

    QStringList SubValues(int nNo, const QString& sub)
    {
        QStringList out;
        // The fixed order lets a test compare the result with a literal list; no matching rows
        // give an empty one.
        CDaoStatement st(&db, QStringLiteral("SELECT nx, ny, sValue FROM bbInfo6 WHERE nNo = ? AND sSubNo = ? "
                                             "ORDER BY ny, nx"));
        st.Bind({nNo, sub});
        while (st.Step())
            out << QStringLiteral("%1,%2=%3").arg(st.ColumnInt(0)).arg(st.ColumnInt(1)).arg(st.ColumnText(2));
        return out;
    }

    // gtest builds a new fixture object for each test, so both members start afresh.
    CRecordingSink sink;
    CFakeReportUi ui;
};

class ReportFileDocTest : public ReportDocTest
{
protected:
    // Takes columns before rows, the reverse of BlankSheet. Cell i gets "m" and its index as the
    // middle of its three parts.
    QString WriteReport(const QString& name, int columns, int rows)
    {
        CKvarData sheet = BlankSheet(rows, columns);
        sheet.sCopyRight = CKvarData::Magic();
        for (int i = 0; i < sheet.arText.size(); ++i)
            sheet.arText[i] = Cell({QString(), QStringLiteral("m%1").arg(i), QString()});
        const QString path = dir.file(name);
        QDir().mkpath(QFileInfo(path).path());
        // EXPECT, because ASSERT cannot be used in a function that returns a value; the path comes
        // back even if the write failed.
        EXPECT_TRUE(sheet.WriteFile(path));
        return path;
    }
    // Unlike a mother file, this holds bare values without cell parts: 3 columns, 2 rows and value
    // "s" give "s0" to "s5".
    QString WriteSub(const QString& name, int columns, int rows, const QString& value)
    {
        CKvarData sheet;
        sheet.nColNum = columns;
        sheet.nRowNum = rows;
        for (int i = 0; i < columns * rows; ++i)
            sheet.arText << value + QString::number(i);
        const QString path = dir.file(name);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(sheet.WriteFile(path));
        return path;
    }
    // Hands back the result instead of asserting it, so a test can also expect an open to fail.
    bool OpenFile(CKvarDoc& doc, const QString& path, bool readOnly = false)
    {
        doc.SetDatabaseFormat(false);
        doc.SetReadOnly(readOnly);
        return doc.OnOpenDocument(path);
    }
};
