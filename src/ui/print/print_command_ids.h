#pragma once

// Commands of the print settings dialogs' field list.
namespace PrintCmd {
constexpr int New = 43004;             // 新增
constexpr int Open = 43005;            // 打开
constexpr int Modify = 43006;          // 修改
constexpr int Delete = 43007;          // 删除
constexpr int CoordinateChart = 43019; // 打印坐标图
constexpr int RestoreDefaults = 43203; // 恢复默认值
constexpr int SpecialPrintSetup = 43124;
} // namespace PrintCmd
