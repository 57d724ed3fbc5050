#pragma once

// Group numbers of the parameter table SysCsTab. The settings database and
// every year file hold a table of this shape; each subsystem owns its groups.
namespace SysCsGroup {
// Settings: item 0 "日志开关" ("0" = off). Year file: item 0 the linked
// accounting book's pattern ("对应会计账务文件").
constexpr long LogSwitchOrBookPattern = 0;
constexpr long AccountingOptions = 1;     // year file: items 0..8 options, 10 billing price kind
constexpr long BusinessMonths = 4;        // year file: items 1..12 start dates, 13 year end
constexpr long ListLengths = 5;           // year file: item = description list, value = its length
constexpr long CostedMonths = 6;          // year file: item = month, value = operator
constexpr long WarehouseCaptions = 10;
constexpr long ItemCaptions = 11;
constexpr long SalePriceKinds = 12;
constexpr long PartyCaptionsFirst = 20;   // 20..23 by party kind
constexpr long PartyCaptionsLast = 23;
constexpr long BillCaptionsFirst = 40;    // 40..45 by business type
constexpr long BillCaptionsLast = 45;
constexpr long FindHistoryFirst = 1000;   // 1000..1002 find and replace histories
constexpr long FindHistoryLast = 1002;
constexpr long FindCheckBox = 1003;
constexpr long TemplateBoxLayout = 1201;  // settings: -1 layout, -2 last tab, module id: list style
constexpr long TextExportColumns = 1358;
constexpr long QueryStrings = 9000;       // settings: named list, item = form kind, list = form
constexpr long WindowPositions = 9001;    // settings: item = dialog id
constexpr long ListPrintSettings = 9002;
constexpr long DataCheckTopics = 9005;    // year file
constexpr long LastBackupFile = 9006;     // settings: item 1
constexpr long StructureFileFolders = 9009; // settings: items 10, 11
constexpr long ReportExchange = 9010;     // settings
constexpr long FileStamp = 9133;          // year file: item 1 format version, item 2 product and version
constexpr long InitialPassword = 9134;    // settings: item 1 the first operators' password, digest form only
} // namespace SysCsGroup
