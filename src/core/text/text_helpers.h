#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// Small text operations shared by every module.

// The text before the last occurrence of ch; empty when ch does not occur.
// With "-" it gives the parent of a hierarchical code.
QString TextBeforeLast(const QString& text, QChar ch);

// Every occurrence of find replaced, left to right; the inserted text is not
// searched again. An empty find returns the text unchanged.
QString ReplaceAll(const QString& text, const QString& find, const QString& replace);
// ReplaceAll when its result holds at most maxLength characters: false, with
// out untouched, when it would hold more. The length is known before
// anything is built.
bool ReplaceAllWithin(const QString& text, const QString& find, const QString& replace, qsizetype maxLength,
                      QString* out);

// Mode 1 removes leading white space, 2 trailing white space, 3 every blank
// (" ") anywhere; other modes leave the text. True when the text is empty
// or only white space.
bool TrimText(QString& text, int mode);

// The text without leading and trailing characters that occur in chars.
QString TrimCharSet(const QString& text, const QString& chars);

// GBK bytes without a last byte that starts a two-byte character whose
// second byte is missing.
QByteArray DropTrailingLeadByte(const QByteArray& gbk);

// The same for a text: a QString never holds half a GBK character, so only
// a dangling high surrogate (half a character) can be dropped.
QString DropTrailingLeadByte(const QString& text);

// The first count characters of a text as the database counts them (a
// surrogate pair is one character and is never split).
QString LeftCharacters(const QString& text, int count);
