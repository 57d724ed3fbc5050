#pragma once

#include <QChar>
#include <QString>

// Input masks: a keyword with optional arguments that says what a field may
// hold. Two integers travel with a mask (limit, limit2):
//
//   STRING class [forbidden]  limit: maximum GBK bytes (<= 0: none)
//   MDBSTRING                 the same as "STRING NOT |[]'" (texts kept in SQL)
//   NUMBER [min [max]]        limit: integer digits, limit2: decimals (<= 0: none)
//   TIMESTRING                limit: date flags, hundreds = 4-digit year,
//                             tens = 2-digit month, units = 2-digit day (111: YYYYMMDD)
//   CLASSNOSTRING [separator] limit: separators (< 0: any), limit2: GBK bytes
//
// An empty mask, or one no keyword starts, accepts everything. Character
// classes are checked character by character.

// Keystroke check: true when current[0, caret) + typed + current[caret, end)
// may stand in the field while it is being typed (the STRING class and
// forbidden characters are checked on typed alone, the length on the whole).
// An empty typed text is always accepted. Partial dates are accepted while
// they can still become valid; a separator typed at the end of a
// hierarchical code is accepted, except when typed is checked alone (empty
// current text, caret 0), which is a whole-value check.
bool IsValidInput(const QString& typed, const QString& current, int caret,
                  const QString& mask, int limit, int limit2);

// Whole-value check of a final value (before it is stored): as IsValidInput
// with an empty current text, but a date must be complete and a code must
// not end with its separator.
bool IsValidValue(const QString& value, const QString& mask, int limit, int limit2);

// 1 when every character of text is in the class (also for empty text), 0
// when some are, -1 when none is.
int MatchCharClass(const QString& charClass, const QString& text);

// Class words, tested as prefixes in this order: NOT (any), UPPERCHAR,
// LOWERCHAR, SPACE (C white space), DIGIT, ASCII (0-127), CHAR_DIGIT,
// CHAR (A-Z, a-z); any other text is the list of allowed characters.
bool IsCharInClass(const QString& charClass, QChar ch);
