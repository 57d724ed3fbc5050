#pragma once

#include "report/engine/kvar_data.h"
#include "report/engine/kvar_row_col_change.h"

#include <QList>
#include <QStringList>

// A report sheet for the report readers' targets and seeds.
namespace KvFuzz {

// A 2-row, 3-column report with texts, formats, sizes, breaks, a
// consolidation program and variables.
CKvarData SampleReport();

// Every part the year file and the report file keep is equal.
bool SameReport(const CKvarData& a, const CKvarData& b);

// The sheet read back after `kept` was saved holds what it held; a password
// kept as typed comes back as a digest that the typed one opens.
bool SameAfterSave(const CKvarData& kept, const CKvarData& read);

// A report kept in files, caught by a killed save between its report file
// and its sub-table files: in the folder, r.JVQ of 2 columns and 4 rows (a
// row inserted before row 2, CarryChanges()), its sub-table files r/1.BSJ,
// r/季/2.BSJ and r.BSJ still of 3 rows, and other/3.BSJ, a sub-table file of
// another report. Returns the paths, the report file first.
QStringList MakeCarryFiles(const QString& folder);
QList<KvarRowColChange> CarryChanges();

} // namespace KvFuzz
