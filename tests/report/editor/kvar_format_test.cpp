// The character-format code algebra, the selection's formats and the
// format commands without their window.
#include "editor_fixture.h"

#include "core/app/message_sink.h"
#include "report/editor/kvar_char_format.h"
#include "report/editor/kvar_command_rules.h"
#include "report/editor/kvar_format_commands.h"
#include "report/editor/kvar_rich_text.h"
#include "report/editor/kvar_selection_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace {

using namespace KvarCharFormat;

// Opens a format code: this character and one letter, as C() builds it.
const QString E = QString(QChar(0x1b));
// Closes the value of a code that has one, as in O + "F1" + F. Codes such as G or A have neither
// value nor closing character.
const QString F = QString(QChar(0x1c));

// The expected texts below show how the letters work: G and H switch bold on and off, A and B
// italic, while O, P and Q carry a face, a height and a colour as their value.
QString C(char letter)
{
    return E + QLatin1Char(letter);
}

State Bold()
{
    State s = DefaultState();
    s.font.lfWeight = 700;
    return s;
}

State Face(const QString& face)
{
    State s = DefaultState();
    s.font.lfFaceName = face;
    return s;
}

State Italic()
{
    State s = DefaultState();
    s.font.lfItalic = 1;
    return s;
}

// A sheet whose cells hold the given mother texts, row by row.
CKvarData TextSheet(int rows, int columns, const QStringList& texts)
{
    // Text i goes to index i, so the list must not be longer than rows x columns. Cells beyond the
    // list keep what GridSheet gave them.
    CKvarData d = GridSheet(rows, columns);
    for (int i = 0; i < texts.size(); ++i)
        d.arText[i] = Cell({texts[i], QString(), QString()});
    return d;
}

QString Part0(const CKvarDoc& doc, int column, int row)
{
    return ReportCellText::GetPart(doc.Sheet().arText[doc.Sheet().CellIndex(column, row)], 0);
}

} // namespace

TEST(KvarCodeAlgebra, RewritesTheCodesOfARange)
{
    // from and to count the visible text in GBK widths and skip the codes. In "中文字" the middle
    // character lies from 2 to 4, and 0 to 5 covers all of "a b c" even with G and H inside it.
    struct Case
    {
        const char* name;
        QString text;
        int from;
        int to;
        State state;
        QString codes;
        QString expected;
    };
    const QString abc = QStringLiteral("a b c");
    // In the face row, 1 to 5 covers b, which had the default face, and c, d and e, which had F1.
    // One O with F2 now serves all four, the old O between them goes, and F1 is written again
    // before f.
    const Case cases[] = {
        {"bold middle word", abc, 2, 3, Bold(), C('G'), QStringLiteral("a ") + C('G') + "b" + C('H') + " c"},
        {"then the whole cell: one leading G", QStringLiteral("a ") + C('G') + "b" + C('H') + " c", 0, 5, Bold(),
         C('G'), C('G') + abc},
        {"bold at the caret: G there only", abc, 1, 1, Bold(), C('G'), "a" + C('G') + C('H') + " b c"},
        {"face: one O at the start, the rest restored", "ab" + C('O') + "F1" + F + "cdef", 1, 5, Face("F2"), C('O'),
         "a" + C('O') + "F2" + F + "bcde" + C('O') + "F1" + F + "f"},
        {"leading H repeating the default goes", C('H') + "abc", 0, 1, Italic(), C('A'), C('A') + "a" + C('B') + "bc"},
        {"double-byte characters whole, either order", QStringLiteral("中文字"), 4, 2, Bold(), C('G'),
         QStringLiteral("中") + C('G') + QStringLiteral("文") + C('H') + QStringLiteral("字")},
        {"codes after the range dropped when nothing follows", "ab" + C('A'), 0, 2, Bold(), C('G'), C('G') + "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyFontToText(c.text, c.from, c.to, c.state, c.codes), c.expected) << c.name;
}

TEST(KvarCodeAlgebra, TheWholeCellAsARangeEndingPastItsText)
{
    // A selection of cells rewrites each whole text: the same result as a
    // range that ends past the text, whatever codes it holds and where.
    State red = Bold();
    red.colour = 255;
    red.font.lfHeight = 20;
    // Some values are out of the usual form: a number with a leading blank and zero, a P without
    // its closing character, a code inside a value and a lone code character at the end. Both
    // calls have to read these alike.
    const QString texts[] = {QString(),
                             QStringLiteral("abc"),
                             C('G') + QStringLiteral("项目1") + C('H') + QStringLiteral("说明"),
                             C('P') + "20" + F + C('Q') + "255" + F + QStringLiteral("红字"),
                             C('Q') + " 0255" + F + C('A') + C('H') + "x" + C('G'),
                             C('O') + QStringLiteral("宋体") + F + C('P') + "16" + F + "a" + C('O') + "F1" + F + "b",
                             C('A') + C('B') + C('E'),
                             "ab" + C('P') + "12",
                             C('P') + "1" + E + "G" + F + "z",
                             "x" + E};
    const std::pair<State, QString> formats[] = {
        {Bold(), C('G')}, {Italic(), C('A')}, {Face(QStringLiteral("黑体")), C('O')}, {red, C('Q') + C('P')}};
    // The two results are compared with each other and not with a written text. The largest int
    // has to act like any other end past the text, although adding to it would overflow.
    for (const QString& text : texts)
        for (const auto& [state, codes] : formats)
            EXPECT_EQ(ApplyFontToText(text, 0, std::numeric_limits<int>::max(), state, codes),
                      ApplyFontToText(text, 0, 100000, state, codes))
                << qPrintable(text) << " " << qPrintable(codes);
}

TEST(KvarCodeAlgebra, CodeListsOverridingAndNormalising)
{
    State s = DefaultState();
    s.font.lfFaceName = QStringLiteral("黑体");
    s.font.lfHeight = 20;
    s.colour = 255;
    // The codes come out in the order of the list. Q, P and O fetch 255, 20 and the face from the
    // state; G is copied as it stands, although this state's weight is the default.
    EXPECT_EQ(MakeFormatCodes(s, C('Q') + C('G') + C('P') + C('O')),
              C('Q') + "255" + F + C('G') + C('P') + "20" + F + C('O') + QStringLiteral("黑体") + F);
    // A pair's other letter and any value of the same letter give way.
    EXPECT_EQ(RemoveOverriddenCodes(C('H') + "a" + C('A') + C('P') + "9" + F + "b", C('G') + C('P')),
              "a" + C('A') + "b");
    // In the first text the leading H says what holds anyway and the second G repeats the first.
    // In the second text G and H cancel, since nothing lies between them, and the last G has
    // nothing after it.
    const struct
    {
        QString text;
        QString expected;
    } norms[] = {
        {C('H') + "a" + C('G') + C('G') + "b", "a" + C('G') + "b"},
        {"a" + C('G') + C('H') + "b" + C('G'), QStringLiteral("ab")},
        {C('G') + C('H') + C('G'), C('G')}, // nothing visible: the reduced codes stay
    };
    for (const auto& n : norms)
        EXPECT_EQ(NormalizeFormatCodes(n.text), n.expected) << qPrintable(n.text);
}

TEST(KvarCodeAlgebra, SpacingMarksForDistributedText)
{
    QString three = QStringLiteral("中文字");
    EXPECT_EQ(KvarRichText::InsertSpacingCodes(three), 2);
    EXPECT_EQ(three, QStringLiteral("中") + C('I') + QStringLiteral("文") + C('I') + QStringLiteral("字"));
    QString words = QStringLiteral("ab cd");
    // Latin letters stay together as a word, and the blank between two words is replaced by the
    // code, not kept beside it.
    EXPECT_EQ(KvarRichText::InsertSpacingCodes(words), 1);
    EXPECT_EQ(words, "ab" + C('I') + "cd");
}

TEST(KvarSelectionFormat, MixedListAndNumberFormats)
{
    EditorFixture f(TextSheet(2, 2, {QStringLiteral("x"), C('G') + "y", QString(), QStringLiteral("z")}));
    CKvarData& d = f.doc.EditSheet();
    d.nSelMode = 2;
    d.rectSel = {0, 0, 1, 1};
    QString mixed;
    // The returned state is that of a single cell, here the plain x; the codes in which the
    // selected cells differ go to the second argument.
    const State anchor = GetSelectionFont(f.doc, &mixed);
    EXPECT_EQ(anchor.font.lfWeight, 400);
    EXPECT_TRUE(mixed.contains(C('G'))) << "some cells are bold";
    // The format bar shows the single cell's state, so a range with one bold cell among plain ones
    // reads as not bold.
    f.editor->ReadFormatBar();
    EXPECT_FALSE(f.doc.FormatState().bold);

    // (2, 2) over cells that all have it: nothing changes, no undo text.
    bool uniform = false;
    EXPECT_EQ(KvarSelectionFormat::GetSelectionNumberFormat(f.doc, &uniform), (KvarPair{2, 2}));
    EXPECT_TRUE(uniform);
    EXPECT_EQ(KvarSelectionFormat::SetSelectionNumberFormat(f.doc, 2, 2, true), QString());
    EXPECT_EQ(KvarSelectionFormat::SetSelectionNumberFormat(f.doc, 0, 4, false), QString());
    // Index 3 is cell (1, 1). The undo text names this cell and its old pair -1 0, and leaves out
    // the three cells that already have 2, 2. So the call with false above did not write its 0, 4.
    d.arNumFormat[3] = {-1, 0};
    EXPECT_EQ(KvarSelectionFormat::SetSelectionNumberFormat(f.doc, 2, 2, true), QStringLiteral("1 1 -1 0\n"));
}

TEST(KvarSelectionFormat, BoldOverARangeIsOneUndoAndTogglesBack)
{
    // A mixed range with an overlapping Ctrl area: every cell once.
    EditorFixture f(TextSheet(2, 2, {QStringLiteral("x"), C('G') + "y", QStringLiteral("中"), QString()}));
    CKvarData& d = f.doc.EditSheet();
    d.nSelMode = 2;
    d.arSelAreas = {KvarRect{0, 0, 1, 0}};
    d.rectSel = {0, 0, 1, 1};
    const QStringList before = d.arText;
    KvarFormatCommands::ToggleBold(*f.editor, f.Pane());
    EXPECT_EQ(Part0(f.doc, 0, 0), C('G') + "x");
    EXPECT_EQ(Part0(f.doc, 1, 0), C('G') + "y");
    EXPECT_EQ(Part0(f.doc, 0, 1), C('G') + QStringLiteral("中"));
    EXPECT_EQ(Part0(f.doc, 1, 1), C('G')); // for the text typed there
    EXPECT_TRUE(f.doc.FormatState().bold);
    ASSERT_EQ(f.doc.History().UndoList().size(), 1);
    const CKvarUndoEntry& undo = f.doc.History().UndoList().last();
    EXPECT_EQ(undo.nKind, KvarUndoTexts);
    // The record holds the whole cell texts from before, with a tab between columns and a newline
    // after each row. It includes y, whose text did not change.
    EXPECT_EQ(undo.sText, before[0] + "\t" + before[1] + "\n" + before[2] + "\t" + before[3] + "\n");
    EXPECT_GT(f.host.redraws, 0);

    // The state is bold now, so this switches bold off in the whole range. It does not bring the
    // first mixture back: y was bold at the start and ends plain.
    KvarFormatCommands::ToggleBold(*f.editor, f.Pane());
    EXPECT_EQ(Part0(f.doc, 0, 0), QStringLiteral("x"));
    EXPECT_EQ(Part0(f.doc, 1, 0), QStringLiteral("y"));
    EXPECT_EQ(Part0(f.doc, 1, 1), QString());
    EXPECT_FALSE(f.doc.FormatState().bold);
    EXPECT_EQ(f.doc.History().UndoList().size(), 2);
}

TEST(KvarSelectionFormat, AFormatPassingThePartLimitIsRefusedWhole)
{
    // 250 characters is the most a part holds. The two characters of a G code would make 252.
    const QString full(250, QLatin1Char('a'));
    EditorFixture f(TextSheet(1, 3, {QStringLiteral("b"), QString(), full}));
    CKvarData& d = f.doc.EditSheet();
    d.nSelMode = 2;
    d.rectSel = {0, 0, 2, 0};
    const QStringList before = d.arText;
    CRecordingSink sink;
    KvarFormatCommands::ToggleBold(*f.editor, f.Pane());
    EXPECT_EQ(sink.Last(), QStringLiteral("单元格C1的内容太长！"));
    // A1 and B1 had room for the code but stay as they were too, so the range is not left half
    // formatted.
    EXPECT_EQ(d.arText, before);
    EXPECT_TRUE(f.doc.History().UndoList().isEmpty());
}

TEST(KvarFormatCommands, LinePresetsSetBlackEdgesAndInnerLines)
{
    // A 2 x 2 range of a 3 x 3 sheet with grey lines of style 3 all over:
    // the presets' edges (left of column 0, top of row 0, ...) and the
    // inner lines between the range's cells.
    struct Case
    {
        int preset;
        int edge;       // style of the edges afterwards; -1 unchanged
        bool edgeBlack; // the edges' colour became black
        int inner;      // style of the inner lines; -1 unchanged
    };
    // Presets 0 to 2 set edges and inner lines, 3 and 4 the edges alone, 5 to 7 the inner lines
    // alone, and 8 sets both to style 0. The edges of preset 8 keep their grey, while inner lines
    // turn black even where their style becomes 0, as in 7 and 8.
    const Case cases[] = {{0, 2, true, 1},   {1, 2, true, 0},   {2, 1, true, 1},   {3, 2, true, -1}, {4, 1, true, -1},
                          {5, -1, false, 2}, {6, -1, false, 1}, {7, -1, false, 0}, {8, 0, false, 0}};
    const qint32 grey = 0xC0C0C0;
    for (const Case& c : cases) {
        CKvarData sheet = GridSheet(3, 3);
        // No preset uses style 3, so a line that still has it was not restyled.
        sheet.arLineStyle = QList<KvarPair>(sheet.PointCount(), KvarPair{3, 3});
        EditorFixture f(sheet);
        CKvarData& d = f.doc.EditSheet();
        d.nSelMode = 2;
        d.rectSel = {0, 0, 1, 1};
        EXPECT_TRUE(KvarFormatCommands::ApplyLinePreset(*f.editor, c.preset)) << c.preset;
        // Point (c, r): first the left edge of cell (c, r), second its top edge.
        const KvarPair corner = d.arLineStyle[d.PointIndex(0, 0)];
        EXPECT_EQ(corner.first, c.edge < 0 ? 3 : c.edge) << c.preset;
        EXPECT_EQ(corner.second, c.edge < 0 ? 3 : c.edge) << c.preset;
        // The range ends at column 1, so its right edge is stored as the left edge of column 2.
        EXPECT_EQ(d.arLineStyle[d.PointIndex(2, 1)].first, c.edge < 0 ? 3 : c.edge) << c.preset; // right edge
        EXPECT_EQ(d.arLineStyle[d.PointIndex(1, 0)].first, c.inner < 0 ? 3 : c.inner) << c.preset;
        EXPECT_EQ(d.arLineStyle[d.PointIndex(0, 1)].second, c.inner < 0 ? 3 : c.inner) << c.preset;
        EXPECT_EQ(d.arLineStyle[d.PointIndex(2, 2)].first, 3) << c.preset; // outside the range
        EXPECT_EQ(d.arLineColor[d.PointIndex(0, 0)].first, c.edgeBlack ? 0 : grey) << c.preset;
        EXPECT_EQ(d.arLineColor[d.PointIndex(1, 0)].first, c.inner >= 0 ? 0 : grey) << c.preset;
        ASSERT_EQ(f.doc.History().UndoList().size(), 1) << c.preset;
        EXPECT_EQ(f.doc.History().UndoList().last().nKind, KvarUndoLines);
        // The same preset again changes nothing and records nothing.
        EXPECT_FALSE(KvarFormatCommands::ApplyLinePreset(*f.editor, c.preset)) << c.preset;
        EXPECT_EQ(f.doc.History().UndoList().size(), 1);
    }
    // Several areas: refused, nothing recorded.
    EditorFixture f(GridSheet(3, 3));
    f.doc.EditSheet().nSelMode = 2;
    f.doc.EditSheet().arSelAreas = {KvarRect{2, 2, 2, 2}};
    EXPECT_FALSE(KvarCommandRules::CanSetLines(f.doc));
    EXPECT_FALSE(KvarFormatCommands::ApplyLinePreset(*f.editor, 0));
    EXPECT_TRUE(f.doc.History().UndoList().isEmpty());
}

TEST(KvarFormatCommands, ZoomEntriesCountOnlyAChange)
{
    EditorFixture f(GridSheet(5, 5));
    f.doc.SetNumber(4);                                                     // stored, unchanged
    EXPECT_FALSE(KvarFormatCommands::SetZoomEntry(*f.editor, f.Pane(), 3)); // "100%" at 100
    // Counter 8 goes up with a zoom change. Choosing the entry already in force must leave it and
    // the modified flag alone.
    EXPECT_EQ(f.doc.ChangeCounts()[8], 0);
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_TRUE(KvarFormatCommands::SetZoomEntry(*f.editor, f.Pane(), 1)); // " 50%"
    EXPECT_EQ(f.doc.Sheet().nScrFact, 50);
    EXPECT_EQ(f.doc.ChangeCounts()[8], 1);
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_GT(f.host.resets, 0);
    EXPECT_TRUE(f.doc.History().UndoList().isEmpty());
}

TEST(KvarFormatCommands, AlignmentButtonsSpanAndMark)
{
    EditorFixture f(GridSheet(4, 4));
    CKvarData& d = f.doc.EditSheet();
    d.nSelMode = 2;
    d.rectSel = {0, 0, 1, 1};
    EXPECT_TRUE(KvarFormatCommands::ApplyAlignButton(*f.editor, 6)); // 跨栏居中
    EXPECT_EQ(d.arAlign[d.CellIndex(1, 1)].first, 6);
    // The span's end is a column number: the range's last column, 1, stored at its first cell.
    EXPECT_EQ(d.arSpanEnd[d.CellIndex(0, 0)].first, 1); // across the columns
    EXPECT_EQ(f.doc.FormatState().hAlign, 6);
    ASSERT_EQ(f.doc.History().UndoList().size(), 1);
    EXPECT_EQ(f.doc.History().UndoList().last().nKind, KvarUndoAlign);
    // The code the range has all over already does nothing.
    EXPECT_FALSE(KvarFormatCommands::ApplyAlignButton(*f.editor, 6));
    EXPECT_EQ(f.doc.History().UndoList().size(), 1);
    // 跨行居中 over the range: marked once the format bar reads it.
    EXPECT_TRUE(KvarFormatCommands::ApplyAlignButton(*f.editor, 14));
    // vAlign is overwritten with -1 first, so the 4 below can come just from ReadFormatBar. Button
    // code 14 shows as vAlign 4, where code 6 showed as hAlign 6.
    KvarFormatState shown = f.doc.FormatState();
    shown.vAlign = -1;
    f.doc.SetFormatState(shown);
    f.editor->ReadFormatBar();
    EXPECT_EQ(f.doc.FormatState().vAlign, 4);
    // Several areas: a spanning code is refused and greyed.
    d.arSelAreas = {KvarRect{3, 3, 3, 3}};
    EXPECT_FALSE(KvarCommandRules::CanAlign(f.doc, 4));
    EXPECT_FALSE(KvarFormatCommands::ApplyAlignButton(*f.editor, 4));
    EXPECT_EQ(f.doc.History().UndoList().size(), 2);
}
