#pragma once

#include <QString>

// Spreadsheet column letters: 0 "A", 25 "Z", 26 "AA", 701 "ZZ", 702 "AAA".
// Empty text for a negative index.
QString ColumnIndexToLetters(int index);

// The inverse for upper-case letters ("A" 0, "AA" 26).
int ColumnLettersToIndex(const QString& letters);

// Adds 1 to (bUp) or subtracts 1 from the run of digits at the end of the
// code, keeping its width: "A09" up gives "A10". False, code unchanged, when
// the code does not end in a digit or the run would need another digit
// ("A99" up, "A00" down).
bool StepTrailingNumber(QString& code, bool bUp);
