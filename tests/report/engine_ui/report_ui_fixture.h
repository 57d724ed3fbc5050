/*
 * Gives each test its own year file in a temporary folder, with the report tables created and an
 * operator logged in. Tests reach the file through Db(), put reports and sub-tables into it with
 * the Add helpers, and run the code under test. Opened documents collect in shown and messages in
 * sink. The application is also set as the global one, so TearDown has to undo that.
 */
#pragma once

#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "report/engine/bb_data_type.h"
#include "report/engine/kvar_data.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_doc_template.h"
#include "report/engine/report_tables.h"
#include "test_year_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

// An application with the report module logged in on "2026.chd" as
// operator 102 (every right) or another; report windows are
// "made" by a maker that records the documents shown.
class ReportUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application takes ownership below; the plain pointer is kept only for access.
        reports = new CBbDataType;
        reports->m_nModuleId = CBbDataType::kModuleId;
        app.AddDataType(std::unique_ptr<CKvDataType>(reports));
        path = dir.file(QStringLiteral("2026.chd"));
        TestYearFile::Make(app, path, 2026);
        {
            // The block closes this connection before the login opens the file.
            CDaoDatabase db;
            db.Open(path);
            ReportTables::CreateReportTables(&db);
        }
        Login(QStringLiteral("102"));
        SetKvApp(&app);
        KvarDocTemplate().SetWindowMaker([this](CKvarDoc& doc, bool) {
            // Returning true reports the window as made, though none exists.
            shown << &doc;
            return true;
        });
    }
    void TearDown() override
    {
        // Documents are closed while the application and its database are still there.
        KvarDocTemplate().CloseAll();
        KvarDocTemplate().SetWindowMaker(nullptr);
        SetKvApp(nullptr);
    }

    void Login(const QString& operatorNo)
    {
        ASSERT_TRUE(app.GetEnv().Open(path, operatorNo, false, QStringLiteral("chd")));
        app.GetEnv().LoadRights();
    }
    CDaoDatabase* Db() { return app.GetEnv().GetDatabase(); }

    // A stored report of 2 x 2 cells.
    void AddReport(int nNo, const QString& name, const QString& modifyPassword = QString())
    {
        CKvarData sheet;
        sheet.nRowNum = sheet.nColNum = 2;
        sheet.FitArraysToCounts();
        sheet.sNa = sheet.sTitle = name;
        sheet.sCopyRight = CKvarData::Magic();
        sheet.sWritePsd = modifyPassword;
        ASSERT_TRUE(sheet.SaveAllToDatabase(nNo, QString(), false, Db()));
    }
    void AddSubTable(int nNo, const QString& sub, const QString& name)
    {
        Db()->Execute(QStringLiteral("INSERT INTO bbInfo7 (nNo, sSubNo, sNa, srptNo) VALUES (?, ?, ?, '')"),
                      {nNo, sub, name});
    }

    // Declared before app and so destroyed after it: the folder outlives the application that has
    // the file open.
    TempDir dir;
    QString path;
    CKvApp app;
    CBbDataType* reports = nullptr;
    QList<CKvarDoc*> shown;
    CRecordingSink sink;
};
