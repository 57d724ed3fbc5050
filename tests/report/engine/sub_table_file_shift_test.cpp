#include "core/app/message_sink.h"
#include "core/text/gbk.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/sub_table_file_shift.h"
#include "report_fixture.h"
#include "temp_dir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

QByteArray Long(qint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(v) >> (8 * i)) & 0xFF);
    return b;
}

QByteArray ShortText(const QByteArray& bytes)
{
    return char(bytes.size()) + bytes;
}

// A sub-table file of columns x rows: the given texts first, then "v<i>".
QByteArray CellFile(int columns, int rows, const QList<QByteArray>& first = {})
{
    QByteArray out = Long(columns) + Long(rows);
    for (int i = 0; i < columns * rows; ++i) {
        if (i < first.size())
            out += first[i];
        else
            out += ShortText("v" + QByteArray::number(i));
    }
    return out;
}

// The file as reading it, carrying the changes and writing it back leaves it.
QByteArray WrittenBack(const TempDir& dir, const QByteArray& bytes, const QList<KvarRowColChange>& changes,
                       int columns, int rows)
{
    CKvarData sheet;
    EXPECT_TRUE(sheet.ReadFile(dir.write(QStringLiteral("in.BSJ"), bytes)));
    EXPECT_EQ(KvarCarryChanges(changes, columns, rows, sheet.nColNum, sheet.nRowNum, sheet.arText), 0);
    EXPECT_TRUE(sheet.WriteFile(dir.file(QStringLiteral("out.BSJ"))));
    return FileContents(dir.file(QStringLiteral("out.BSJ")));
}

const QList<KvarRowColChange> kRowAt1{{0, 1, 0, 1}};

} // namespace

TEST(SubTableFileShift, MovesTheBytesAWriteBackWouldWrite)
{
    CRecordingSink sink;
    TempDir dir;
    // Empty texts, a part separator, a text behind a three-byte prefix, and
    // bytes after the cell block (a write back drops them).
    const QByteArray file = CellFile(4, 3, {ShortText(""), ShortText("a\x01" "b"), "\xFF\x2C\x01" + QByteArray(300, 'x')})
                            + QByteArray("tail");
    const struct
    {
        const char* what;
        QList<KvarRowColChange> changes;
        int columns, rows;
    } cases[] = {
        {"a row inserted", kRowAt1, 4, 4},
        {"two rows removed", {{0, 1, 0, -2}}, 4, 1},
        {"a column removed, one appended, a row inserted", {{1, 0, -1, 0}, {3, 0, 1, 0}, {0, 3, 0, 1}}, 4, 4},
        {"rows inserted, removed and inserted again", {{2, 1, 0, 2}, {0, 0, 0, -1}, {4, 4, 0, 1}}, 4, 5},
        {"the first row removed, the last copied after", {{0, 0, 0, -1}, {0, 2, 0, 1}}, 4, 3},
        {"a row removed at the last column", {{4, 2, 0, -1}}, 4, 2},
    };
    for (const auto& c : cases) {
        const std::optional<QByteArray> shifted = SubTableFileShift::Shifted(file, c.changes, c.columns, c.rows);
        ASSERT_TRUE(shifted) << c.what;
        EXPECT_EQ(*shifted, WrittenBack(dir, file, c.changes, c.columns, c.rows)) << c.what;
    }
    // A change that does not fit is left to the reading path, which reports it.
    EXPECT_FALSE(SubTableFileShift::Shifted(file, kRowAt1, 4, 5));
    EXPECT_FALSE(SubTableFileShift::Shifted(file, {{0, 9, 0, -1}}, 4, 2));
    // Rows beyond the columns or past the end.
    EXPECT_FALSE(SubTableFileShift::Shifted(file, {{5, 1, 0, 1}}, 4, 4));
    EXPECT_FALSE(SubTableFileShift::Shifted(file, {{4, 3, 0, -1}}, 4, 2));
    EXPECT_FALSE(SubTableFileShift::Shifted(file, {{0, 2, 0, -2}}, 4, 1));
}

TEST(SubTableFileShift, FilesAWriteBackWouldChangeGoThroughTheReader)
{
    CRecordingSink sink;
    TempDir dir;
    const QByteArray gbk = Gbk::Encode(QStringLiteral("库存"));
    const struct
    {
        const char* what;
        QByteArray first;
        bool changedByWriteBack; // a plain move of the bytes would differ
    } cases[] = {
        {"a tab", ShortText("1\t2"), true},
        {"a carriage return", ShortText("1\r"), true},
        {"a line feed", ShortText("\n1"), true},
        {"the unchanged mark", ShortText("1\x03"), true},
        {"a tab after eight characters", ShortText("1234567890\t"), true},
        {"a line feed as the eighth character", ShortText("1234567\n9"), true},
        {"a longer prefix than needed", QByteArray("\xFF\x02\x00" "12", 5), true},
        {"a last half character", ShortText(gbk + gbk.left(1)), true},
        {"a double-byte text", ShortText(gbk), false},
    };
    for (const auto& c : cases) {
        const QByteArray file = CellFile(2, 2, {c.first});
        EXPECT_FALSE(SubTableFileShift::Shifted(file, kRowAt1, 2, 3)) << c.what;
        // Through the document: the file as the reader and writer leave it.
        const QString report = dir.file(QStringLiteral("r.JVQ"));
        CKvarData mother = BlankSheet(2, 2);
        ASSERT_TRUE(mother.WriteFile(report));
        QDir().mkpath(dir.file(QStringLiteral("r")));
        const QString sub = dir.write(QStringLiteral("r/1.BSJ"), file);
        CKvarDoc doc;
        doc.SetDatabaseFormat(false);
        ASSERT_TRUE(doc.OnOpenDocument(report));
        ASSERT_TRUE(doc.InsertRowsColumns(0, 1, 0, 1));
        ASSERT_TRUE(doc.DoFileSave()) << c.what;
        const QByteArray expected = WrittenBack(dir, file, kRowAt1, 2, 3);
        EXPECT_EQ(FileContents(sub), expected) << c.what;
        // Only the reader turns these files into what a write back leaves.
        const QByteArray moved = Long(2) + Long(3) + c.first + ShortText("v1") + QByteArray(2, '\0')
                                 + ShortText("v2") + ShortText("v3");
        EXPECT_EQ(moved != expected, c.changedByWriteBack) << c.what;
    }
    // The file's last text, too near the end for eight bytes at a time.
    for (const QByteArray& last : {QByteArray("12"), QByteArray("1\t")})
        EXPECT_EQ(SubTableFileShift::Shifted(Long(1) + Long(2) + ShortText("v0") + ShortText(last), kRowAt1, 1, 3)
                      .has_value(),
                  last == "12");
    // Files the reader refuses: a null text, an empty cell block, too few bytes.
    for (const QByteArray& refused : {CellFile(2, 2, {QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 7)}),
                                      Long(0) + Long(2), CellFile(2, 2).left(12)})
        EXPECT_FALSE(SubTableFileShift::Shifted(refused, kRowAt1, 2, 3));
}
