#pragma once

#include "report/engine/kvar_data.h"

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

} // namespace KvFuzz
