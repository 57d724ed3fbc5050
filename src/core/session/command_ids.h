#pragma once

// Command ids of the application's system, administration and basic-settings
// commands (43xxx system and shared commands, 44xxx module commands, 576xx
// the framework's standard file commands).
namespace CommandId {
constexpr int FileNew = 57600;             // 新建
constexpr int FileOpen = 57601;            // 打开
constexpr int FilePrintSetup = 57606;      // 打印设置
constexpr int Calculator = 43002;          // 计算器
constexpr int Login = 43100;               // 操作环境注册
constexpr int Operators = 43104;           // 操作员及操作权限
constexpr int Password = 43105;            // 操作员口令设置与更改
constexpr int NewYearFile = 43107;         // 建立新年度数据文件
constexpr int YearFileInfo = 43108;        // 年度文件信息
constexpr int YearEnd = 43109;             // 年末转账
constexpr int BusinessMonth = 43110;       // 设置业务月
constexpr int CompactDataFile = 43113;     // 整理当前年度数据文件
constexpr int CompactLogFile = 43114;      // 整理当前年度日志文件
constexpr int ViewLog = 43115;             // 查看日志
constexpr int Backup = 43117;              // 数据备份
constexpr int Restore = 43118;             // 数据恢复
constexpr int DataCheck = 43123;           // 数据关系检测
constexpr int SpecialPrintSetup = 43124;   // 特殊打印设置
constexpr int SqlTool = 43130;             // SQL语言数据维护
constexpr int ImportInterfaceData = 43131; // 导入标准接口数据
constexpr int ExportInterfaceData = 43132; // 导出标准接口数据

constexpr int Warehouses = 44201;          // 仓库
constexpr int GoodsCatalog = 44202;        // 存货目录设置
constexpr int CustomerCatalog = 44203;     // 往来客户设置
constexpr int SalePrices = 44204;          // 销售价格设置
constexpr int StockLimits = 44206;         // 储量设置
constexpr int GoodsOpening = 44207;        // 存货年初余额
constexpr int DataFormat = 44208;          // 数据格式
constexpr int AccountingMethod = 44210;    // 核算方法
constexpr int BillPriceKind = 44219;       // 开单价种
constexpr int MoneyAccounts = 44225;       // 货币资金帐户设置
constexpr int AccountOpening = 44229;      // 往来帐年初余额
} // namespace CommandId
