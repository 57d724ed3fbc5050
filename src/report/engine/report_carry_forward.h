#pragma once

#include <QString>

#include <functional>

class CDaoDatabase;

// The report module's items of the year-end carry-forward: rows of the
// previous year's report tables copied into the open year file, each row
// unless the current table already holds one with the same key.
//   0 "报表表样": the reports' layouts and their catalogue (not the
//     sub-table values nor the formula variables);
//   1 "报表文件组": the report groups.
namespace ReportCarryForward {

using Progress = std::function<void(const QString&)>;

// Copies the tables of item `selector` (group * 100 + item); a table either
// file lacks is skipped, another selector copies nothing. The item runs in
// one transaction of current: false (or a CDaoException) when a copy failed,
// and current is as it was.
bool Run(int selector, CDaoDatabase* previous, CDaoDatabase* current, const Progress& progress);

} // namespace ReportCarryForward
