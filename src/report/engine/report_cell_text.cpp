/*
 * Reads and rewrites cell texts in which kPartSeparator divides the mother text, the two formulas
 * and the child value. Readers cut one part out and treat a missing part as empty. Writers clean
 * the new value, supply the separators the cell lacks and keep the other parts, except that a
 * visible mother text and a child value exclude each other under SetCellPart. The byte scans
 * classify raw text once, so that plain child values can be appended without the full rebuild.
 */
#include "report/engine/report_cell_text.h"

#include "core/db/kv_dbset.h"
#include "core/path/common_tools.h"
#include "core/text/column_letters.h"
#include "core/text/gbk.h"
#include "core/text/separated_text.h"
#include "report/engine/report_tables.h"

#include <array>

namespace ReportCellText {

namespace {

bool IsBanned(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x01 || u == 0x03 || u == u'\t' || u == u'\n' || u == u'\r';
}

// Cleans one part; keepSeparators leaves 0x01 alone (a whole cell).
QString Clean(const QString& value, bool keepSeparators)
{
    // Clean text is the usual outcome: the scan finds no banned character and the string comes
    // back without being rebuilt.
    qsizetype i = 0;
    while (i < value.size() && (!IsBanned(value[i]) || (keepSeparators && value[i] == kPartSeparator)))
        ++i;
    if (i == value.size())
        return value;
    QString out = value.left(i);
    out.reserve(value.size());
    for (; i < value.size(); ++i) {
        const QChar c = value[i];
        // Separators and kUnchangedMark vanish, while other banned characters become one space
        // each, so a CR LF pair leaves two spaces.
        if (c == kPartSeparator && keepSeparators)
            out += c;
        else if (c == kPartSeparator || c == kUnchangedMark)
            continue;
        else if (IsBanned(c))
            out += QLatin1Char(' ');
        else
            out += c;
    }
    return out;
}

} // namespace

QString PartName(int part)
{
    switch (part) {
    case MotherText: return QStringLiteral("母表正文");
    case FetchFormula: return QStringLiteral("取数公式");
    case AuditFormula: return QStringLiteral("审核公式");
    case ChildValue: return QStringLiteral("子表正文");
    default: return QString();
    }
}

int StripFormatCodes(QString& text, int* width)
{
    // The cut changes text in place, yet the count it returns is in units of the original, so the
    // original is needed to measure the width.
    const QString source = text;
    const int units = CCommonTools::CutFormattedText(text, width);
    return Gbk::Width(QStringView(source).left(units));
}

QString GetPlainText(const QString& text)
{
    if (!text.contains(kEsc))
        return text;
    QString plain = text;
    // The width of the whole text, codes included, is the limit, so the cut removes codes and no
    // visible text.
    int width = Gbk::Width(text);
    CCommonTools::CutFormattedText(plain, &width);
    return plain;
}

qsizetype LeadingCodesLength(const QString& text)
{
    if (!text.startsWith(kEsc))
        return 0;
    QString visible = text;
    // With no width allowed, the cut stops at the first visible character and has consumed just
    // the codes before it.
    int width = 0;
    return CCommonTools::CutFormattedText(visible, &width);
}

QString CopyFormatPrefix(const QString& source, const QString& text)
{
    return source.left(LeadingCodesLength(source)) + text;
}

QString GetPart(const QString& cell, int part)
{
    return GetField(cell, part, kPartSeparator);
}

// The result points into the cell's own buffer and must not outlive it or a change to it. A
// negative or missing part gives an empty view.
QStringView PartView(QStringView cell, int part)
{
    if (part < 0)
        return {};
    // One walk over the cell: cells are short, and a part is found before
    // a search call would have been set up.
    const char16_t* const s = cell.utf16();
    const qsizetype n = cell.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] != kPartSeparator.unicode())
            continue;
        if (part == 0)
            return cell.sliced(start, i - start);
        --part;
        start = i + 1;
    }
    return part == 0 ? cell.sliced(start) : QStringView();
}

// Cuts before the third separator, so any parts after the child value go too. With fewer
// separators the whole cell comes back. The view is valid only while cell lives unchanged.
QStringView WithoutChildValue(const QString& cell)
{
    const char16_t* const s = QStringView(cell).utf16();
    const qsizetype n = cell.size();
    int separators = 0;
    for (qsizetype i = 0; i < n; ++i)
        if (s[i] == kPartSeparator.unicode() && ++separators == 3)
            return QStringView(cell).left(i);
    return cell;
}

QString GetPlainPart(const QString& cell, int part)
{
    return GetPlainText(GetPart(cell, part));
}

// A non-empty part of the state is shown in place of the mother text, which is the fallback. With
// keepCodes the part takes over the mother text's leading codes.
QString GetStatePart(const QString& cell, int state, bool keepCodes)
{
    const qsizetype cut = cell.indexOf(kPartSeparator);
    const QString part0 = cut < 0 ? cell : cell.left(cut);
    const QString partS = state > 0 ? GetPart(cell, state) : QString();
    if (!keepCodes)
        return state > 0 && !partS.isEmpty() ? partS : GetPlainText(part0);
    if (state == 0 || partS.isEmpty())
        return part0;
    return CopyFormatPrefix(part0, partS);
}

namespace {

// Whether part 0 of a cell shows something other than commas.
bool ShowsMotherText(QStringView part0)
{
    // Codes must go first, or their own characters would count as visible text.
    if (part0.contains(kEsc)) {
        QString visible = GetPlainText(part0.toString());
        visible.remove(QLatin1Char(','));
        return !visible.isEmpty();
    }
    for (QChar c : part0)
        if (c != QLatin1Char(','))
            return true;
    return false;
}

// SetCellPart; without motherRule a child-table value goes in whatever
// part 0 shows.
void PutPart(QString& cell, const QString& given, int part, bool motherRule)
{
    // A separator left in the value would shift every part after it.
    QString value = CleanPart(given);
    QStringView old(cell);
    // Only a child value, or a mother text over a cell with a child value,
    // asks what part 0 shows.
    if (motherRule && (part == ChildValue || (part == MotherText && old.count(kPartSeparator) >= 3))
        && ShowsMotherText(PartView(old, 0))) {
        // A child value under a visible mother text is stored empty. A new mother text instead
        // drops the old child value: parts "x", "", "", "5" given "y" become "y", "", "".
        if (part == ChildValue)
            value.clear();
        else
            old.truncate(old.lastIndexOf(kPartSeparator));
    }
    // Only the mother text may carry format codes.
    if (part != MotherText)
        value = GetPlainText(value);

    QString rebuilt;
    rebuilt.reserve(old.size() + value.size() + qMax(part, 0));
    // Copies the parts before the target and supplies missing separators: "a" given "7" as part 3
    // becomes "a", three separators, "7".
    for (int i = 0; i < part; ++i) {
        const qsizetype at = old.indexOf(kPartSeparator);
        if (at < 0) {
            rebuilt += old;
            rebuilt += kPartSeparator;
            old = {};
        } else {
            rebuilt += old.left(at + 1);
            old = old.mid(at + 1);
        }
    }
    rebuilt += value;
    // What follows the replaced part stays, from its separator on.
    const qsizetype rest = old.indexOf(kPartSeparator);
    if (rest >= 0)
        rebuilt += old.mid(rest);
    // Assigned last, because old is a view into cell up to here.
    cell = std::move(rebuilt);
}

} // namespace

void SetCellPart(QString& cell, const QString& value, int part)
{
    PutPart(cell, value, part, true);
}

bool TakesChildValue(QStringView cell)
{
    return !ShowsMotherText(PartView(cell, 0));
}

void SetStoredValue(QString& cell, const QString& value)
{
    PutPart(cell, value, ChildValue, false);
}

namespace {

// The separators a cell of `separators` lacks before its part 3, then the
// value; the end of what was written.
char16_t* AppendMissingParts(char16_t* out, int separators, QLatin1StringView value)
{
    // The caller provides room for the missing separators and the value.
    for (; separators < 3; ++separators)
        *out++ = kPartSeparator.unicode();
    for (char c : value)
        *out++ = char16_t(static_cast<unsigned char>(c));
    return out;
}

} // namespace

void SetChildValue(QString& cell, QLatin1StringView value)
{
    SetChildValue(cell, value, ScanBytes(QByteArrayView(value.data(), value.size())));
}

void SetChildValue(QString& cell, QLatin1StringView value, ByteContent content)
{
    // Such values need cleaning or stripping, which the quick path below does not do.
    if (content.separator || content.unclean || content.formatted) {
        SetStoredValue(cell, QString(value));
        return;
    }
    // Where the first four separators stand (the cell's size for one missing).
    qsizetype at[4];
    int separators = 0;
    const QChar* text = cell.constData();
    for (qsizetype i = 0; i < cell.size() && separators < 4; ++i)
        if (text[i] == kPartSeparator)
            at[separators++] = i;
    // A missing fourth separator counts as the cell's end, so the replacement below reaches
    // exactly to it.
    for (int n = separators; n < 4; ++n)
        at[n] = cell.size();
    if (separators >= 3) {
        // The value in place of part 3, the parts after it kept.
        cell.replace(at[2] + 1, at[3] - at[2] - 1, QString(value));
        return;
    }
    // Fewer parts: the missing separators, then the value.
    const qsizetype old = cell.size();
    // Resizing comes before data() is taken, since it may move the buffer. The added length is
    // exactly what AppendMissingParts writes.
    cell.resize(old + (3 - separators) + value.size());
    AppendMissingParts(reinterpret_cast<char16_t*>(cell.data()) + old, separators, value);
}

namespace {

// One bit each, so that OR over all bytes sums up a text.
enum ByteFlag : quint8 { NonAscii = 1, Separator = 2, Unclean = 4, Formatted = 8 };

constexpr std::array<quint8, 256> kByteFlags = [] {
    std::array<quint8, 256> flags{};
    for (int b = 0x80; b < 0x100; ++b)
        flags[b] = NonAscii;
    flags[0x01] = Separator;
    for (int b : {0x03, int('\t'), int('\n'), int('\r')})
        flags[b] = Unclean;
    flags[0x1B] = Formatted;
    return flags;
}();

// What the flags of a text's bytes say of it.
ByteContent ContentOf(quint8 flags)
{
    ByteContent content;
    content.nonAscii = flags & NonAscii;
    content.separator = flags & Separator;
    content.unclean = flags & Unclean;
    content.formatted = flags & Formatted;
    return content;
}

} // namespace

// Bytewise scanning is sound for GBK, as second bytes start at 0x40, above every control byte
// looked for.
ByteContent ScanBytes(QByteArrayView gbk)
{
    quint8 flags = 0;
    for (char c : gbk)
        flags |= kByteFlags[static_cast<unsigned char>(c)];
    return ContentOf(flags);
}

CellBytes ScanCellBytes(QByteArrayView gbk)
{
    const auto* p = reinterpret_cast<const unsigned char*>(gbk.data());
    const auto* const end = p + gbk.size();
    quint8 flags = 0;
    int separators = 0;
    for (; p < end; ++p) {
        const quint8 flag = kByteFlags[*p];
        flags |= flag;
        separators += (flag & Separator) ? 1 : 0;
    }
    CellBytes bytes;
    bytes.content = ContentOf(flags);
    bytes.separators = separators;
    return bytes;
}

// Extends the n units at cell and returns the new length, or -1 with nothing written. bytes must
// describe those same units, and the buffer needs room for the additions: n = 1, no separators and
// "12" give 1 + 3 + 2 = 6. The mother text is not consulted.
qsizetype AppendChildValue(char16_t* cell, qsizetype n, const CellBytes& bytes, QLatin1StringView value,
                           ByteContent content)
{
    if (bytes.content.formatted || bytes.separators >= 3 || content.nonAscii || content.separator || content.unclean
        || content.formatted)
        return -1;
    return AppendMissingParts(cell + n, bytes.separators, value) - cell;
}

QString CleanPart(const QString& value)
{
    return Clean(value, false);
}

QString StoredPart(const QString& stored)
{
    // Trimming follows cleaning, so a trailing line break, by then a space, goes too.
    return KvRightTrim(CleanPart(stored));
}

QString CleanCell(const QString& cell)
{
    return Clean(cell, true);
}

int PartLimit()
{
    return ReportTables::kCellWidth;
}

// Counts a surrogate pair as one character, so a letter and an emoji are 2, not 3.
int StoredLength(const QString& part)
{
    int n = int(part.size());
    for (QChar c : part)
        if (c.isLowSurrogate())
            --n;
    return n;
}

int TooLongPart(const QString& cell)
{
    if (cell.size() <= PartLimit())
        return -1; // no part is longer than the whole text
    // Reports the first part over the limit; a long cell may still have none.
    for (int part = MotherText; part <= ChildValue; ++part)
        if (StoredLength(GetPart(cell, part)) > PartLimit())
            return part;
    return -1;
}

QString TooLongMessage(int column, int row)
{
    return QStringLiteral("单元格%1%2的内容太长！").arg(ColumnIndexToLetters(column)).arg(row + 1);
}

} // namespace ReportCellText
