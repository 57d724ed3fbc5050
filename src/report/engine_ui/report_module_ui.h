#pragma once

// The report module's widgets: its user-interface services and the maker
// of its window in the template box, the report tree.
namespace ReportModuleUi {
void Install();
}
