#pragma once

#include <QString>
#include <QStringList>

class CDaoDatabase;

// The paper of a print project and the numbering of its fields, kept in the
// project's group of SysCsTab (item 0 holds the paper as "width length").
namespace PrintPaper {

// Reads the project's paper into width and length (0.1 mm) when its row
// exists; returns whether it did.
bool Load(int project, CDaoDatabase* db, int& width, int& length);
// Replaces the project's paper row ("纸张尺寸", "%d %d") in one transaction.
void Save(int project, CDaoDatabase* db, int width, int length);

// The number proposed for a new user field: one more than the highest item
// of the project's group, at least 1000.
int NextUserFieldNumber(int project, CDaoDatabase* db);
// Whether the project has a row with that number.
bool FieldExists(int project, int number, CDaoDatabase* db);

// The paper choices offered by the paper combos, in order.
QStringList PaperChoices();
// The choice that begins with "%d x %d" of the sides, else that text with
// " 自定义" after it.
QString PaperText(int width, int length);

// Reading a typed paper text.
enum class PaperTextError { None, NoWidth, TooSmall };
// The text's leading decimal number (leading blanks skipped) is the width;
// the next number after it, when there is one, the length (else length is
// kept). NoWidth when the text does not begin with a number, TooSmall when
// a side is below 500; width and length are changed only without an error.
PaperTextError ParsePaperText(const QString& text, int& width, int& length);

} // namespace PrintPaper
