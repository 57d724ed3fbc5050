#pragma once

// Every command id of the program, declared once. A command is registered
// with its handler and its enable rule in a command table; menus, tool bars
// and context menus carry these ids, and the window that has focus answers
// the ones it registered. 430xx are shared commands of dialogs, lists,
// trees and views, 431xx the system and administration commands, 432xx and
// 434xx commands of particular windows, 44xxx the module commands, 576xx
// the standard file, edit and help commands.
namespace CommandId {

// ---- Shared by dialogs, lists, trees and views ----
constexpr int Calculator = 43002;        // 计算器
constexpr int New = 43004;               // 新增
constexpr int Open = 43005;              // 打开
constexpr int Modify = 43006;            // 修改
constexpr int Delete = 43007;            // 删除
constexpr int ViewIcons = 43008;         // 大图标
constexpr int ViewSmallIcons = 43009;    // 小图标
constexpr int ViewList = 43010;          // 列表
constexpr int ViewDetails = 43011;       // 详细资料
constexpr int LevelUp = 43012;           // 上一层 (Left arrow)
constexpr int LevelDown = 43013;         // 下一层 (Right arrow)
constexpr int CoordinateChart = 43019;   // 打印坐标图
constexpr int BackgroundPicture = 43022; // 改变背景图案...
constexpr int InvertSelection = 43025;   // 反向选择

// ---- System and administration; the main window's bars ----
constexpr int Login = 43100;               // 操作环境注册
constexpr int TemplateBox = 43101;         // 模板框 (the bar's control id too)
constexpr int OutBox = 43102;              // 信息框 (the bar's control id too)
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
constexpr int ToolBar = 43120;             // 工具栏 (the bar's control id too)
constexpr int StatusBar = 43121;           // 状态栏 (the bar's control id too)
constexpr int RenameModule = 43122;        // 修改模块标签标题 ...
constexpr int DataCheck = 43123;           // 数据关系检测
constexpr int SpecialPrintSetup = 43124;   // 特殊打印设置
constexpr int SqlTool = 43130;             // SQL语言数据维护
constexpr int ImportInterfaceData = 43131; // 导入标准接口数据
constexpr int ExportInterfaceData = 43132; // 导出标准接口数据

// ---- Particular windows ----
constexpr int ToggleRights = 43116;     // 收授操作权 (the operators dialog's rights list)
constexpr int RestoreDefaults = 43203;  // 恢复默认值 (special print fields)
constexpr int VariableDefaults = 43204; // 恢复默认值 (variable table)
constexpr int PickKey = 43201;          // F2 in a bill: the picker or the serial number of the current cell
constexpr int FindMaxNumber = 43202;    // 查找最大流水号 (bill views)

// ---- The report window ----
constexpr int ReportVariables = 43119;        // 变量表...
constexpr int ReportBold = 32787;             // 字体加粗
constexpr int ReportFont = 43301;             // 字体 ...
constexpr int ReportLines = 43303;            // 表线、背景色 ...
constexpr int ReportInsertRowsCols = 43302;   // 增加行、栏 ...
constexpr int ReportCellLayout = 43304;       // 单元格版面 ...
constexpr int ReportRowColSizes = 43305;      // 设置行高、栏宽 ...
constexpr int ReportFormatBar = 43306;        // 对话栏 (the format bar's control id too)
constexpr int ReportItalic = 43308;           // 斜体字
constexpr int ReportUnderline = 43309;        // 加下划线
constexpr int ReportAlignLeft = 43310;        // 居左
constexpr int ReportAlignCentre = 43311;      // 居中
constexpr int ReportAlignRight = 43312;       // 居右
constexpr int ReportMotherState = 43313;      // 母表状态
constexpr int ReportChildState = 43314;       // 子表状态
constexpr int ReportAuditState = 43315;       // 审核公式状态
constexpr int ReportFetchState = 43316;       // 取数公式状态
constexpr int ReportDeleteRowsCols = 43317;   // 删除行、栏 ...
constexpr int ReportNumberFormat = 43318;     // 单元格数值格式...
constexpr int ReportCalculate = 43319;        // 报表计算
constexpr int ReportAudit = 43320;            // 报表审核
constexpr int ReportSummary = 43323;          // 报表汇总
constexpr int ReportPasswords = 43324;        // 报表加密...
constexpr int ReportPrintRows = 43325;        // 逐行打印
constexpr int ReportPrintColumns = 43326;     // 逐栏打印
constexpr int ReportDistribute = 43327;       // 分散居中
constexpr int ReportSpanLeft = 43328;         // 跨栏居左
constexpr int ReportSpanCentre = 43329;       // 跨栏居中
constexpr int ReportSpanRight = 43330;        // 跨栏居右
constexpr int ReportSpanDistribute = 43331;   // 跨栏分散居中
constexpr int ReportSpanTop = 43332;          // 跨行靠上
constexpr int ReportSpanBottom = 43333;       // 跨行靠下
constexpr int ReportVCentre = 43334;          // 垂直居中
constexpr int ReportSpanVCentre = 43335;      // 跨行居中
constexpr int ReportFrameThickGridThin = 43336; // 框粗网细
constexpr int ReportFrameThickNoGrid = 43337;   // 框粗网无
constexpr int ReportAllThin = 43338;          // 框网皆细
constexpr int ReportFrameThick = 43339;       // 框粗
constexpr int ReportFrameThin = 43340;        // 框细
constexpr int ReportGridThick = 43341;        // 网粗
constexpr int ReportGridThin = 43342;         // 网细
constexpr int ReportNoGrid = 43343;           // 去掉网格线
constexpr int ReportNoFrame = 33354;          // 去掉边框线

// ---- Form views, form documents, the form list ----
constexpr int Overprint = 43400;        // 套打
constexpr int PasteMany = 43401;        // 在多个单元格内粘贴
constexpr int FillColumn = 43402;       // 将此单元格内容在整栏粘贴
constexpr int InsertRowAt = 43403;      // 在当前行处加一空行
constexpr int InsertRowAfter = 43404;   // 在当前行后加一空行
constexpr int Properties = 43405;       // 文档属性
constexpr int DesignerDefaults = 43406; // 取默认值 (designer lists)
constexpr int AddForm = 43407;          // 增加文档模板
constexpr int OverprintPreview = 43408; // 套打预览
constexpr int SaveAsText = 43409;       // 保存为文本文档
constexpr int UnloadForms = 43410;      // 卸出文档结构
constexpr int LoadForms = 43411;        // 载入文档结构
constexpr int OddPages = 43412;         // 打印奇数页
constexpr int EvenPages = 43413;        // 打印偶数页
constexpr int Refresh = 43112;          // 刷新 (the balance tables)
constexpr int NextLevelAccounts = 44242; // 下级同级账户
constexpr int AllLevelAccounts = 44243;  // 所有下级账户
constexpr int DropIdleAccounts = 44244;  // 去掉零发生额的账户

// ---- Module settings ----
constexpr int Warehouses = 44201;       // 仓库
constexpr int GoodsCatalog = 44202;     // 存货目录设置
constexpr int CustomerCatalog = 44203;  // 往来客户设置
constexpr int SalePrices = 44204;       // 销售价格设置
constexpr int StockLimits = 44206;      // 储量设置
constexpr int GoodsOpening = 44207;     // 存货年初余额
constexpr int DataFormat = 44208;       // 数据格式
constexpr int AccountingMethod = 44210; // 核算方法
constexpr int AddLeafEntry = 44218;     // 增存货 / 增客户 (catalogue lists)
constexpr int BillPriceKind = 44219;    // 开单价种
constexpr int MoneyAccounts = 44225;    // 货币资金帐户设置
constexpr int AccountOpening = 44229;   // 往来帐年初余额
constexpr int OpenAll = 44231;          // 打开全部 (party catalogue)

// ---- Goods and settlement bills, their views and directories ----
constexpr int AutoSettle = 44237;          // 自动产生结算记录
constexpr int QueryItemLedger = 43111;      // 查询明细账
constexpr int ChangeReceipt = 44221;        // 收发手续的确认与取消
constexpr int ShowConfirmedBills = 44223;   // 显示已办理收发手续的单据
constexpr int ShowUnconfirmedBills = 44224; // 显示未办理收发手续的单据
constexpr int ShowBookedBills = 44226;      // 显示已作会计凭证的单据
constexpr int ShowUnbookedBills = 44228;    // 显示未作会计凭证的单据
constexpr int ShowSameVoucherBills = 44233; // 显示与选项有相同会计证号的单据
constexpr int QueryAccountLedger = 44239;   // 查询往来账
constexpr int FindFirstFreeSerialNo = 44245; // 查找连续最大流水号
constexpr int StockQuantity = 44247;        // 存货库存数量

// ---- Standard file, edit and help commands ----
constexpr int FileNew = 57600;          // 新建
constexpr int FileOpen = 57601;         // 打开
constexpr int FileClose = 57602;        // 关闭
constexpr int FileSave = 57603;         // 保存
constexpr int FileSaveAs = 57604;       // 另存为
constexpr int FilePageSetup = 57605;    // 页面设置
constexpr int FilePrintSetup = 57606;   // 打印设置
constexpr int FilePrint = 57607;        // 打印
constexpr int FilePrintDirect = 57608;  // 直接打印
constexpr int FilePrintPreview = 57609; // 打印预览
constexpr int EditCopy = 57634;         // 复制
constexpr int EditCut = 57635;          // 剪切
constexpr int EditFind = 57636;         // 查找
constexpr int EditPaste = 57637;        // 粘贴
constexpr int EditFindNext = 57640;     // 查找下一个
constexpr int EditReplace = 57641;      // 替换
constexpr int EditSelectAll = 57642;    // 全选
constexpr int EditUndo = 57643;         // 撤消
constexpr int EditRedo = 57644;         // 恢复撤消

// ---- The report tree and report documents ----
constexpr int ReportMonthSubTables = 33355;   // 产生当前报表的月子表
constexpr int ReportQuarterSubTables = 33356; // 产生当前报表的季子表
constexpr int ReportUnitSubTables = 33357;    // 产生当前报表的单位子表
constexpr int ReportSaveAsText = 33358;       // 保存成文本文档 ...
constexpr int ReportGroups = 43345;           // 报表(文件)组 ...
constexpr int ReportGroupFormats = 43346;     // 报表(文件)组格式 ...
constexpr int ReportOpenByGroup = 43347;      // 用报表(文件)组打开 ...
constexpr int ReportFileFormat = 43349;       // 表保存格式：文件
constexpr int ReportDatabaseFormat = 32850;   // 表保存格式：数据库
constexpr int ReportOpenFiles = 43350;        // 用文件对话框打开 ...
constexpr int ReportPasteStructure = 43351;   // 粘贴子表结构 ...
constexpr int ReportExport = 43352;           // 导出报表 ...
constexpr int ReportLoad = 43353;             // 载入报表 ...

} // namespace CommandId
