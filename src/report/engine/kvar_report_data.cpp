/*
 * Reads other reports for the formula engine through CKvarData's own loaders, each factory call
 * giving a fresh reader with its own sheet.
 */
#include "report/engine/kvar_report_data.h"

bool CKvarReportData::ReadFile(const QString& path)
{
    QString message;
    return m_sheet.ReadFile(path, false, &message);
}

bool CKvarReportData::LoadByReference(const QString& reference)
{
    return m_sheet.LoadByReference(reference, nullptr);
}

void CKvarReportData::Install()
{
    SetReportDataFactory([] { return std::make_unique<CKvarReportData>(); });
}
