#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QString>

// The text of one report cell: up to four parts separated by 0x01,
//   0 the mother-table text (may hold inline format codes),
//   1 the fetch formula, 2 the audit formula, 3 the child-table value.
// Missing trailing parts count as empty. Inside part 0, ESC and a letter
// switch character formats: A/B italic, C/D underline, E/F strike-out, G/H
// bold/normal; O face, P height and Q colour run up to and including FS.
//
// Positions and widths count GBK width (one byte for ASCII, two for every
// other character); a cut never splits a character.
//
// No part holds 0x01, 0x03 (the unchanged-cell mark of undo text blocks),
// TAB, LF or CR: a value entering a part loses the first two, the others
// become a blank.
namespace ReportCellText {

constexpr QChar kPartSeparator = QChar(0x01);
constexpr QChar kUnchangedMark = QChar(0x03);
constexpr QChar kEsc = QChar(0x1B);
constexpr QChar kFs = QChar(0x1C);

enum Part { MotherText = 0, FetchFormula = 1, AuditFormula = 2, ChildValue = 3 };

// The caption of a part as the editor names its edit states ("母表正文", ...).
QString PartName(int part);

// Cuts a formatted text to at most *width visible GBK bytes (a two-byte
// character straddling the limit is taken whole). text becomes the visible
// part, *width its width, and the result is the GBK width of the source
// that was consumed. With width 0 the result is the width of the leading
// codes.
int StripFormatCodes(QString& text, int* width);
// The text without any format code.
QString GetPlainText(const QString& text);
// The length, in characters, of the format codes at the start of text.
qsizetype LeadingCodesLength(const QString& text);
// The leading codes of source followed by text.
QString CopyFormatPrefix(const QString& source, const QString& text);

// Part n of a cell text as it stands; empty when the text has fewer parts.
QString GetPart(const QString& cell, int part);
// The same as a view into the cell.
QStringView PartView(QStringView cell, int part);
// Part n without format codes; empty when the text has fewer parts.
QString GetPlainPart(const QString& cell, int part);
// The cell without its child-table value: its first three parts as they
// stand, no separator after the third (the report itself holds no values).
QStringView WithoutChildValue(const QString& cell);
// The text the editor shows in an edit state (0 to 3). Without keepCodes: a
// non-empty part of a later state as it stands, otherwise part 0 without
// codes. With keepCodes: part 0 as it stands for state 0 or an empty later
// part, otherwise the leading codes of part 0 followed by the part.
QString GetStatePart(const QString& cell, int state, bool keepCodes);
// Rebuilds the cell with value as the given part. A cell whose part 0 shows
// something other than commas takes no child-table value, and writing its
// part 0 drops a fourth part. Parts 1 to 3 lose their format codes.
void SetCellPart(QString& cell, const QString& value, int part);
// Whether a child-table value typed or computed into the cell is kept
// (SetCellPart): false when its part 0 shows a mother text.
bool TakesChildValue(QStringView cell);
// A stored child-table value read into its cell: SetCellPart(cell, value,
// ChildValue) whatever part 0 shows. A value the storage holds is kept as
// the year file's sub-tables keep theirs; only a value typed or computed
// into a cell with mother text is refused.
void SetStoredValue(QString& cell, const QString& value);
// SetStoredValue for an ASCII value, the value written into the cell in
// place.
void SetChildValue(QString& cell, QLatin1StringView value);

// What the GBK bytes of a text hold, found in one pass. The separator, the
// other characters no part may hold and the ESC of a format code are single
// bytes in GBK, never part of a two-byte character: bytes without them
// decode to a text that needs no cleaning and holds no code.
struct ByteContent
{
    bool nonAscii = false;  // a byte of 0x80 or above
    bool separator = false; // a part separator
    bool unclean = false;   // another character no part may hold
    bool formatted = false; // an ESC
};
ByteContent ScanBytes(QByteArrayView gbk);
// SetChildValue for a value whose bytes ScanBytes has already read.
void SetChildValue(QString& cell, QLatin1StringView value, ByteContent content);
// A cell's bytes as ScanBytes reads them, and what SetChildValue asks of
// the cell: its separators.
struct CellBytes
{
    ByteContent content;
    int separators = 0;
};
CellBytes ScanCellBytes(QByteArrayView gbk);
// SetChildValue for a cell still being made: its n characters at cell,
// decoded one per ASCII byte or two-byte character from the bytes
// ScanCellBytes read, with room after them for the value and three
// separators. The new length, or -1 where SetChildValue must do it (codes
// in the cell, a fourth part, a value that is not plain ASCII).
qsizetype AppendChildValue(char16_t* cell, qsizetype n, const CellBytes& bytes, QLatin1StringView value,
                           ByteContent content);

// The most characters a part holds, its codes counted: what the report
// tables store (ReportTables::kCellWidth).
int PartLimit();
// The characters of a part as stored (a pair of surrogates one).
int StoredLength(const QString& part);
// The first part of a cell text longer than PartLimit(); -1 when all fit.
int TooLongPart(const QString& cell);
// "单元格B3的内容太长！" for the cell (column and row from 0).
QString TooLongMessage(int column, int row);

// The value as a part may hold it (see above).
QString CleanPart(const QString& value);
// A part as the year file gives it back, as the sheet holds it: cleaned
// (CleanPart), then right-trimmed as every text of the year file is. Saved
// and read again it reads the same.
QString StoredPart(const QString& stored);
// A whole cell text cleaned part by part; its separators stay.
QString CleanCell(const QString& cell);

} // namespace ReportCellText
