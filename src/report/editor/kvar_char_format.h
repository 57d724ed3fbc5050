#pragma once

#include "core/sys/color_ref.h"
#include "core/sys/log_font.h"

#include <QString>
#include <QStringView>

class CKvarDoc;

// The character format of cell texts as the format bar and the character
// commands read it: the state in force at a position and the attributes
// that differ over a selection. A state starts from the sheet's default
// font (宋体, 16, 400) and the window-text colour; heights are the stored
// ones, not zoomed.
namespace KvarCharFormat {

// The colour a cell text starts in.
constexpr ColorRef kWindowText = 0;

struct State
{
    LogFont font;
    ColorRef colour = kWindowText;
};

State DefaultState();
// The state in force for the width-th visible position of the text (GBK
// widths), from start: codes are applied as the visible characters are
// passed, up to that character; with width 0 the leading codes only.
State GetFontAt(QStringView text, int width, const State& start = DefaultState());
// The codes that turn one state into the other: colour (Q), height (P),
// face (O), then A/B, C/D, E/F and G or H.
QString GetCodeDifference(const State& from, const State& to);
// Appends the ESC and letter of each code of codes that mixed lacks.
void AddCodeLetters(QString& mixed, const QString& codes);
// Adds to mixed the letters of every attribute that differs from the
// reference over the visible positions from .. to of the text.
void CollectMixedCodes(QStringView text, int from, int to, const State& reference, QString& mixed);
// The code list of a request completed with the values of O (face), P
// (height) and Q (colour), each closed by FS; A to H as they stand.
QString MakeFormatCodes(const State& state, const QString& codes);
// Whether a code of the letter gives way to the code list: the list holds
// the letter or, for A to H, the other letter of its pair.
bool IsCodeOverridden(QChar letter, const QString& codes);
// The text without the codes the list overrides.
QString RemoveOverriddenCodes(const QString& text, const QString& codes);
// The text with the attributes of the code list applied to the visible
// positions from .. to (either order): the characters after the range keep
// their format, and the text starts with the shortest codes for its first
// format. With from equal to to the codes are put in at that position only,
// for text typed there; *typingAt (when given) is the index just after them.
QString ApplyFontToText(const QString& text, int from, int to, const State& state, const QString& codes,
                        qsizetype* typingAt = nullptr);
// Every group of codes replaced by the codes for what it changes; codes
// with no visible character after them dropped, unless the text shows
// nothing at all.
QString NormalizeFormatCodes(const QString& text);
// The index of the text just after its width-th visible position (GBK
// widths, a character never split), before the codes that follow it; with
// width 0 after the leading codes. *reached (when given) is the visible
// position there.
qsizetype IndexOfVisible(const QString& text, int width, int* reached = nullptr);

// Whether mixed names the attribute of a code letter (A or B, C or D, E or
// F, G or H, O, P, Q).
bool IsMixed(const QString& mixed, char letter);

// The format at the selection of the document's current sheet: the state
// at its reference point (the range's anchor cell, the first selected
// character, or the character before the caret) and, in mixed, the letters
// of the attributes that differ over the selection.
State GetSelectionFont(const CKvarDoc& doc, QString* mixed);

} // namespace KvarCharFormat
