#pragma once

// The designer lists' own command: back to the document's defaults.
namespace DesignerCmd {
constexpr int Defaults = 43406; // 取默认值(De&f)
}
