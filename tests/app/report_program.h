#pragma once

#include "report/engine/kvar_data.h"
#include "report/engine/report_tables.h"
#include "running_program.h"

// The running program on a year file holding report 5 "资产负债表"
// (3 rows, 4 columns).
class ReportProgram : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        CDaoDatabase db;
        db.Open(m_login.file);
        ReportTables::CreateReportTables(&db);
        CKvarData sheet;
        sheet.nRowNum = 3;
        sheet.nColNum = 4;
        sheet.FitArraysToCounts();
        sheet.sCopyRight = CKvarData::Magic();
        sheet.sNa = sheet.sTitle = QStringLiteral("资产负债表");
        ASSERT_TRUE(sheet.SaveAllToDatabase(5, QString(), false, &db));
    }
};
