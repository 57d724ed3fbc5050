#include "report/engine/bb_data_type.h"

#include "report/engine/kvar_report_data.h"

void CBbDataType::Register()
{
    m_nModuleId = kModuleId;
    m_nResourceId = kResourceId;
    m_sTabLabel = QStringLiteral("报表");
    // Formulas read other reports through the report module.
    CKvarReportData::Install();
    CKvDataType::Register();
}

void CBbDataType::GetRights(QStringList& items, QStringList& names)
{
    items << QStringLiteral("01") << QStringLiteral("02") << QStringLiteral("03") << QStringLiteral("04");
    names << QStringLiteral("报表文件组格式设置") << QStringLiteral("报表文件组的格式指定") << QStringLiteral("导出报表")
          << QStringLiteral("载入报表");
}

void CBbDataType::GetLogOperations(QList<int>& codes, QStringList& names)
{
    codes << 0 << 1;
    names << QStringLiteral("报表文件组格式设置") << QStringLiteral("报表文件组的格式指定");
}
