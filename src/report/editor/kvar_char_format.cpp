#include "report/editor/kvar_char_format.h"

#include "core/path/common_tools.h"
#include "report/editor/kvar_rich_text.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_cell_text.h"

#include <algorithm>

using ReportCellText::kEsc;
using ReportCellText::kFs;

namespace {

QString Code(char letter)
{
    return QString(kEsc) + QLatin1Char(letter);
}

QString Valued(char letter, const QString& value)
{
    return Code(letter) + value + kFs;
}

// One code at text[i]: its letter and value, and the index after it; false
// when the code reaches the end of the text.
bool ReadCode(const QString& text, qsizetype& i, QChar& letter, QString& value)
{
    if (i + 1 >= text.size())
        return false;
    letter = text.at(i + 1);
    value.clear();
    if (letter == QLatin1Char('O') || letter == QLatin1Char('P') || letter == QLatin1Char('Q')) {
        const qsizetype fs = text.indexOf(kFs, i + 2);
        if (fs < 0)
            return false;
        value = text.mid(i + 2, fs - i - 2);
        i = fs + 1;
    } else {
        i += 2;
    }
    return true;
}

void Apply(KvarCharFormat::State& s, QChar letter, const QString& value)
{
    bool ok = false;
    switch (letter.toLatin1()) {
    case 'A': s.font.lfItalic = 1; break;
    case 'B': s.font.lfItalic = 0; break;
    case 'C': s.font.lfUnderline = 1; break;
    case 'D': s.font.lfUnderline = 0; break;
    case 'E': s.font.lfStrikeOut = 1; break;
    case 'F': s.font.lfStrikeOut = 0; break;
    case 'G': s.font.lfWeight = 700; break;
    case 'H': s.font.lfWeight = 400; break;
    case 'O': s.font.lfFaceName = value; break;
    case 'P': {
        const int h = value.trimmed().toInt(&ok);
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

int CharWidth(const QString& text, qsizetype i, qsizetype* units)
{
    const QChar ch = text.at(i);
    *units = ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
    return ch.unicode() < 0x80 && *units == 1 ? 1 : 2;
}

} // namespace

namespace KvarCharFormat {

State DefaultState()
{
    State s;
    CCommonTools::GetDefaultFont(&s.font);
    return s;
}

State GetFontAt(const QString& text, int width, const State& start)
{
    State s = start;
    int pos = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == kEsc) {
            if (width > 0 && pos >= width)
                break;
            QChar letter;
            QString value;
            if (!ReadCode(text, i, letter, value))
                break;
            Apply(s, letter, value);
            continue;
        }
        if (pos >= width)
            break;
        qsizetype units = 1;
        pos += CharWidth(text, i, &units);
        i += units;
    }
    return s;
}

QString GetCodeDifference(const State& from, const State& to)
{
    QString out;
    if (from.colour != to.colour)
        out += Valued('Q', QString::number(qint64(to.colour)));
    if (from.font.lfHeight != to.font.lfHeight)
        out += Valued('P', QString::number(to.font.lfHeight));
    if (from.font.lfFaceName != to.font.lfFaceName)
        out += Valued('O', to.font.lfFaceName);
    if (bool(from.font.lfItalic) != bool(to.font.lfItalic))
        out += Code(to.font.lfItalic ? 'A' : 'B');
    if (bool(from.font.lfUnderline) != bool(to.font.lfUnderline))
        out += Code(to.font.lfUnderline ? 'C' : 'D');
    if (bool(from.font.lfStrikeOut) != bool(to.font.lfStrikeOut))
        out += Code(to.font.lfStrikeOut ? 'E' : 'F');
    if (to.font.lfWeight == 700 && from.font.lfWeight != 700)
        out += Code('G');
    if (from.font.lfWeight == 700 && to.font.lfWeight != 700)
        out += Code('H');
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
        QString value;
        if (!ReadCode(codes, i, letter, value))
            break;
        const QString pair = QString(kEsc) + letter;
        if (!mixed.contains(pair))
            mixed += pair;
    }
}

void CollectMixedCodes(const QString& text, int from, int to, const State& reference, QString& mixed)
{
    if (from > to)
        std::swap(from, to);
    AddCodeLetters(mixed, GetCodeDifference(reference, GetFontAt(text, from + 1)));
    int pos = 0;
    qsizetype i = 0;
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
            QString value;
            if (!ReadCode(text, i, letter, value)) {
                complete = false;
                break;
            }
            Apply(group, letter, value);
        }
        if (pos > from && pos < to)
            AddCodeLetters(mixed, GetCodeDifference(reference, group));
        if (!complete)
            break;
    }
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
    return mixed.contains(Code(letter)) || (other && mixed.contains(Code(other)));
}

State GetSelectionFont(const CKvarDoc& doc, QString* mixed)
{
    mixed->clear();
    const CKvarData& sheet = doc.data;
    if (sheet.nRowNum <= 0 || sheet.nColNum <= 0)
        return DefaultState();
    const auto cellText = [&doc, &sheet](int column, int row) {
        column = std::clamp(column, 0, sheet.nColNum - 1);
        row = std::clamp(row, 0, sheet.nRowNum - 1);
        return doc.GetCellStateText(column, row, true, false);
    };
    const KvarPair current = sheet.ptCurCell;
    if (sheet.nSelMode == 2) {
        const State reference = GetFontAt(cellText(sheet.rectSel.left, sheet.rectSel.top), 0);
        for (const KvarRect& area : doc.SelectionAreas()) {
            for (int r = area.top; r <= area.bottom; ++r) {
                for (int c = area.left; c <= area.right; ++c) {
                    const QString text = cellText(c, r);
                    if (!text.isEmpty())
                        CollectMixedCodes(text, 0, KvarRichText::VisibleLength(text), reference, *mixed);
                }
            }
        }
        return reference;
    }
    const QString text = cellText(current.first, current.second);
    if (sheet.nSelMode == 1) {
        const int from = std::min(sheet.nTextSelStart, sheet.nTextSelEnd);
        const int to = std::max(sheet.nTextSelStart, sheet.nTextSelEnd);
        const State reference = GetFontAt(text, from + 1);
        if (to > from)
            CollectMixedCodes(text, from, to, reference, *mixed);
        return reference;
    }
    return GetFontAt(text, sheet.nCaret);
}

} // namespace KvarCharFormat
