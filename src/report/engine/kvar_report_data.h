#pragma once

#include "formula/report_data.h"
#include "report/engine/kvar_data.h"

// The formula engine's reader of other reports: report and sub-table files
// and reports named by a database reference, read into a sheet without a
// message (a formula that cannot read its report fails with its own error).
class CKvarReportData : public IReportData
{
public:
    bool ReadFile(const QString& path) override;
    bool LoadByReference(const QString& reference) override;
    int RowCount() const override { return m_sheet.nRowNum; }
    int ColumnCount() const override { return m_sheet.nColNum; }
    QStringList CellTexts() const override { return m_sheet.arText; }

    // Installs this reader for the formula engine (SetReportDataFactory).
    static void Install();

private:
    CKvarData m_sheet;
};
