#pragma once

#include <QString>

class CDaoDatabase;

// The program setting that gives the operators "101" and "102" of a
// brand-new year file their first password: SysCsTab group 9134, item 1 of
// the settings database. Only the digest form is ever stored; an empty
// setting (or none) means no password.
namespace KvInitialPassword {
// The stored verifier; empty when there is none.
QString Load(CDaoDatabase* settings);
// Stores the digest of the typed password; an empty password removes the row.
void Save(CDaoDatabase* settings, const QString& typed);
} // namespace KvInitialPassword
