#pragma once

// Command ids shared by the dialog, list and tree bases: their context menus
// carry them as the action data, and derived windows test them in their
// command-enable operations.
namespace UiCmd {
constexpr int Calculator = 43002;       // 计算器
constexpr int New = 43004;              // 新增
constexpr int Open = 43005;             // 打开
constexpr int Modify = 43006;           // 修改
constexpr int Delete = 43007;           // 删除
constexpr int ViewIcons = 43008;        // 大图标
constexpr int ViewSmallIcons = 43009;   // 小图标
constexpr int ViewList = 43010;         // 列表
constexpr int ViewDetails = 43011;      // 详细资料
constexpr int LevelUp = 43012;          // Left arrow
constexpr int LevelDown = 43013;        // Right arrow
constexpr int DlgPicture = 43022;       // 改变背景图案...
constexpr int InvertSelection = 43025;  // 反向选择
constexpr int PageSetup = 57605;        // 打印页面设置
constexpr int PrintSetup = 57606;       // 打印机设置
constexpr int Print = 57607;            // 打印
constexpr int Copy = 57634;             // 复制
constexpr int Cut = 57635;              // 剪切
constexpr int Find = 57636;             // 查找
constexpr int Paste = 57637;            // 粘贴
constexpr int FindNext = 57640;         // 查找下一个
constexpr int SelectAll = 57642;        // 全选
constexpr int Help = 57670;             // 帮助
} // namespace UiCmd
