#pragma once

#include "ui/dialog/ui_command_ids.h"

// Commands of the special print settings dialog's field list.
namespace PrintCmd {
constexpr int New = UiCmd::New;
constexpr int Open = UiCmd::Open;
constexpr int Modify = UiCmd::Modify;
constexpr int Delete = UiCmd::Delete;
constexpr int CoordinateChart = 43019; // 打印坐标图
constexpr int RestoreDefaults = 43203; // 恢复默认值
} // namespace PrintCmd
