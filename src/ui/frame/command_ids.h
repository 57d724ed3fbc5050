#pragma once

#include "core/session/command_ids.h"

// Numeric ids of the main frame's commands (the system commands are in
// CommandId). The bars' control ids equal the commands that show and hide
// them.
namespace KvCmd {
constexpr int Calculator = CommandId::Calculator;
constexpr int FramePicture = 43022;
constexpr int TemplateBox = 43101;
constexpr int OutBox = 43102;
constexpr int ToolBar = 43120;
constexpr int StatusBar = 43121;
constexpr int RenameModule = 43122;
constexpr int FileNew = 57600;
constexpr int FileOpen = 57601;
constexpr int EditCopy = 57634;
constexpr int EditPaste = 57637;
constexpr int ContextHelp = 57669;
} // namespace KvCmd
