// CKvarData in the year file's report tables (report_tables.h).
#include "report/engine/kvar_data.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/path/common_tools.h"
#include "core/text/c_format.h"
#include "core/text/column_letters.h"
#include "core/text/gbk.h"
#include "report/engine/bb_data_type.h"
#include "report/engine/kvar_support.h"
#include "report/engine/report_cell_text.h"
#include "report/engine/report_tables.h"

#include <QDir>
#include <QHash>

#include <array>

namespace {

using KvarSupport::At;
using KvarSupport::StoredSubNo;
using KvarSupport::ZoomOf;

using ReportCellText::kPartSeparator;

// Moves a report sheet between a CKvarData and the bbInfo tables, keyed by report number nNo and,
// for sub-tables, sSubNo. A load runs inside one transaction on a working copy, which replaces the
// sheet's contents after the commit. The counts from bbInfo come first, because the other loaders
// size their lists and check positions against them. A save checks the text widths, picks the
// parts to write, then replaces the rows of each part by delete and insert within one transaction.
// Positions are stored from 1 and held from 0, and most default values get no row, so each loader
// has to supply the defaults its saver leaves out.
const QString kNoDatabase = QStringLiteral("数据库未打开！");

// Texts come back right-trimmed, as every reader of the year file sees them.
QString Text(const CDaoStatement& st, int column)
{
    return KvRightTrim(st.ColumnText(column));
}

// Narrows to int, which could turn a huge stored number into a plausible small one. Counts and
// positions are therefore checked as the qint64 that ColumnInt gives, and narrowed only
// afterwards.
int Int(const CDaoStatement& st, int column)
{
    return int(st.ColumnInt(column));
}

// Up to `count` integers separated by any white space; missing ones are 0.
QList<int> Numbers(QStringView text, int count)
{
    // The list has `count` entries from the start, so callers may index it without checking its
    // size. Asked for 4 numbers, the text "10 20" gives 10, 20, 0, 0, and an empty text gives four
    // zeros.
    QList<int> out(count, 0);
    for (int i = 0; i < count; ++i) {
        qsizetype start = 0;
        while (start < text.size() && IsCSpace(text[start]))
            ++start;
        qsizetype end = start;
        while (end < text.size() && !IsCSpace(text[end]))
            ++end;
        if (end == start)
            break;
        out[i] = ScanInt(text.mid(start, end - start));
        // Cuts off what has been read, so the next round starts at the white space after this
        // number. Text beyond the last wanted number is ignored.
        text = text.mid(end);
    }
    return out;
}

KvarRect RectOf(const QString& text)
{
    const QList<int> n = Numbers(text, 4);
    return {n[0], n[1], n[2], n[3]};
}

KvarPair PairOf(const QString& text)
{
    const QList<int> n = Numbers(text, 2);
    return {n[0], n[1]};
}

// The order left, top, right, bottom is the stored format that RectOf takes apart by position; the
// two must change together.
QString RectText(const KvarRect& r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
}

QString PairText(const KvarPair& p)
{
    return QStringLiteral("%1 %2").arg(p.first).arg(p.second);
}

// The child-table value: what follows the third separator.
QString ChildValue(const QString& cell)
{
    // Starting at -1 makes the first search begin at index 0. With | standing for the separator,
    // "a|b|c|42" gives "42", while "a|b|c" has only two separators and gives an empty text.
    // Separators after the third stay in the value.
    qsizetype at = -1;
    for (int n = 0; n < 3; ++n) {
        at = cell.indexOf(kPartSeparator, at + 1);
        if (at < 0)
            return QString();
    }
    return cell.mid(at + 1);
}

// Characters as the database counts them (a surrogate pair is one).
using ReportCellText::StoredLength;

void Fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

// Counts this program could not hold belong to a damaged row.
bool PlausibleCounts(qint64 rows, qint64 columns)
{
    // Each count is bounded before the product, which could overflow.
    return rows >= 0 && columns >= 0 && rows < CKvarData::kMaxPoints && columns < CKvarData::kMaxPoints
           && (rows + 1) * (columns + 1) <= CKvarData::kMaxPoints;
}

} // namespace

bool CKvarData::LoadInfo(int nNo, CDaoDatabase* db)
{
    CDaoStatement st(db, QStringLiteral("SELECT sNa, sCopyRight, sWritePsd, sReadPsd, nRowNum, nColNum "
                                        "FROM bbInfo WHERE nNo = ?"));
    st.Bind({nNo});
    if (!st.Step())
        return false;
    // Checked before any member is assigned, since the counts later size the lists for cells and
    // grid points. The exception ends the whole load, and LoadFromDatabase hands its message to
    // the caller.
    if (!PlausibleCounts(st.ColumnInt(4), st.ColumnInt(5)))
        throw CDaoException(QStringLiteral("报表（%1）的行数或栏数已损坏，无法打开！").arg(nNo));
    sNa = Text(st, 0);
    sCopyRight = Text(st, 1);
    sWritePsd = Text(st, 2);
    sReadPsd = Text(st, 3);
    nRowNum = Int(st, 4);
    nColNum = Int(st, 5);
    // The title starts as the report's own name; LoadCatalogRow may replace it with the name of a
    // sub-table afterwards.
    sTitle = sNa;
    return true;
}

void CKvarData::SaveInfo(int nNo, CDaoDatabase* db) const
{
    db->Execute(QStringLiteral("DELETE FROM bbInfo WHERE nNo = ?"), {nNo});
    // Passwords go through StoredPasswordForm here and in the report file's header alike, while
    // LoadInfo takes the stored form back as it is.
    db->Execute(QStringLiteral("INSERT INTO bbInfo (nNo, sNa, sCopyRight, sWritePsd, sReadPsd, nRowNum, nColNum) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {nNo, sNa, sCopyRight, StoredPasswordForm(sWritePsd), StoredPasswordForm(sReadPsd), nRowNum, nColNum});
    SaveCatalogRow(nNo, QString(), db);
}

bool CKvarData::LoadPageSetup(int nNo, CDaoDatabase* db)
{
    CDaoStatement st(db, QStringLiteral("SELECT rectBound, rectStatic, sizePaper, bIsRowFirst, nScrFact, nLpFact "
                                        "FROM bbInfo1 WHERE nNo = ?"));
    st.Bind({nNo});
    if (!st.Step())
        return false;
    rectBound = RectOf(Text(st, 0));
    rectStatic = RectOf(Text(st, 1));
    sizePaper = PairOf(Text(st, 2));
    bIsRowFirst = Int(st, 3);
    nScrFact = ZoomOf(Int(st, 4));
    nLpFact = ZoomOf(Int(st, 5));
    // The table holds the paper in portrait form, so a landscape sheet gets width and height
    // exchanged after reading. SavePageSetup makes the opposite exchange; doing it on one side
    // only would turn the paper at every save and load.
    if (IsLandscape())
        std::swap(sizePaper.first, sizePaper.second);
    // bbInfo1 has no columns for the cursor, scroll and selection state. It is reset here because
    // the sheet being filled started as a copy of the current one and would otherwise keep
    // positions from the old contents.
    ptCurCell = {};
    nTextScroll = nCaret = nSelMode = 0;
    rectSel = {};
    nTextSelStart = nTextSelEnd = 0;
    return true;
}

void CKvarData::SavePageSetup(int nNo, CDaoDatabase* db) const
{
    // Works on a copy, because saving must not change the orientation of the sheet in memory.
    KvarPair portrait = sizePaper;
    if (IsLandscape())
        std::swap(portrait.first, portrait.second);
    db->Execute(QStringLiteral("DELETE FROM bbInfo1 WHERE nNo = ?"), {nNo});
    db->Execute(QStringLiteral("INSERT INTO bbInfo1 (nNo, bIsRowFirst, nScrFact, nLpFact, rectBound, rectStatic, "
                               "sizePaper) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {nNo, bIsRowFirst, nScrFact, nLpFact, RectText(rectBound), RectText(rectStatic), PairText(portrait)});
}

int CKvarData::LoadPageBreaks(int nNo, CDaoDatabase* db)
{
    arColBreak.clear();
    arRowBreak.clear();
    arSelAreas.clear();
    // In the order they were written: column breaks first.
    CDaoStatement st(db, QStringLiteral("SELECT sFlg, sValue FROM bbInfo2 WHERE nNo = ? ORDER BY rowid"));
    st.Bind({nNo});
    int rows = 0;
    while (st.Step()) {
        ++rows;
        const int value = ScanInt(Text(st, 1));
        // Only "0" means a column break; any other flag is taken as a row break.
        if (Text(st, 0) == QLatin1String("0"))
            arColBreak.append(value);
        else
            arRowBreak.append(value);
    }
    return rows;
}

void CKvarData::SavePageBreaks(int nNo, CDaoDatabase* db) const
{
    db->Execute(QStringLiteral("DELETE FROM bbInfo2 WHERE nNo = ?"), {nNo});
    CDaoStatement st(db, QStringLiteral("INSERT INTO bbInfo2 (nNo, sFlg, sValue) VALUES (?, ?, ?)"));
    // One prepared statement serves both lists, bound and reset for every row. Columns are
    // inserted before rows, and the order within each list is kept, because LoadPageBreaks reads
    // the breaks back in rowid order.
    const auto insert = [&](const QList<qint32>& breaks, const QString& flag) {
        for (qint32 b : breaks) {
            st.Bind({nNo, flag, QString::number(b)});
            st.Step();
            st.Reset();
        }
    };
    insert(arColBreak, QStringLiteral("0"));
    insert(arRowBreak, QStringLiteral("1"));
}

int CKvarData::LoadSizes(int nNo, CDaoDatabase* db)
{
    arRowHeight.resize(qMax(0, nRowNum));
    arColWidth.resize(qMax(0, nColNum));
    CDaoStatement st(db, QStringLiteral("SELECT sFlg, nxy, nValue FROM bbInfo3 WHERE nNo = ?"));
    st.Bind({nNo});
    int rows = 0;
    while (st.Step()) {
        // Counts every row found, including those whose position lies outside the sheet and is
        // skipped below, so the result tells whether the table held rows and not how many sizes
        // were set.
        ++rows;
        QList<qint32>& sizes = Text(st, 0) == QLatin1String("1") ? arRowHeight : arColWidth;
        const qint64 at = st.ColumnInt(1);
        // nxy counts from 1: with 5 columns, positions 1 to 5 fill indexes 0 to 4, and 0 or 6 is
        // ignored.
        if (at >= 1 && at <= sizes.size())
            sizes[at - 1] = Int(st, 2);
    }
    return rows;
}

void CKvarData::SaveSizes(int nNo, CDaoDatabase* db) const
{
    db->Execute(QStringLiteral("DELETE FROM bbInfo3 WHERE nNo = ?"), {nNo});
    CDaoStatement st(db, QStringLiteral("INSERT INTO bbInfo3 (nNo, sFlg, nxy, nValue) VALUES (?, ?, ?, ?)"));
    // Writes a row for each of the `count` positions, even where the list is shorter; At supplies
    // the value for the missing ones.
    const auto insert = [&](const QList<qint32>& sizes, int count, const QString& flag) {
        for (int i = 0; i < count; ++i) {
            st.Bind({nNo, flag, i + 1, At(sizes, i)});
            st.Step();
            st.Reset();
        }
    };
    insert(arRowHeight, nRowNum, QStringLiteral("1"));
    insert(arColWidth, nColNum, QStringLiteral("0"));
}

int CKvarData::LoadFormats(int nNo, CDaoDatabase* db)
{
    const int points = PointCount();
    const int cells = CellCount();
    // These defaults stand for the rows SaveFormats leaves out: line style 1 1, line colour 0 0,
    // background 0xFFFFFF, number format 2 2 and zero pairs for the rest. A default changed here
    // but not there would alter the look of every cell saved without a row.
    arLineStyle = QList<KvarPair>(points, KvarPair{1, 1});
    arLineColor = QList<KvarPair>(points, KvarPair{0, 0});
    arBkColor = QList<qint32>(cells, 0xFFFFFF);
    arAlign = QList<KvarPair>(cells);
    arSpanStart = QList<KvarPair>(cells);
    arSpanEnd = QList<KvarPair>(cells);
    arNumFormat = QList<KvarPair>(cells, KvarPair{2, 2});
    sSumProgram.clear();

    // The order matters for the program chunks with flag 7: they are stored with nx 0 and their
    // chunk number in ny, so sorting by nx, ny joins them in sequence.
    CDaoStatement st(db, QStringLiteral("SELECT sFlg, nx, ny, sValue FROM bbInfo4 WHERE nNo = ? ORDER BY nx, ny"));
    st.Bind({nNo});
    const QString chunkEnd = QStringLiteral(" \x0F");
    int rows = 0;
    while (st.Step()) {
        ++rows;
        const QString flag = Text(st, 0);
        if (flag.size() != 1)
            continue;
        const char16_t f = flag.at(0).unicode();
        const QString value = Text(st, 3);
        if (f == u'7') {
            // Only the mark closing the chunk goes: the program may hold it.
            sSumProgram += value.endsWith(chunkEnd) ? value.chopped(chunkEnd.size()) : value;
            continue;
        }
        const qint64 nx = st.ColumnInt(1);
        const qint64 ny = st.ColumnInt(2);
        if (f == u'0' || f == u'1') {
            // Line styles and colours belong to grid points, of which there is one more than the
            // cells in each direction. A sheet of 3 columns and 2 rows has points up to nx 4, ny
            // 3, whereas the cell formats below stop at nx 3, ny 2.
            if (nx < 1 || ny < 1 || nx > nColNum + 1 || ny > nRowNum + 1)
                continue;
            (f == u'0' ? arLineStyle : arLineColor)[PointIndex(int(nx - 1), int(ny - 1))] = PairOf(value);
            continue;
        }
        // Unknown flags are dropped here, so the default branch of the switch is reached by flag 6
        // alone.
        if (f < u'2' || f > u'6' || nx < 1 || ny < 1 || nx > nColNum || ny > nRowNum)
            continue;
        const int i = CellIndex(int(nx - 1), int(ny - 1));
        switch (f) {
        case u'2': arBkColor[i] = ScanInt(value); break;
        case u'3': arAlign[i] = PairOf(value); break;
        case u'4': arSpanStart[i] = PairOf(value); break;
        case u'5': arSpanEnd[i] = PairOf(value); break;
        default: arNumFormat[i] = PairOf(value); break;
        }
    }
    return rows;
}

void CKvarData::SaveFormats(int nNo, CDaoDatabase* db) const
{
    db->Execute(QStringLiteral("DELETE FROM bbInfo4 WHERE nNo = ?"), {nNo});
    CDaoStatement st(db, QStringLiteral("INSERT INTO bbInfo4 (nNo, sFlg, nx, ny, sValue) VALUES (?, ?, ?, ?, ?)"));
    const auto insert = [&](char flag, int nx, int ny, const QString& value) {
        st.Bind({nNo, QString(QLatin1Char(flag)), nx, ny, value});
        st.Step();
        st.Reset();
    };
    // Runs over the grid points, one further than the cells in both directions, so that lines
    // along the right and bottom edges are stored too. Values equal to the defaults of LoadFormats
    // get no row.
    for (int ny = 1; ny <= nRowNum + 1; ++ny) {
        for (int nx = 1; nx <= nColNum + 1; ++nx) {
            const int p = PointIndex(nx - 1, ny - 1);
            const KvarPair style = At(arLineStyle, p);
            if (style != KvarPair{1, 1})
                insert('0', nx, ny, PairText(style));
            const KvarPair color = At(arLineColor, p);
            if (color != KvarPair{0, 0})
                insert('1', nx, ny, PairText(color));
            // The last column and last row of points have no cell of their own; CellIndex must not
            // be asked for them.
            if (nx > nColNum || ny > nRowNum)
                continue;
            const int i = CellIndex(nx - 1, ny - 1);
            // A cell beyond the end of the list counts as having the default background, not 0, so
            // a short list does not produce rows with a colour nobody set. The number format below
            // is treated the same way.
            const qint32 background = i < arBkColor.size() ? arBkColor.at(i) : 0xFFFFFF;
            if (background != 0xFFFFFF)
                insert('2', nx, ny, QString::number(background));
            const KvarPair align = At(arAlign, i), start = At(arSpanStart, i), end = At(arSpanEnd, i);
            if (align != KvarPair{0, 0})
                insert('3', nx, ny, PairText(align));
            if (start != KvarPair{0, 0})
                insert('4', nx, ny, PairText(start));
            if (end != KvarPair{0, 0})
                insert('5', nx, ny, PairText(end));
            const KvarPair format = i < arNumFormat.size() ? arNumFormat.at(i) : KvarPair{2, 2};
            if (format != KvarPair{2, 2})
                insert('6', nx, ny, PairText(format));
        }
    }
    // The program in chunks of 27 or 28 GBK bytes (the shortest run of whole
    // characters longer than 26), each closed by a blank and 0x0F so that
    // its own trailing blanks survive the right trim.
    QStringView rest(sSumProgram);
    for (int chunk = 0; !rest.isEmpty(); ++chunk) {
        // Takes what fits in 26 bytes, then one more character if any text is left, with both
        // halves of a surrogate pair kept together. A program of 60 ASCII characters is stored as
        // chunks of 27, 27 and 6, numbered 0 to 2.
        qsizetype n = Gbk::FitLength(rest, 26);
        if (n < rest.size())
            n += rest.at(n).isHighSurrogate() && n + 1 < rest.size() ? 2 : 1;
        insert('7', 0, chunk, rest.left(n).toString() + QStringLiteral(" \x0F"));
        rest = rest.mid(n);
    }
}

void CKvarData::LoadTexts(int nNo, CDaoDatabase* db)
{
    // Only the cells with rows get texts of their own: the blank ones share
    // one, so that a large sheet costs no string per cell.
    struct Parts
    {
        std::array<QString, 3> texts;
        std::array<bool, 3> read{};
    };
    // Keyed by cell index and holding only cells that have a valid row, so memory follows the
    // filled cells and not the size of the sheet.
    QHash<int, Parts> parts;
    // A damaged table may hold a part twice: the row stored last is taken.
    CDaoStatement st(db, QStringLiteral("SELECT sFlg, nx, ny, sValue FROM bbInfo5 WHERE nNo = ? "
                                        "ORDER BY sFlg, nx, ny, rowid"));
    st.Bind({nNo});
    while (st.Step()) {
        const QString flag = Text(st, 0);
        const qint64 nx = st.ColumnInt(1);
        const qint64 ny = st.ColumnInt(2);
        if (flag.size() != 1 || flag.at(0) < u'0' || flag.at(0) > u'2' || nx < 1 || ny < 1 || nx > nColNum
            || ny > nRowNum)
            continue;
        // Read without the right trim that Text applies. The stored 0x0F becomes an apostrophe
        // again, undoing the replacement SaveTexts makes.
        QString value = st.ColumnText(3);
        value.replace(QChar(0x0F), QLatin1Char('\''));
        Parts& cell = parts[CellIndex(int(nx - 1), int(ny - 1))];
        const size_t part = size_t(flag.at(0).unicode() - u'0');
        // The same part of the same cell was already read. Because of the sort by rowid the later
        // row overwrites the earlier one, and the repetition is counted in m_repeatedRows.
        if (cell.read[part])
            ++m_repeatedRows;
        cell.read[part] = true;
        cell.texts[part] = ReportCellText::StoredPart(value);
    }
    arText = QList<QString>(CellCount(), QString(2, kPartSeparator));
    // Each text is rebuilt with exactly two separators even when parts are missing: a cell with
    // only its middle part becomes "|b|", with | for the separator. LoadSubTable relies on this
    // form when it adds a third separator for the child value.
    for (auto it = parts.cbegin(); it != parts.cend(); ++it)
        arText[it.key()] = it->texts[0] + kPartSeparator + it->texts[1] + kPartSeparator + it->texts[2];
}

void CKvarData::SaveTexts(int nNo, CDaoDatabase* db) const
{
    db->Execute(QStringLiteral("DELETE FROM bbInfo5 WHERE nNo = ?"), {nNo});
    CDaoStatement st(db, QStringLiteral("INSERT INTO bbInfo5 (nNo, sFlg, nx, ny, sValue) VALUES (?, ?, ?, ?, ?)"));
    const QString flags[3] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    const int cells = CellCount();
    for (int i = 0; i < cells; ++i) {
        const QString text = At(arText, i);
        qsizetype start = 0;
        // Splits off at most three parts, so a child-table value behind the third separator is
        // never written to bbInfo5. With | for the separator, "A||C|7" stores "A" under flag 0 and
        // "C" under flag 2; the empty middle part gets no row.
        for (int part = 0; part < 3 && start <= text.size(); ++part) {
            qsizetype end = text.indexOf(kPartSeparator, start);
            if (end < 0)
                end = text.size();
            if (end > start) {
                QString value = text.mid(start, end - start);
                value.replace(QLatin1Char('\''), QChar(0x0F));
                // Turns the running index into a position, row by row from 1: with 4 columns,
                // index 6 is stored as nx 3, ny 2.
                st.Bind({nNo, flags[part], i % nColNum + 1, i / nColNum + 1, value});
                st.Step();
                st.Reset();
            }
            // Steps over the separator. When the text has ended, start lies past its size and the
            // loop stops, while a separator as the last character still leaves one empty part to
            // look at.
            start = end + 1;
        }
    }
}

// Adds the values of one sub-table to the cell texts. With valuesOnly each text becomes the bare
// value; otherwise LoadTexts must have run first, since the value is put behind the three parts
// already there. The counts must be loaded in both cases.
void CKvarData::LoadSubTable(int nNo, const QString& sSubNo, bool valuesOnly, CDaoDatabase* db)
{
    const int cells = CellCount();
    arText.resize(cells);
    // A blank cell's text is shared, not grown cell by cell.
    const QString blank(2, kPartSeparator), blankWithValue(3, kPartSeparator);
    for (QString& text : arText) {
        if (valuesOnly)
            text.clear();
        else if (text == blank)
            text = blankWithValue;
        else
            text += kPartSeparator;
    }
    // A damaged table may hold a cell twice: the row stored last is taken.
    CDaoStatement st(db, QStringLiteral("SELECT nx, ny, sValue FROM bbInfo6 WHERE nNo = ? AND sSubNo = ? "
                                        "ORDER BY nx, ny, rowid"));
    st.Bind({nNo, StoredSubNo(sSubNo)});
    QHash<int, qsizetype> valueAt; // where the value read of a cell starts in its text
    while (st.Step()) {
        const qint64 nx = st.ColumnInt(0);
        const qint64 ny = st.ColumnInt(1);
        if (nx < 1 || ny < 1 || nx > nColNum || ny > nRowNum)
            continue;
        const int cell = CellIndex(int(nx - 1), int(ny - 1));
        QString& text = arText[cell];
        const auto read = valueAt.constFind(cell);
        // Traced with | for the separator: "a|b|c|" has length 6, which is remembered when the
        // value "12" is appended. A second row with "15" cuts the text back to 6 and leaves
        // "a|b|c|15" instead of joining both values.
        if (read != valueAt.cend()) {
            ++m_repeatedRows;
            text.truncate(*read);
        } else {
            valueAt.insert(cell, text.size());
        }
        text += ReportCellText::StoredPart(st.ColumnText(2));
    }
    LoadCatalogRow(nNo, sSubNo, db);
}

void CKvarData::SaveSubTable(int nNo, const QString& sSubNo, bool valuesOnly, CDaoDatabase* db) const
{
    const QString sub = StoredSubNo(sSubNo);
    db->Execute(QStringLiteral("DELETE FROM bbInfo6 WHERE nNo = ? AND sSubNo = ?"), {nNo, sub});
    CDaoStatement st(db, QStringLiteral("INSERT INTO bbInfo6 (nNo, sSubNo, nx, ny, sValue) VALUES (?, ?, ?, ?, ?)"));
    const int cells = CellCount();
    for (int i = 0; i < cells; ++i) {
        // With valuesOnly the cell text is itself the value, as LoadSubTable leaves it in that
        // mode; otherwise the value is cut from behind the third separator. Empty values get no
        // row, and the delete above has already removed any former one.
        const QString value = valuesOnly ? At(arText, i) : ChildValue(At(arText, i));
        if (value.isEmpty())
            continue;
        st.Bind({nNo, sub, i % nColNum + 1, i / nColNum + 1, value});
        st.Step();
        st.Reset();
    }
    SaveCatalogRow(nNo, sub, db);
}

void CKvarData::LoadCatalogRow(int nNo, const QString& sSubNo, CDaoDatabase* db)
{
    CDaoStatement st(db, QStringLiteral("SELECT sNa, srptNo FROM bbInfo7 WHERE nNo = ? AND sSubNo = ?"));
    st.Bind({nNo, StoredSubNo(sSubNo)});
    // Without a catalogue row the title and srptNo stay as they were, so the name set by LoadInfo
    // remains.
    if (!st.Step())
        return;
    sTitle = sSubNo.isEmpty() ? sNa : Text(st, 0);
    srptNo = Text(st, 1);
}

void CKvarData::SaveCatalogRow(int nNo, const QString& sSubNo, CDaoDatabase* db) const
{
    const QString sub = StoredSubNo(sSubNo);
    // The report's own submission number is the catalogue's to set: the row
    // being replaced keeps it.
    const QString reportNo =
        sub.isEmpty()
            ? DaoSelectString(db, QStringLiteral("SELECT srptNo FROM bbInfo7 WHERE nNo = ? AND sSubNo = ?"), {nNo, sub})
            : srptNo;
    db->Execute(QStringLiteral("DELETE FROM bbInfo7 WHERE nNo = ? AND sSubNo = ?"), {nNo, sub});
    db->Execute(QStringLiteral("INSERT INTO bbInfo7 (nNo, sSubNo, sNa, srptNo) VALUES (?, ?, ?, ?)"),
                {nNo, sub, sub.isEmpty() ? sNa : sTitle, reportNo});
}

bool CKvarData::LoadFromDatabase(int nNo, const QString& sSubNo, bool valuesOnly, CDaoDatabase* db, QString* error)
{
    if (!db || !db->IsOpen()) {
        Fail(error, kNoDatabase);
        return false;
    }
    try {
        // Everything is loaded into a copy, so an exception halfway leaves this sheet as it was.
        // The variables are assigned separately, here and again after CopyFrom.
        CKvarData sheet(*this);
        sheet.vars = vars;
        sheet.m_repeatedRows = 0;
        CDaoTransaction read(db); // one consistent view of every table
        sheet.LoadInfo(nNo, db);
        // With valuesOnly the page setup, breaks, sizes, formats, texts and variables are not
        // read, and the copy keeps those it took from this sheet.
        if (!valuesOnly) {
            sheet.LoadPageSetup(nNo, db);
            sheet.LoadPageBreaks(nNo, db);
            sheet.LoadSizes(nNo, db);
            sheet.LoadFormats(nNo, db);
            sheet.LoadTexts(nNo, db);
        }
        if (!sSubNo.isEmpty())
            sheet.LoadSubTable(nNo, sSubNo, valuesOnly, db);
        sheet.vars.nSoft = CBbDataType::kModuleId;
        sheet.vars.nNo = nNo;
        if (!valuesOnly)
            sheet.vars.Load(db);
        read.Commit();
        CopyFrom(sheet);
        vars = sheet.vars;
        return true;
    } catch (const CDaoException& e) {
        Fail(error, e.message());
        return false;
    }
}

// Returns an empty text when everything fits, else a message naming the first cell and part that
// are too wide. The child value is checked only if a sub-table is being saved, because otherwise
// it is not written.
QString CKvarData::CheckStoredWidths(bool withSubTable, bool valuesOnly) const
{
    const int cells = CellCount();
    for (int i = 0; i < cells; ++i) {
        const QString text = At(arText, i);
        // size() counts UTF-16 units and is never less than the number of characters the database
        // counts, so this cheap test cannot pass over a text that is too wide.
        if (text.size() <= ReportTables::kCellWidth)
            continue; // no part can be wider than the whole text
        int tooWide = -1;
        for (int part = 0; part < 3 && tooWide < 0; ++part)
            if (StoredLength(ReportCellText::GetPart(text, part)) > ReportTables::kCellWidth)
                tooWide = part;
        if (tooWide < 0 && withSubTable
            && StoredLength(valuesOnly ? text : ChildValue(text)) > ReportTables::kCellWidth)
            tooWide = ReportCellText::ChildValue;
        if (tooWide >= 0)
            return QStringLiteral("单元格“%1%2”的%3超过%4个字符，不能存盘！")
                .arg(ColumnIndexToLetters(i % nColNum))
                .arg(i / nColNum + 1)
                .arg(ReportCellText::PartName(tooWide))
                .arg(ReportTables::kCellWidth);
    }
    return QString();
}

// Chooses the parts to write as a set of bits. The sub-table is included whenever one is being
// saved, without comparison; the other parts are all included unless comparing is asked for and a
// saved state is given, in which case only those that differ from it are.
CKvarData::StoredParts CKvarData::PartsToSave(const CKvarData* saved, bool compare, bool withSubTable) const
{
    StoredParts parts = withSubTable ? PartBit(PartSubTable) : 0;
    if (!compare || !saved)
        return parts | (kAllParts & ~PartBit(PartSubTable));
    const auto add = [&](StoredPart part, bool same) {
        if (!same)
            parts |= PartBit(part);
    };
    add(PartInfo, IsSameInfo(*saved));
    add(PartPageSetup, IsSamePageSetup(*saved));
    add(PartPageBreaks, IsSamePageBreaks(*saved));
    add(PartSizes, IsSameSizes(*saved));
    add(PartFormats, IsSameFormats(*saved));
    // bbInfo5 holds the first three parts: a changed child-table value
    // leaves it as it is.
    add(PartTexts, KvarSupport::SameStoredTexts(arText, saved->arText));
    add(PartVars, IsSameVars(*saved));
    return parts;
}

void CKvarData::SaveTables(const CKvarData* saved, bool compare, int nNo, const QString& sSubNo, bool valuesOnly,
                           CDaoDatabase* db)
{
    const StoredParts parts = PartsToSave(saved, compare, !sSubNo.isEmpty());
    if (parts & PartBit(PartInfo))
        SaveInfo(nNo, db);
    if (parts & PartBit(PartPageSetup))
        SavePageSetup(nNo, db);
    if (parts & PartBit(PartPageBreaks))
        SavePageBreaks(nNo, db);
    if (parts & PartBit(PartSizes))
        SaveSizes(nNo, db);
    if (parts & PartBit(PartFormats))
        SaveFormats(nNo, db);
    if (parts & PartBit(PartTexts))
        SaveTexts(nNo, db);
    if (parts & PartBit(PartSubTable))
        SaveSubTable(nNo, sSubNo, valuesOnly, db);
    // The variables carry their own module and report number, so both are set before Save. They
    // are set even if the variables are unchanged and not written, which is why this method is not
    // const.
    vars.nSoft = CBbDataType::kModuleId;
    vars.nNo = nNo;
    if (parts & PartBit(PartVars))
        vars.Save(db);
}

bool CKvarData::SaveToDatabase(const CKvarData* saved, bool compare, int nNo, const QString& sSubNo, CDaoDatabase* db,
                               QString* error)
{
    return SaveInTransaction(saved, compare, nNo, sSubNo, false, db, error);
}

// Passes no saved state and no comparison, so PartsToSave picks every part, plus the sub-table
// when sSubNo is not empty.
bool CKvarData::SaveAllToDatabase(int nNo, const QString& sSubNo, bool valuesOnly, CDaoDatabase* db, QString* error)
{
    return SaveInTransaction(nullptr, false, nNo, sSubNo, valuesOnly, db, error);
}

bool CKvarData::SaveInTransaction(const CKvarData* saved, bool compare, int nNo, const QString& sSubNo, bool valuesOnly,
                                  CDaoDatabase* db, QString* error)
{
    if (!db || !db->IsOpen()) {
        Fail(error, kNoDatabase);
        return false;
    }
    // Runs before the transaction starts, so a refused sheet leaves the database untouched and the
    // user learns which cell to shorten.
    const QString refusal = CheckStoredWidths(!sSubNo.isEmpty(), valuesOnly);
    if (!refusal.isEmpty()) {
        Fail(error, refusal);
        return false;
    }
    try {
        CDaoTransaction save(db, true);
        SaveTables(saved, compare, nNo, sSubNo, valuesOnly, db);
        save.Commit();
        return true;
    } catch (const CDaoException& e) {
        Fail(error, e.message());
        return false;
    }
}

// Takes the values a report reference points to, from the file it names or, if it names none, from
// the open database. Each failure gives false without a message, and this sheet is replaced only
// after everything was read.
bool CKvarData::LoadByReference(const QString& reference, CDaoDatabase* db)
{
    QString file, subPath;
    int number = 0;
    if (CCommonTools::ParseReportPath(reference, &file, &number, &subPath) != 1)
        return false;
    try {
        // Declared ahead of the transaction so that it is destroyed after it: db may point to this
        // object until the block ends.
        CDaoDatabase named;
        if (!file.isEmpty()) {
            // A reference made by formula variables may step through the
            // year file's name ("2026.chd/../2025.chd"): it names a path.
            named.Open(QDir::cleanPath(file), DaoOpenMode::ReadOnly); // never creates a file
            db = &named;
        } else if (!db || !db->IsOpen()) {
            return false;
        }
        // Starts from a new sheet, not a copy of this one, and reads just the report info, the
        // sub-table's bare values and its catalogue row. The cell texts thus hold the value alone,
        // without separators from the other parts.
        CKvarData sheet;
        CDaoTransaction read(db);
        sheet.LoadInfo(number, db);
        sheet.LoadSubTable(number, subPath, true, db);
        read.Commit();
        CopyFrom(sheet);
        return true;
    } catch (const CDaoException&) {
        return false;
    }
}
