/*
 * Writes sheets to report files (.JVQ) and sub-table files (.BSJ), reads them back, and checks the
 * bytes, the messages and what a failed read or write leaves behind. The extension picks the
 * format: a report file starts with a magic text and two passwords, a sub-table file directly with
 * its counts. Bytes builds contents with the same writer the sheets use, also ones that no sheet
 * would write. Sub-table values can be merged as decoded texts or from their stored cells, and
 * several tests hold the second way to the results of the first.
 */
#include "address_space_limit.h"
#include "core/app/message_sink.h"
#include "core/archive/table_dump_writer.h"
#include "core/session/operator.h"
#include "file_size_limit.h"
#include "report_fixture.h"
#include "temp_dir.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives the bytes that a series of writer calls produces, to be used as file contents or as a
// pattern to search for.
QByteArray Bytes(const std::function<void(CTableDumpWriter&)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CTableDumpWriter out(&buffer);
    write(out);
    // The writer is still alive when the buffer is returned, so whatever it has not passed on yet
    // must be flushed first.
    out.Flush();
    return buffer.data();
}

// A sheet with its selection state and a landscape page, every item of the
// report file set to something of its own.
CKvarData FullSheet()
{
    CKvarData d = SampleSheet();
    d.sSumProgram.clear(); // not part of the file
    // Line colours belong to the points of the grid, not to the cells, hence PointCount for the
    // length.
    d.arLineColor = QList<KvarPair>(d.PointCount(), KvarPair{0xC0C0C0, 0xC0C0C0});
    d.bIsRowFirst = 3;
    // Goes with the 3 above, which means landscape. In the file the size is turned to portrait, so
    // the two settings have to agree for the sheet to come back equal.
    d.sizePaper = {2970, 2100};
    d.ptCurCell = {2, 1};
    d.nTextScroll = 1;
    d.nCaret = 2;
    d.nSelMode = 2;
    d.nTextSelStart = 1;
    d.nTextSelEnd = 3;
    d.rectSel = {2, 1, 0, 0};
    d.arSelAreas = {{0, 0, 1, 1}};
    // A digest from the start: plain text would be turned into one on writing, and the password
    // read back would not equal this one.
    d.sWritePsd = COperator::MakePasswordText(QStringLiteral("w1"));
    d.arText[5] = Cell({QString(), QString(), QString(), QStringLiteral("9")});
    return d;
}

class KvarDataFile : public ::testing::Test
{
protected:
    // Takes the messages of reads and writes that are given no error string. It collects over a
    // whole test, so a test that checks for silence clears it first.
    CRecordingSink sink;
    TempDir dir;
};

} // namespace

TEST_F(KvarDataFile, ReportFileComesBackAsWritten)
{
    const CKvarData sheet = FullSheet();
    // The extension is recognised in capitals and in small letters.
    for (const char* name : {"a.JVQ", "b.jvq"}) {
        const QString path = dir.file(QString::fromLatin1(name));
        ASSERT_TRUE(sheet.WriteFile(path));
        CKvarData read;
        ASSERT_TRUE(read.ReadFile(path)) << qPrintable(sink.Last());
        EXPECT_TRUE(read.IsSameFormats(sheet) && read.IsSameTexts(sheet) && read.IsSameSizes(sheet)
                    && read.IsSamePageBreaks(sheet) && read.IsSamePageSetup(sheet) && read.IsSameVars(sheet));
        EXPECT_EQ(read.sWritePsd, sheet.sWritePsd);
        EXPECT_EQ(read.sizePaper, (KvarPair{2970, 2100}));
        EXPECT_EQ(read.ptCurCell, sheet.ptCurCell);
        EXPECT_EQ(read.rectSel, sheet.rectSel);
        EXPECT_EQ(read.arSelAreas, sheet.arSelAreas);
        EXPECT_EQ(read.nTextSelEnd, 3);
        EXPECT_EQ(read.nTextScroll, 1);
        // Names and the program are not part of the file.
        EXPECT_TRUE(read.sNa.isEmpty());
        // The name is part of the info compared here and is not in the file, so a sheet read from
        // it can never pass for the stored report by its info.
        EXPECT_FALSE(read.IsSameInfo(sheet));
    }
    // The paper goes out in portrait form: item 21 follows the margins.
    const QByteArray bytes = FileContents(dir.file(QStringLiteral("a.JVQ")));
    // Looks for six longs in a row, so that 2100 and 2970 are found in their place and not by
    // chance. The sheet itself has them the other way round.
    EXPECT_TRUE(bytes.contains(Bytes([](CTableDumpWriter& w) {
        for (int v : {1, 1, 0, 0, 2100, 2970})
            w.WriteLong(v);
    })));
    EXPECT_TRUE(sink.Texts().isEmpty());
}

TEST_F(KvarDataFile, TextLengthPrefixes)
{
    const struct
    {
        int length;
        // Up to 254 the length is one byte. From 255 on 0xFF is followed by two bytes, and from
        // 65534 on FF FF FF by four, low byte first: 70000 is 0x11170, written 70 11 01 00. 65534
        // cannot use the two-byte form, because FF FE FF is the mark of a wide text.
        QByteArray prefix;
    } cases[] = {
        {254, QByteArray("\xFE", 1)},
        {255, QByteArray("\xFF\xFF\x00", 3)},
        {65533, QByteArray("\xFF\xFD\xFF", 3)},
        {65534, QByteArray("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
        {70000, QByteArray("\xFF\xFF\xFF\x70\x11\x01\x00", 7)},
    };
    for (const auto& c : cases) {
        CKvarData sheet = BlankSheet(1, 1);
        sheet.arText[0] = QString(c.length, QLatin1Char('a'));
        // A sub-table file has no header, so the first cell's length stands right behind the two
        // four-byte counts, at offset 8.
        const QString path = dir.file(QStringLiteral("p.BSJ"));
        ASSERT_TRUE(sheet.WriteFile(path));
        const QByteArray bytes = FileContents(path);
        EXPECT_EQ(bytes.mid(8, c.prefix.size()), c.prefix) << c.length;
        // For 254 letters that is 8 + 1 + 254 = 263 bytes, with nothing after the last text.
        EXPECT_EQ(bytes.size(), 8 + c.prefix.size() + c.length);
        CKvarData read;
        ASSERT_TRUE(read.ReadFile(path));
        EXPECT_EQ(read.arText, sheet.arText);
    }
}

TEST_F(KvarDataFile, EmptyAndUnwritableSheets)
{
    CKvarData empty;
    // No rows but three columns: such a sheet may be written, while reading it is refused. A
    // negative count, below, is refused on writing already.
    empty.nColNum = 3;
    const QString path = dir.file(QStringLiteral("e.JVQ"));
    ASSERT_TRUE(empty.WriteFile(path));
    CKvarData read = SampleSheet();
    EXPECT_FALSE(read.ReadFile(path));
    EXPECT_EQ(sink.Last(), QStringLiteral("空文件！"));
    // The refusal comes before the sheet is touched; it still holds what it had before the read.
    EXPECT_TRUE(read.IsSameTexts(SampleSheet()) && read.IsSameInfo(SampleSheet()));

    CKvarData negative;
    negative.nRowNum = -1;
    EXPECT_FALSE(negative.WriteFile(dir.file(QStringLiteral("n.JVQ"))));
    EXPECT_EQ(sink.Last(), QStringLiteral("空文件，不予存盘"));
    EXPECT_FALSE(SampleSheet().WriteFile(dir.file(QStringLiteral("s.TXT"))));
    EXPECT_FALSE(SampleSheet().WriteFile(dir.file(QStringLiteral("noext"))));
    // The refused writes must not leave a file of their own, not even an empty one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("e.JVQ")});

    const QString zero = dir.write(QStringLiteral("z.JVQ"), QByteArray());
    // The messages of the steps above would otherwise be taken for one about the empty file, which
    // is refused silently.
    sink.Clear();
    EXPECT_FALSE(read.ReadFile(zero));
    EXPECT_TRUE(sink.Texts().isEmpty());
}

TEST_F(KvarDataFile, SubTableFileBringsCountsAndTextsOnly)
{
    CKvarData values = BlankSheet(1, 2);
    // The second text has characters no part may hold and a real separator. Reading cleans each
    // part by itself: TAB becomes a blank, 0x03 goes, and the separator still divides the text in
    // two.
    values.arText = {QStringLiteral("12"), QStringLiteral("a\tb") + QChar(3) + kSep + QStringLiteral("c")};
    const QString path = dir.file(QStringLiteral("1.BSJ"));
    ASSERT_TRUE(values.WriteFile(path));

    CKvarData mother = SampleSheet();
    // The sheet takes over the counts and texts, 1 by 2 here, and keeps its own widths and name.
    // The arrays for the formats are thus still those of the old size.
    ASSERT_TRUE(mother.ReadFile(path));
    EXPECT_EQ(mother.nRowNum, 1);
    EXPECT_EQ(mother.nColNum, 2);
    // Parts lose TAB (a blank) and 0x03; their separators stay.
    EXPECT_EQ(mother.arText, (QStringList{QStringLiteral("12"), QStringLiteral("a b") + kSep + QStringLiteral("c")}));
    EXPECT_EQ(mother.arColWidth, SampleSheet().arColWidth);
    EXPECT_EQ(mother.sNa, SampleSheet().sNa);
}

namespace {

// The values of a sub-table file merged into the report's cells as the
// texts ReadFile reads, each written with SetStoredValue.
QStringList MergedAsTexts(const CKvarData& mother, const QString& path)
{
    // The reference for the merge tests. Where the counts differ, just the area common to both is
    // merged, and the index is worked out for each sheet separately because its own column count
    // goes into it.
    CKvarData merged = mother, sub;
    EXPECT_TRUE(sub.ReadFile(path));
    for (int r = 0; r < qMin(sub.nRowNum, merged.nRowNum); ++r)
        for (int c = 0; c < qMin(sub.nColNum, merged.nColNum); ++c)
            ReportCellText::SetStoredValue(merged.arText[merged.CellIndex(c, r)],
                                           sub.arText.value(sub.CellIndex(c, r)));
    return merged.arText;
}

} // namespace

TEST_F(KvarDataFile, StoredSubTableValuesMergeAsTheirTextsWould)
{
    // Mother cells: none, plain, formatted, commas only, a value already, Chinese formulas.
    CKvarData mother = BlankSheet(3, 3);
    mother.arText = {QString(),
                     QStringLiteral("项目"),
                     kEscG + QStringLiteral(",,"),
                     Cell({QString(), QStringLiteral("#ch(\"期末\")"), QStringLiteral("B1>0")}),
                     Cell({QString(), QString(), QString(), QStringLiteral("old"), QStringLiteral("5")}),
                     kEscG + QStringLiteral("合计"),
                     Cell({QStringLiteral(","), QString()}),
                     QStringLiteral("a\tb"),
                     Cell({QString(), QString(), QString()})};
    const QString motherPath = dir.file(QStringLiteral("m.JVQ"));
    ASSERT_TRUE(mother.WriteFile(motherPath));
    // Kept so that the report can be read again below, together with the values of a sub-table.
    QByteArray motherBytes;
    ASSERT_TRUE(CKvarData::ReadWholeFile(motherPath, &motherBytes));
    // Reads the sheet back from its own file so that its texts are cleaned as reading cleans them.
    // "a", TAB, "b" would otherwise differ from the sheets read later, before a value was merged
    // at all.
    ASSERT_TRUE(mother.ReadFileBytes(motherPath, motherBytes, false));
    // Values: ASCII, Chinese, to be cleaned (ASCII and not), codes, a last
    // half character, a separator inside, long, empty; and half a
    // character, which the decoder carries into the next text: with five
    // columns it stands beyond the report's three, before a Chinese value
    // inside them.
    const QList<QByteArray> stored = {"1234.56",
                                      "\xC3\xFB\xB3\xC6", // 名称
                                      "a\tb\x03" "c",
                                      "\x81\x30",           // half a four-byte character
                                      "1",
                                      "\xC3\xFB",
                                      "\xC3\xFB\t\x01\x03x",
                                      "\x1bG9",
                                      "12\xC3",
                                      "a\x01" "b",
                                      QByteArray(400, '7'),
                                      QByteArray()};
    const auto file = [&](int rows, int columns) {
        // Columns are written before rows. The values are dealt out row by row and start again
        // after the last: with five columns the half character, number 3, falls in the fourth
        // column, and the Chinese value, number 5, in the first column of the next row.
        return Bytes([&](CTableDumpWriter& w) {
            w.WriteLong(columns);
            w.WriteLong(rows);
            for (int i = 0; i < rows * columns; ++i)
                w.WriteTextBytes(stored.at(i % stored.size()));
        });
    };
    // Same counts, more and fewer of each (the common area merges).
    for (const auto& [rows, columns] : {std::pair{3, 3}, std::pair{4, 5}, std::pair{2, 2}, std::pair{1, 4}}) {
        const QString path = dir.write(QStringLiteral("1.BSJ"), file(rows, columns));
        CKvarData::StoredCells cells;
        // Read once and then used for both ways of merging, so merging must leave the cells as
        // they are.
        ASSERT_TRUE(CKvarData::ReadStoredCells(path, &cells));
        EXPECT_EQ(cells.nRowNum, rows);
        EXPECT_EQ(cells.nColNum, columns);
        // Into the sheet as it is, and into one read with the values: of the
        // same counts merged as it is read, else with room for them.
        CKvarData merged = mother, roomy;
        // Merges into a finished sheet. The result must equal the one made from decoded texts,
        // also for the columns and rows that have no counterpart.
        merged.MergeChildValues(cells);
        EXPECT_EQ(merged.arText, MergedAsTexts(mother, path)) << rows << " x " << columns;
        ASSERT_TRUE(roomy.ReadFileBytes(motherPath, motherBytes, false, nullptr, &cells));
        // The values go in during the read just when both counts agree, so of the four sizes this
        // holds for 3 by 3 alone.
        EXPECT_EQ(roomy.MergesWhileRead(cells), rows == 3 && columns == 3);
        // A caller has to ask this after the read and merge by itself if the answer is no. Up to
        // that point the texts must be the report's own.
        if (!roomy.MergesWhileRead(cells)) {
            EXPECT_EQ(roomy.arText, mother.arText);
            roomy.MergeChildValues(cells);
        }
        EXPECT_EQ(roomy.arText, merged.arText) << rows << " x " << columns;
    }
}

TEST_F(KvarDataFile, EveryKindOfCellTakesEveryKindOfValueAsItsTextsWould)
{
    // Each mother cell meets each value, read once by the table and once
    // after a four-byte character has put the reader on its converter.
    const QStringList cells = {QString(),
                               QStringLiteral(","),
                               Cell({QStringLiteral(",,"), QString()}),
                               Cell({QString(), QStringLiteral("f"), QStringLiteral("a")}),
                               Cell({QString(), QString(), QString(), QString()}),
                               Cell({QStringLiteral("项目"), QStringLiteral("x")}),
                               Cell({QString(), QStringLiteral("#ch(\"期末\")")}),
                               kEscG + QStringLiteral(",,"),
                               QStringLiteral("a,b"),
                               Cell({QStringLiteral(" "), QString()})};
    const QList<QByteArray> values = {"12.5", "", ",", "\xC3\xFB", "a\x01" "b", "\x1bG9", "x\ty", "7"};
    // One column for each kind of cell and one row for each value, the rows gone through twice: 16
    // rows of 10 cells.
    const int rows = int(values.size()) * 2;
    CKvarData mother = BlankSheet(rows, int(cells.size()));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cells.size(); ++c)
            mother.arText[mother.CellIndex(c, r)] = cells.at(c);
    // The first cell of the second half holds a character that takes four bytes in the file. The
    // eight rows from here on repeat the values of the eight before, so both ways of decoding see
    // the same pairs.
    mother.arText[mother.CellIndex(0, int(values.size()))] = Cell({QString(), QStringLiteral("\U00020000")});
    const QString motherPath = dir.file(QStringLiteral("m.JVQ"));
    ASSERT_TRUE(mother.WriteFile(motherPath));
    QByteArray motherBytes;
    ASSERT_TRUE(CKvarData::ReadWholeFile(motherPath, &motherBytes));
    ASSERT_TRUE(mother.ReadFileBytes(motherPath, motherBytes, false));
    // The same counts as the report, columns first, so that the values are merged while the report
    // is read.
    const QString path = dir.write(QStringLiteral("1.BSJ"), Bytes([&](CTableDumpWriter& w) {
                                       w.WriteLong(int(cells.size()));
                                       w.WriteLong(rows);
                                       for (int r = 0; r < rows; ++r)
                                           for (int c = 0; c < cells.size(); ++c)
                                               w.WriteTextBytes(values.at(r % values.size()));
                                   }));
    CKvarData::StoredCells stored;
    ASSERT_TRUE(CKvarData::ReadStoredCells(path, &stored));
    CKvarData read;
    ASSERT_TRUE(read.ReadFileBytes(motherPath, motherBytes, false, nullptr, &stored));
    // If this were false the texts would still be without values, and the comparison below would
    // say nothing about the merge.
    ASSERT_TRUE(read.MergesWhileRead(stored));
    const QStringList expected = MergedAsTexts(mother, path);
    // Cells lie row by row, so the remainder gives the kind of cell and the quotient the row:
    // index 83 is cell 3 in row 8, where the values begin again with the first.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(read.arText.at(i), expected.at(i)) << "cell " << i % cells.size() << ", value " << i / cells.size();
}

TEST_F(KvarDataFile, StoredSubTableValuesFailAsTheirTextsWould)
{
    const auto longs = [](std::initializer_list<qint32> values) {
        return Bytes([&](CTableDumpWriter& w) {
            for (qint32 v : values)
                w.WriteLong(v);
        });
    };
    // Two cells in one row. The second text is longer than 254, so the cuts made below also fall
    // inside a three-byte length. The whole file has 8 + 3 + 303 = 314 bytes.
    const QByteArray whole = longs({2, 1}) + Bytes([](CTableDumpWriter& w) {
                                 w.WriteText(QStringLiteral("12"));
                                 w.WriteText(QString(300, u'9'));
                             });
    // Counts that fail in different ways: no file content, no columns, negative rows, a product
    // far too large, and a million cells where 5000 zero bytes can be 5000 empty texts at most.
    QList<QByteArray> cases = {QByteArray(), longs({0, 1}), longs({1, -1}), longs({0x7FFFFFFF, 0x7FFFFFFF}),
                               longs({1000, 1000}) + QByteArray(5000, '\0')};
    // Stops one byte before the end, since the complete file is valid.
    for (qsizetype cut = 1; cut < whole.size(); ++cut)
        cases.append(whole.left(cut));
    for (const QByteArray& bytes : cases) {
        const QString path = dir.write(QStringLiteral("h.BSJ"), bytes);
        QString asTexts, stored;
        CKvarData sheet;
        const bool read = sheet.ReadFile(path, false, &asTexts);
        CKvarData::StoredCells cells;
        // Both readers get the same bytes and have to agree on the result and on the message, so
        // that a caller may use either without telling the user something different.
        EXPECT_EQ(CKvarData::ReadStoredCells(path, &cells, &stored), read) << bytes.size();
        EXPECT_EQ(stored, asTexts) << bytes.size();
        EXPECT_FALSE(read) << bytes.size();
    }
    CKvarData::StoredCells cells;
    QString error;
    // A file that is not there gives a message as well, instead of an empty set of cells.
    EXPECT_FALSE(CKvarData::ReadStoredCells(dir.file(QStringLiteral("none.BSJ")), &cells, &error));
    EXPECT_EQ(error, QStringLiteral("打开文档失败。"));
}

TEST_F(KvarDataFile, HostileFilesFailFastAndChangeNothing)
{
    // One cell, with one entry in every list of the file.
    CKvarData small = BlankSheet(1, 1);
    small.arSelAreas = {{0, 0, 0, 0}};
    small.arColBreak = {0};
    small.arRowBreak = {0};
    small.vars.m_vars.Add(CFormulaVar(QStringLiteral("#a"), QStringLiteral("1"), 4, QStringLiteral("n")));
    const QString valid = dir.file(QStringLiteral("v.JVQ"));
    ASSERT_TRUE(small.WriteFile(valid));
    // Taken before the same path is written again further down.
    const QByteArray whole = FileContents(valid);
    const QByteArray magic = Bytes([](CTableDumpWriter& w) { w.WriteText(CKvarData::Magic()); });
    // A complete header with two empty passwords. The counts come next, so the cases can put any
    // numbers there.
    const QByteArray header = Bytes([](CTableDumpWriter& w) {
        w.WriteText(CKvarData::Magic());
        w.WriteText(QString());
        w.WriteText(QString());
    });
    const auto longs = [](std::initializer_list<qint32> values) {
        return Bytes([&](CTableDumpWriter& w) {
            for (qint32 v : values)
                w.WriteLong(v);
        });
    };
    struct Case
    {
        QString name;
        QByteArray bytes;
        QString message;
    };
    QList<Case> cases;
    // Starts at 1 because an empty file is refused without a message, see
    // EmptyAndUnwritableSheets. Every other length short of the whole must give the same message,
    // wherever the cut falls.
    for (qsizetype cut = 1; cut < whole.size(); ++cut)
        cases.append({QStringLiteral("cut %1").arg(cut), whole.left(cut), QStringLiteral("打开文档失败。")});
    cases.append(
        {QStringLiteral("huge counts"), header + longs({0x7FFFFFFF, 0x7FFFFFFF}), QStringLiteral("打开文档失败。")});
    // The counts are possible in themselves, but a text takes at least its length byte, so a
    // million cells cannot fit in 5000 bytes.
    cases.append({QStringLiteral("more cells than bytes"), header + longs({1000, 1000}) + QByteArray(5000, '\0'),
                  QStringLiteral("打开文档失败。")});
    cases.append(
        {QStringLiteral("length 0xFFFFFFFF"), magic + QByteArray(7, '\xFF'), QStringLiteral("打开文档失败。")});
    // FF FE FF in place of a length marks a text in wide characters, which these files do not use
    // and the reader refuses.
    cases.append({QStringLiteral("wide text"), magic + QByteArray("\xFF\xFE\xFF\x02\x00\x00\x00", 7),
                  QStringLiteral("打开文档失败。")});
    // A text that can be read but is not the expected one gets a message of its own: the file is
    // whole and belongs to something else.
    cases.append({QStringLiteral("magic"),
                  Bytes([](CTableDumpWriter& w) { w.WriteText(QStringLiteral("Kvar-> 2.0")); }),
                  QStringLiteral("非朔禾岚报表软件！")});
    // The variables' count at the very end claims far more than is left.
    CKvarData noVarSheet = small;
    // The copy has lost the variables, so the file ends with their count of 0. That makes the last
    // four bytes the ones to replace.
    ASSERT_TRUE(noVarSheet.WriteFile(valid));
    const QByteArray lying = FileContents(valid).chopped(4) + longs({0x7FFFFFF0});
    cases.append({QStringLiteral("variable count"), lying, QStringLiteral("打开文档失败。")});

    const CKvarData before = SampleSheet();
    // In force to the end of the test, so it covers the sub-table file as well. An allocation made
    // from a count such as 0x7FFFFFFF, before comparing it with the bytes left, would fail here.
    const AddressSpaceLimit limit(256 << 20); // no read may allocate for what a count claims
    for (const Case& c : cases) {
        const QString path = dir.write(QStringLiteral("h.JVQ"), c.bytes);
        // A fresh sheet for each case, filled beforehand: a read that failed halfway and had
        // already replaced something would show in the comparison.
        CKvarData sheet = SampleSheet();
        sink.Clear();
        EXPECT_FALSE(sheet.ReadFile(path)) << qPrintable(c.name);
        EXPECT_EQ(sink.Last(), c.message) << qPrintable(c.name);
        EXPECT_TRUE(SameStoredSheet(sheet, before) && sheet.sNa == before.sNa) << qPrintable(c.name);
    }
    // Without a header the counts are the first thing read, so this file reaches the check of the
    // counts directly.
    const QString bsj = dir.write(QStringLiteral("h.BSJ"), longs({0x7FFFFFFF, 0x7FFFFFFF}));
    CKvarData sheet;
    EXPECT_FALSE(sheet.ReadFile(bsj));
    EXPECT_EQ(sink.Last(), QStringLiteral("打开文档失败。"));
}

TEST_F(KvarDataFile, FailedWriteKeepsTheOldFile)
{
    const QString path = dir.file(QStringLiteral("k.JVQ"));
    ASSERT_TRUE(SampleSheet().WriteFile(path));
    const QByteArray old = FileContents(path);

    CKvarData big = BlankSheet(1, 1);
    big.arText[0] = QString(400000, QLatin1Char('x'));
    // Files may not grow beyond 100,000 bytes for a moment.
    bool written;
    {
        // Limited to this block, so that the checks and whatever they print run without it. The
        // sheet needs more than 400,000 bytes and cannot be finished.
        const FileSizeLimit full(100000);
        written = big.WriteFile(path);
    }

    EXPECT_FALSE(written);
    EXPECT_EQ(sink.Last(), CKvarData::DiskFullMessage(path));
    // The old file must survive byte for byte, so the new contents may not be written over it
    // before they are complete. The check after it shows that no unfinished file is left in the
    // folder.
    EXPECT_EQ(FileContents(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("k.JVQ")});
}

TEST_F(KvarDataFile, PasswordsInTheHeader)
{
    CKvarData sheet = BlankSheet(1, 1);
    sheet.sReadPsd = QStringLiteral("old");
    const QString path = dir.file(QStringLiteral("w.JVQ"));
    ASSERT_TRUE(sheet.WriteFile(path));

    CKvarData header = SampleSheet();
    // With true just the passwords are read. The sheet takes them over and keeps its cells, which
    // is why the texts are compared with the sample's.
    ASSERT_TRUE(header.ReadFile(path, true));
    EXPECT_TRUE(COperator::IsPasswordDigest(header.sReadPsd));
    EXPECT_TRUE(COperator::CheckPassword(QStringLiteral("old"), header.sReadPsd));
    EXPECT_TRUE(header.sWritePsd.isEmpty());
    EXPECT_TRUE(header.IsSameTexts(SampleSheet()));
}

TEST_F(KvarDataFile, PasswordsPastTheFirstBytesOfTheFile)
{
    const QString stored(5000, QLatin1Char('p'));
    // The write password comes before the read password. After them stands a single long, so
    // reading the header must not depend on a complete sheet behind it.
    const QByteArray bytes = Bytes([&](CTableDumpWriter& w) {
        w.WriteText(CKvarData::Magic());
        w.WriteText(stored);
        w.WriteText(QStringLiteral("r"));
        w.WriteLong(1);
    });
    CKvarData header;
    ASSERT_TRUE(header.ReadFile(dir.write(QStringLiteral("long.JVQ"), bytes), true)) << qPrintable(sink.Last());
    // Passwords are taken from the file as they stand; the digest is made on writing, not on
    // reading.
    EXPECT_EQ(header.sWritePsd, stored);
    EXPECT_EQ(header.sReadPsd, QStringLiteral("r"));
    // A header cut short is refused.
    CKvarData cut;
    QString error;
    // 4500 bytes end inside the first password, whose length claims 5000.
    EXPECT_FALSE(cut.ReadFile(dir.write(QStringLiteral("cut.JVQ"), bytes.left(4500)), true, &error));
    EXPECT_EQ(error, QStringLiteral("打开文档失败。"));
}

TEST_F(KvarDataFile, WrittenReadAndWrittenAgainTheBytesStay)
{
    CKvarData sheet = FullSheet();
    sheet.arText[0] = Cell({QStringLiteral("\x1bG资产负债表"), QString(), QString(), QStringLiteral("12.5")});
    // Long enough for a three-byte length. In the next cell the length counts bytes, not
    // characters: 200 characters are written as 400.
    sheet.arText[1] = QString(300, QLatin1Char('w'));
    sheet.arText[2] = QString(200, QChar(0x5E93)); // 400 GBK bytes
    sheet.vars.m_vars.Add(CFormulaVar(QStringLiteral("#v1"), QStringLiteral("#ch(\"1\",\"期末\")"), 4,
                                      QStringLiteral("变量")));
    for (const char* name : {"a.JVQ", "a.BSJ"}) {
        const QString first = dir.file(QString::fromLatin1(name));
        ASSERT_TRUE(sheet.WriteFile(first));
        CKvarData read;
        ASSERT_TRUE(read.ReadFile(first)) << name;
        // Keeps the extension of the first file, as the second has to be written in the same
        // format.
        const QString again = dir.file(QStringLiteral("again.") + QString::fromLatin1(name).right(3));
        ASSERT_TRUE(read.WriteFile(again));
        // Comparing bytes also catches what a comparison of sheets would miss, such as a length
        // written in another form.
        EXPECT_EQ(FileContents(again), FileContents(first)) << name;
    }
    // The cell block as bytes: counts, then each text behind its length.
    CKvarData cells;
    cells.nColNum = 2;
    cells.nRowNum = 1;
    // Counts and texts are all that is set here, as a sub-table file needs no formats.
    cells.arText = {QStringLiteral("库"), QString(255, QLatin1Char('a'))};
    ASSERT_TRUE(cells.WriteFile(dir.file(QStringLiteral("c.BSJ"))));
    // Columns 2 and rows 1 take four bytes each, then length 2 with the two GBK bytes of the
    // character, then FF FF 00 for 255: 14 bytes before the letters. The size is given explicitly
    // because the literal contains zeros.
    EXPECT_EQ(FileContents(dir.file(QStringLiteral("c.BSJ"))),
              QByteArray("\x02\0\0\0\x01\0\0\0\x02\xBF\xE2\xFF\xFF\x00", 14) + QByteArray(255, 'a'));
}
