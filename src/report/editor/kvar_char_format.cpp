/*
 * Reads, compares and rewrites the character format stored inside cell texts as codes: an ESC and
 * a letter, with a value closed by an FS after O, P and Q. ReadCode splits one code off, Apply
 * folds it into a State, and GetCodeDifference turns the step between two states back into codes.
 * Positions are visible widths, not indices, so edits go through WalkTo to find where to cut.
 * ApplyFontToText builds on all of these, while GetSelectionFont takes its texts from the document
 * and reports their format and the attributes that vary.
 */
#include "report/editor/kvar_char_format.h"

#include "core/path/common_tools.h"
#include "report/editor/kvar_rich_text.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_sheet_selection.h"
#include "report/engine/report_cell_text.h"

#include <algorithm>
#include <iterator>
#include <limits>

using ReportCellText::kEsc;
using ReportCellText::kFs;

namespace {

QString Code(char letter)
{
    return QString(kEsc) + QLatin1Char(letter);
}

// Appends one code to out in place (no text of its own per code: a sheet's
// worth of cells is rewritten at a time).
void AppendCode(QString& out, char letter)
{
    out += kEsc;
    out += QLatin1Char(letter);
}

void AppendValued(QString& out, char letter, QStringView value)
{
    AppendCode(out, letter);
    out += value;
    out += kFs;
}

// AppendValued with a number's decimal digits, as QString::number writes
// them, without a text of their own.
void AppendNumber(QString& out, char letter, qint64 value)
{
    // 24 units are enough for the longest qint64, 19 digits and a minus sign; the digits are
    // filled in backwards from the end.
    char16_t digits[24];
    char16_t* const end = digits + std::size(digits);
    char16_t* p = end;
    // Negating as unsigned also works for the smallest qint64, whose magnitude has no signed
    // counterpart.
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    // The body runs once even for zero, which gives "0" rather than an empty value.
    do {
        *--p = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0)
        *--p = u'-';
    AppendValued(out, letter, QStringView(p, end - p));
}

// One code at text[i]: its letter and value, and the index after it; false
// when the code reaches the end of the text.
bool ReadCode(QStringView text, qsizetype& i, QChar& letter, QStringView& value)
{
    // On failure i stays on the ESC, so a caller must stop there; trying again would loop forever.
    if (i + 1 >= text.size())
        return false;
    letter = text.at(i + 1);
    if (letter == QLatin1Char('O') || letter == QLatin1Char('P') || letter == QLatin1Char('Q')) {
        // With ESC P 2 0 FS at index 0 the FS is at 4, the value is the two digits from 2, and i
        // moves to 5.
        const qsizetype fs = text.indexOf(kFs, i + 2);
        if (fs < 0)
            return false;
        value = text.mid(i + 2, fs - i - 2);
        i = fs + 1;
    } else {
        value = {};
        i += 2;
    }
    return true;
}

void Apply(KvarCharFormat::State& s, QChar letter, QStringView value)
{
    bool ok = false;
    // A letter without a case changes nothing, so unknown codes are passed over without harm to
    // the state.
    switch (letter.toLatin1()) {
    case 'A': s.font.lfItalic = 1; break;
    case 'B': s.font.lfItalic = 0; break;
    case 'C': s.font.lfUnderline = 1; break;
    case 'D': s.font.lfUnderline = 0; break;
    case 'E': s.font.lfStrikeOut = 1; break;
    case 'F': s.font.lfStrikeOut = 0; break;
    case 'G': s.font.lfWeight = 700; break;
    case 'H': s.font.lfWeight = 400; break;
    case 'O':
        // Comparing first avoids building a new string when the face is already set.
        if (s.font.lfFaceName != value)
            s.font.lfFaceName = value.toString();
        break;
    case 'P': {
        const int h = value.trimmed().toInt(&ok);
        // A value that is not a number leaves the height as it was; the colour below follows the
        // same rule.
        if (ok)
            s.font.lfHeight = h;
        break;
    }
    case 'Q': {
        const qint64 c = value.trimmed().toLongLong(&ok);
        if (ok)
            s.colour = ColorRef(c);
        break;
    }
    default: break;
    }
}

int CharWidth(QStringView text, qsizetype i, qsizetype* units)
{
    // A surrogate pair is one character of two units and width 2; any other character outside
    // ASCII is one unit, also of width 2.
    const QChar ch = text.at(i);
    *units = ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
    return ch.unicode() < 0x80 && *units == 1 ? 1 : 2;
}

// Walks the text up to its width-th visible position (with width 0 over
// the leading codes only), applying the codes passed to *state when given;
// the index reached back, *reached the visible position there. A code cut
// short ends the walk before it.
qsizetype WalkTo(QStringView text, int width, KvarCharFormat::State* state, int* reached)
{
    int pos = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == kEsc) {
            // Codes standing at the stop belong to the next character. For "ab", ESC A, "c", width
            // 2 stops before ESC A, while width 3 applies it and passes the "c". Width 0 is exempt
            // so that leading codes are still read.
            if (width > 0 && pos >= width)
                break;
            const qsizetype start = i;
            QChar letter;
            QStringView value;
            if (!ReadCode(text, i, letter, value)) {
                i = start;
                break;
            }
            if (state)
                Apply(*state, letter, value);
            continue;
        }
        if (pos >= width)
            break;
        qsizetype units = 1;
        // A wide character may carry pos past width: width 1 on a character of width 2 ends after
        // it with pos 2.
        pos += CharWidth(text, i, &units);
        i += units;
    }
    if (reached)
        *reached = pos;
    return i;
}

// The length of the complete codes at the start of the text.
qsizetype LeadingLength(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == kEsc) {
        const qsizetype start = i;
        QChar letter;
        QStringView value;
        // A code cut short does not count, so the length ends before it.
        if (!ReadCode(text, i, letter, value))
            return start;
    }
    return i;
}

// One bit per attribute of the mixed list.
unsigned AttributeBit(char letter)
{
    // Both letters of a pair share a bit, because either one names the same attribute.
    switch (letter) {
    case 'A':
    case 'B': return 1u << 0;
    case 'C':
    case 'D': return 1u << 1;
    case 'E':
    case 'F': return 1u << 2;
    case 'G':
    case 'H': return 1u << 3;
    case 'O': return 1u << 4;
    case 'P': return 1u << 5;
    case 'Q': return 1u << 6;
    default: return 0;
    }
}

// The bits of the attributes in which two states differ.
unsigned Differing(const KvarCharFormat::State& a, const KvarCharFormat::State& b)
{
    // These tests must match those in GetCodeDifference: CollectMixedCodes uses the bits to decide
    // whether the codes are worth building.
    unsigned bits = 0;
    if (bool(a.font.lfItalic) != bool(b.font.lfItalic))
        bits |= AttributeBit('A');
    if (bool(a.font.lfUnderline) != bool(b.font.lfUnderline))
        bits |= AttributeBit('C');
    if (bool(a.font.lfStrikeOut) != bool(b.font.lfStrikeOut))
        bits |= AttributeBit('E');
    if ((a.font.lfWeight == 700) != (b.font.lfWeight == 700))
        bits |= AttributeBit('G');
    if (a.font.lfFaceName != b.font.lfFaceName)
        bits |= AttributeBit('O');
    if (a.font.lfHeight != b.font.lfHeight)
        bits |= AttributeBit('P');
    if (a.colour != b.colour)
        bits |= AttributeBit('Q');
    return bits;
}

} // namespace

namespace KvarCharFormat {

State DefaultState()
{
    // Built on the first call and copied from then on; a later change of the default font is not
    // picked up.
    static const State dflt = [] {
        State s;
        CCommonTools::GetDefaultFont(&s.font);
        return s;
    }();
    return dflt;
}

State GetFontAt(QStringView text, int width, const State& start)
{
    State s = start;
    // The state of the character that starts at position n is reached with width n + 1, since its
    // codes are applied only on the way past n.
    WalkTo(text, width, &s, nullptr);
    return s;
}

QString GetCodeDifference(const State& from, const State& to)
{
    QString out;
    if (from.colour != to.colour)
        AppendNumber(out, 'Q', qint64(to.colour));
    if (from.font.lfHeight != to.font.lfHeight)
        AppendNumber(out, 'P', to.font.lfHeight);
    if (from.font.lfFaceName != to.font.lfFaceName)
        AppendValued(out, 'O', to.font.lfFaceName);
    if (bool(from.font.lfItalic) != bool(to.font.lfItalic))
        AppendCode(out, to.font.lfItalic ? 'A' : 'B');
    if (bool(from.font.lfUnderline) != bool(to.font.lfUnderline))
        AppendCode(out, to.font.lfUnderline ? 'C' : 'D');
    if (bool(from.font.lfStrikeOut) != bool(to.font.lfStrikeOut))
        AppendCode(out, to.font.lfStrikeOut ? 'E' : 'F');
    // Weight has two values here, 700 or not: going from 400 to 500 writes no code.
    if (to.font.lfWeight == 700 && from.font.lfWeight != 700)
        AppendCode(out, 'G');
    if (from.font.lfWeight == 700 && to.font.lfWeight != 700)
        AppendCode(out, 'H');
    return out;
}

void AddCodeLetters(QString& mixed, const QString& codes)
{
    qsizetype i = 0;
    while (i < codes.size()) {
        if (codes.at(i) != kEsc) {
            ++i;
            continue;
        }
        QChar letter;
        QStringView value;
        // ReadCode has not moved i, so the loop has to end here.
        if (!ReadCode(codes, i, letter, value))
            break;
        // Values are left out, which keeps mixed a plain row of two-unit pairs; CollectMixedCodes
        // steps through it by twos.
        const QString pair = QString(kEsc) + letter;
        if (!mixed.contains(pair))
            mixed += pair;
    }
}

void CollectMixedCodes(QStringView text, int from, int to, const State& reference, QString& mixed)
{
    if (from > to)
        std::swap(from, to);
    // The attributes the list names already need no second look.
    unsigned covered = 0;
    for (qsizetype i = 0; i + 1 < mixed.size(); i += 2)
        covered |= AttributeBit(mixed.at(i + 1).toLatin1());
    const auto note = [&](const State& state) {
        // Attributes already covered are masked out, so a long selection with the same differences
        // builds no further strings.
        const unsigned bits = Differing(reference, state) & ~covered;
        if (bits == 0)
            return;
        AddCodeLetters(mixed, GetCodeDifference(reference, state));
        covered |= bits;
    };
    // The first character in the range may differ from the reference through codes before it, or
    // because the reference comes from another cell.
    note(GetFontAt(text, from + 1));
    int pos = 0;
    qsizetype i = 0;
    // Each group is judged from the reference, not from a running state: an attribute changed by
    // an earlier group was noted there, and a group that only returns to the reference adds
    // nothing.
    while (i < text.size() && pos < to) {
        if (text.at(i) != kEsc) {
            qsizetype units = 1;
            pos += CharWidth(text, i, &units);
            i += units;
            continue;
        }
        // A group of codes inside the range, applied to the reference.
        State group = reference;
        bool complete = true;
        while (i < text.size() && text.at(i) == kEsc) {
            QChar letter;
            QStringView value;
            if (!ReadCode(text, i, letter, value)) {
                complete = false;
                break;
            }
            Apply(group, letter, value);
        }
        // Codes at from are already in the first note, and codes at to format the text after the
        // range.
        if (pos > from && pos < to)
            note(group);
        // The codes read before the broken one have been noted; nothing after it can be parsed.
        if (!complete)
            break;
    }
}

QString MakeFormatCodes(const State& state, const QString& codes)
{
    QString out;
    for (qsizetype i = 0; i + 1 < codes.size(); ++i) {
        if (codes.at(i) != kEsc)
            continue;
        // The request names only letters, so ESC O ESC P becomes two codes with the face and
        // height of state filled in.
        const char letter = codes.at(i + 1).toLatin1();
        switch (letter) {
        case 'O': AppendValued(out, 'O', state.font.lfFaceName); break;
        case 'P': AppendNumber(out, 'P', state.font.lfHeight); break;
        case 'Q': AppendNumber(out, 'Q', qint64(state.colour)); break;
        default:
            if (letter >= 'A' && letter <= 'H')
                AppendCode(out, letter);
            break;
        }
        // Steps over the letter just used; the loop's own increment then reaches the next code.
        ++i;
    }
    return out;
}

bool IsCodeOverridden(QChar letter, const QString& codes)
{
    const char l = letter.toLatin1();
    char other = 0;
    // Flipping the lowest bit finds the partner: G is 6 and gives 7, H, and H gives G again. O, P
    // and Q have no partner, so other stays 0.
    if (l >= 'A' && l <= 'H')
        other = char(((l - 'A') ^ 1) + 'A');
    for (qsizetype i = 0; i + 1 < codes.size(); ++i) {
        if (codes.at(i) != kEsc)
            continue;
        const char c = codes.at(i + 1).toLatin1();
        if (c == l || (other && c == other))
            return true;
        ++i;
    }
    return false;
}

QString RemoveOverriddenCodes(const QString& text, const QString& codes)
{
    QString out;
    out.reserve(text.size());
    const QStringView all(text);
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) != kEsc) {
            // The visible characters up to the next code, in one piece.
            const qsizetype next = text.indexOf(kEsc, i);
            const qsizetype end = next < 0 ? text.size() : next;
            out += all.sliced(i, end - i);
            i = end;
            continue;
        }
        const qsizetype start = i;
        QChar letter;
        QStringView value;
        // The rest from a broken code on is kept as it stands, because its end is unknown.
        if (!ReadCode(text, i, letter, value)) {
            out += all.sliced(start);
            break;
        }
        if (!IsCodeOverridden(letter, codes))
            out += all.sliced(start, i - start);
    }
    return out;
}

qsizetype IndexOfVisible(const QString& text, int width, int* reached)
{
    return WalkTo(text, width, nullptr, reached);
}

namespace {

// ApplyFontToText over the whole of a text whose codes are all complete:
// the new codes, then the text's leading codes they leave, become the
// shortest codes for the state they set; the rest of the text follows
// without the codes the new ones override. False, with out untouched, for
// a text with a code cut short, which the general walk takes.
bool ApplyFontToWholeText(const QString& text, const QString& newCodes, const QString& codes, QString& out)
{
    // With defaults of height 16 and weight 400, a text of ESC A, ESC P 20 FS, "x" and a request
    // for G ends up as P 20, A, G and "x".
    State lead = DefaultState();
    qsizetype i = 0;
    QChar letter;
    QStringView value;
    while (i < newCodes.size() && newCodes.at(i) == kEsc && ReadCode(newCodes, i, letter, value))
        Apply(lead, letter, value);
    // New codes that do not read as codes to their end go to the general walk too.
    if (i < newCodes.size())
        return false;
    i = 0;
    while (i < text.size() && text.at(i) == kEsc) {
        if (!ReadCode(text, i, letter, value))
            return false;
        // Skipping the overridden codes lets the text's own be applied after the new ones without
        // undoing them.
        if (!IsCodeOverridden(letter, codes))
            Apply(lead, letter, value);
    }
    const qsizetype body = i;
    // ReadCode moves k past each code. The whole body is checked before out is written, which
    // keeps the promise to leave it untouched on failure.
    for (qsizetype k = text.indexOf(kEsc, body); k >= 0; k = text.indexOf(kEsc, k)) {
        if (!ReadCode(text, k, letter, value))
            return false;
    }
    out = GetCodeDifference(DefaultState(), lead);
    if (body < text.size())
        out += RemoveOverriddenCodes(text.mid(body), codes);
    return true;
}

} // namespace

QString ApplyFontToText(const QString& text, int from, int to, const State& state, const QString& codes,
                        qsizetype* typingAt)
{
    if (from > to)
        std::swap(from, to);
    const QString newCodes = MakeFormatCodes(state, codes);
    QString whole;
    // This path does not set typingAt, which is written only when from equals to.
    if (from == 0 && to == std::numeric_limits<int>::max() && ApplyFontToWholeText(text, newCodes, codes, whole))
        return whole;
    // From 0 the cut is before the leading codes, so they fall inside the range and overridden
    // ones are removed.
    const qsizetype cutFrom = from > 0 ? IndexOfVisible(text, from) : 0;
    const qsizetype cutTo = std::max(IndexOfVisible(text, to), cutFrom);
    QString rest = text.mid(cutTo);
    // The codes right after the range are dropped because restore writes the state they lead to.
    // Making 1 to 3 of a plain "abcd" bold gives "a", ESC G, "bc", ESC H, "d".
    rest.remove(0, LeadingLength(rest));
    // The characters after the range keep the format they had.
    const auto restore = [&](QString& out) {
        if (rest.isEmpty() || KvarRichText::VisibleLength(rest) == 0)
            return;
        const State after = GetFontAt(text, to + 1);
        out += GetCodeDifference(GetFontAt(out, std::numeric_limits<int>::max()), after) + rest;
    };
    if (from == to) {
        // Codes for the text typed here only; whatever stood here stays.
        QString out = text.left(cutTo) + newCodes;
        if (KvarRichText::VisibleLength(text) == 0)
            out = NormalizeFormatCodes(out); // codes alone: one group
        // Taken before restore adds to out, so typed text lands between the new codes and those
        // that bring the old format back.
        if (typingAt)
            *typingAt = out.size();
        restore(out);
        return out;
    }
    QString out = text.left(cutFrom) + newCodes + RemoveOverriddenCodes(text.mid(cutFrom, cutTo - cutFrom), codes);
    restore(out);
    const qsizetype lead = LeadingLength(out);
    // Folds all leading codes into one state, since old and new ones may now repeat or cancel each
    // other.
    const QString shortest = GetCodeDifference(DefaultState(), GetFontAt(QStringView(out).left(lead), 0));
    // Already in the shortest form, so no replacement is needed.
    if (shortest.size() == lead && QStringView(out).left(lead) == shortest)
        return out;
    return out.replace(0, lead, shortest);
}

QString NormalizeFormatCodes(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // previous is the state the output has reached, current the one the input has; codes are
    // written only when a visible character needs the step between them.
    State previous = DefaultState();
    State current = previous;
    bool visible = false;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == kEsc) {
            QChar letter;
            QStringView value;
            // Nothing from a code cut short onwards reaches the output.
            if (!ReadCode(text, i, letter, value))
                break;
            Apply(current, letter, value);
            continue;
        }
        out += GetCodeDifference(previous, current);
        previous = current;
        qsizetype units = 1;
        // Called for the unit count alone, so that a surrogate pair is copied whole.
        CharWidth(text, i, &units);
        out += text.mid(i, units);
        i += units;
        visible = true;
    }
    // A text of codes alone keeps its format, for what is typed into it later.
    if (!visible)
        out += GetCodeDifference(previous, current);
    return out;
}

bool IsMixed(const QString& mixed, char letter)
{
    char other = 0;
    switch (letter) {
    case 'A': other = 'B'; break;
    case 'B': other = 'A'; break;
    case 'C': other = 'D'; break;
    case 'D': other = 'C'; break;
    case 'E': other = 'F'; break;
    case 'F': other = 'E'; break;
    case 'G': other = 'H'; break;
    case 'H': other = 'G'; break;
    default: break;
    }
    // mixed holds the letter of the differing state: an italic reference against upright text
    // gives B, so asking for A must look for B as well.
    return mixed.contains(Code(letter)) || (other && mixed.contains(Code(other)));
}

State GetSelectionFont(const CKvarDoc& doc, QString* mixed)
{
    mixed->clear();
    const CKvarData& sheet = doc.Sheet();
    if (sheet.nRowNum <= 0 || sheet.nColNum <= 0)
        return DefaultState();
    const auto cellText = [&doc, &sheet](int column, int row) {
        column = std::clamp(column, 0, sheet.nColNum - 1);
        row = std::clamp(row, 0, sheet.nRowNum - 1);
        return doc.GetCellStateText(column, row, true, false);
    };
    // Part 0 as stored, or the edit state's text.
    const auto partView = [&doc, &sheet, &cellText](int column, int row, QString& scratch) -> QStringView {
        // Outside an edit state the stored text is viewed in place, without a copy for each cell.
        if (doc.EditState() == 0) {
            const QString& cell = sheet.arText.at(sheet.CellIndex(column, row));
            const qsizetype end = cell.indexOf(ReportCellText::kPartSeparator);
            return QStringView(cell).left(end < 0 ? cell.size() : end);
        }
        // The view returned points into scratch, so the caller must keep scratch alive and
        // unchanged while reading it.
        scratch = cellText(column, row);
        return scratch;
    };
    const KvarPair current = sheet.ptCurCell;
    if (sheet.nSelMode == 2) {
        const State reference = GetFontAt(cellText(sheet.rectSel.left, sheet.rectSel.top), 0);
        QString scratch;
        // Direct indexing is used only when arText has an entry for every cell; otherwise each
        // text is fetched through cellText.
        const bool whole = sheet.arText.size() >= sheet.CellCount();
        for (const KvarRect& area : KvarSheet::SelectionAreas(doc.Sheet())) {
            for (int r = area.top; r <= area.bottom; ++r) {
                for (int c = area.left; c <= area.right; ++c) {
                    const QStringView text = whole ? partView(c, r, scratch) : QStringView(scratch = cellText(c, r));
                    // An empty cell has no characters and so cannot make an attribute mixed.
                    if (!text.isEmpty())
                        CollectMixedCodes(text, 0, std::numeric_limits<int>::max(), reference, *mixed);
                }
            }
        }
        return reference;
    }
    const QString text = cellText(current.first, current.second);
    if (sheet.nSelMode == 1) {
        // The selection may have been made backwards, so its ends are put in order first.
        const int from = std::min(sheet.nTextSelStart, sheet.nTextSelEnd);
        const int to = std::max(sheet.nTextSelStart, sheet.nTextSelEnd);
        const State reference = GetFontAt(text, from + 1);
        if (to > from)
            CollectMixedCodes(text, from, to, reference, *mixed);
        return reference;
    }
    // With the caret at 0 there is no character before it, and the leading codes give the format.
    return GetFontAt(text, sheet.nCaret);
}

} // namespace KvarCharFormat
