/*
 * Answers queries for the printer port, default font and data folder from constants and the home
 * path; the font structure is reset before its fields are set.
 */
#include "core/path/common_tools.h"

#include "core/sys/log_font.h"

#include <QDir>

bool CCommonTools::GetPrinterPort(const QString& printerName, QString& port)
{
    port.clear();
    return true;
}

void CCommonTools::GetDefaultFont(LogFont* out)
{
    *out = LogFont();
    out->lfHeight = 16;
    out->lfWeight = 400;
    out->lfCharSet = 134;   // GB2312
    out->lfPitchAndFamily = 32;
    out->lfFaceName = QStringLiteral("宋体");
}

QString CCommonTools::GetDataDrive()
{
    return QDir::homePath() + QStringLiteral("/朔禾岚数据/");
}
