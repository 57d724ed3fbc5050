/*
 * Checks the helpers that take report paths apart, find report files on disk, cut formatted text
 * and read cells of tabbed text. The path and text tests work on strings alone, while the file
 * searches build small trees in temporary folders and expect the names as they stand on disk.
 * Several helpers hand results back through their arguments, so the tests fill these beforehand to
 * see what is changed and what is left alone.
 */
#include "core/path/common_tools.h"
#include "core/path/file_path.h"
#include "core/sys/log_font.h"

#include "qstring_printer.h"
#include "temp_dir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(PathParts, ExtensionTitleParent)
{
    // The dot belongs to the folder A.B, so the file has no extension. Where there is one, it
    // comes back in upper case without its dot.
    EXPECT_EQ(GetFileExtension(QStringLiteral("C:\\A.B\\report")), QString());
    EXPECT_EQ(GetFileExtension(QStringLiteral("d:/x/y.jvq")), QStringLiteral("JVQ"));
    EXPECT_EQ(GetFileExtension(QStringLiteral("/home/u/2002.chd")), QStringLiteral("CHD"));
    EXPECT_EQ(GetFileExtension(QStringLiteral("noext")), QString());

    EXPECT_EQ(CCommonTools::GetFileTitle(QStringLiteral("/a.b/c/report.jvq")), QStringLiteral("report"));
    EXPECT_EQ(CCommonTools::GetFileTitle(QStringLiteral("/a.b/c/report")), QStringLiteral("report"));
    EXPECT_EQ(CCommonTools::GetFileTitle(QStringLiteral("D:\\x\\y.tar.gz")), QStringLiteral("y.tar"));
    EXPECT_EQ(CCommonTools::GetFileTitle(QStringLiteral("name.txt")), QStringLiteral("name"));

    // A drive root has no parent, and a file directly below it has the parent "C:" without a
    // separator. A trailing separator is dropped first, so "/home/u/a/" gives the same parent as
    // "/home/u/a.txt".
    EXPECT_EQ(CCommonTools::GetParentFolder(QStringLiteral("C:\\")), QString());
    EXPECT_EQ(CCommonTools::GetParentFolder(QStringLiteral("C:\\A.txt")), QStringLiteral("C:"));
    EXPECT_EQ(CCommonTools::GetParentFolder(QStringLiteral("/home/u/a/")), QStringLiteral("/home/u"));
    EXPECT_EQ(CCommonTools::GetParentFolder(QStringLiteral("/home/u/a.txt")), QStringLiteral("/home/u"));
    EXPECT_EQ(CCommonTools::GetParentFolder(QStringLiteral("name")), QString());
    EXPECT_EQ(CCommonTools::GetParentFolder(QStringLiteral("3/2")), QStringLiteral("3"));
}

TEST(ReportPath, Parse)
{
    // Result 1 is a place inside a .chd file, or numbers alone with an empty file name; 2 is a
    // .jvq file, 3 a .bsj file and -2 anything else. "D:\A\2002.CHD\5\2\3" splits into the file,
    // number 5 and the rest "2/3", with backslashes turned into slashes. The folder 2002 in
    // "/data/2002/2002.chd/7" is not mistaken for the number.
    struct { const char* path; int result; const char* file; int number; const char* sub; } cases[] = {
        {"D:\\A\\2002.CHD\\5\\2\\3", 1, "D:/A/2002.CHD", 5, "2/3"},
        {"D:\\A\\2002.CHD\\5", 1, "D:/A/2002.CHD", 5, ""},
        {"/home/u/data/2002.chd/12/1", 1, "/home/u/data/2002.chd", 12, "1"},
        {"/data/2002/2002.chd/7", 1, "/data/2002/2002.chd", 7, ""},
        {"5", 1, "", 5, ""},
        {"7\\1", 1, "", 7, "1"},
        {"/x/report.xls", -2, "?", -9, "?"},
        {"/x/2002.chd", -2, "?", -9, "?"},
        {"/x/r.jvq", 2, "?", -9, "?"},
        {"/x/r.BSJ", 3, "?", -9, "?"},
    };
    for (const auto& c : cases) {
        // These markers must survive every result other than 1: the outputs are written only for a
        // place in a .chd file.
        QString file = QStringLiteral("?"), sub = QStringLiteral("?");
        int number = -9;
        EXPECT_EQ(CCommonTools::ParseReportPath(QString::fromLatin1(c.path), &file, &number, &sub), c.result)
            << c.path;
        EXPECT_EQ(file, QString::fromLatin1(c.file)) << c.path;
        EXPECT_EQ(number, c.number) << c.path;
        EXPECT_EQ(sub, QString::fromLatin1(c.sub)) << c.path;
    }
}

TEST(ReportPath, Resolve)
{
    // A single number replaces the last part of the base, so "5" against ".../2002.CHD/3/2" gives
    // "3/5". Several numbers replace everything behind the .chd file, so "7\1" against the same
    // base gives "7/1". A path that names its own file ignores the base.
    struct { const char* path; const char* base; const char* resolved; } cases[] = {
        {"5", "D:\\A\\2002.CHD\\3\\2", "D:/A/2002.CHD/3/5"},
        {"7\\1", "D:\\A\\2002.CHD\\3\\2", "D:/A/2002.CHD/7/1"},
        {"7/1", "/d/2002.chd/3", "/d/2002.chd/7/1"},
        {"5", "/d/2002.chd/3", "/d/2002.chd/5"},
        {"5/2/1", "/d/2002.chd/3/2", "/d/2002.chd/5/2/1"},
        {"D:\\B\\2001.CHD\\4", "/any/2002.chd/1", "D:/B/2001.CHD/4"},
        {"/b/2001.chd/4/", "/any/2002.chd/1", "/b/2001.chd/4"},     // a trailing separator is ignored
        {"/b/2001.chd/4/2", "", "/b/2001.chd/4/2"},
        {"/r/a.JVQ", "/d/2002.chd/3", "/r/a.JVQ"},
        {"5", "/r/a.JVQ", "5"},                                  // nothing to complete against
    };
    for (const auto& c : cases) {
        QString path = QString::fromLatin1(c.path);
        CCommonTools::ResolveReportPath(path, QString::fromLatin1(c.base));
        EXPECT_EQ(path, QString::fromLatin1(c.resolved)) << c.path << " against " << c.base;
    }
}

TEST(ReportFiles, SearchUpwardAndInTree)
{
    TempDir tmp;
    QDir root(tmp.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("R1/S2/deep")));
    tmp.write(QStringLiteral("R1.jvq"), "x");
    tmp.write(QStringLiteral("R1/S2/deep/t.bsj"), "x");
    tmp.write(QStringLiteral("R1/S2/a.txt"), "x");

    // Neither x.BSJ nor S2.jvq exists. The search looks beside each enclosing folder for a report
    // with that folder's title: nothing for S2, then R1.jvq beside R1.
    const QString found = CCommonTools::FindReportFileUpward(tmp.file(QStringLiteral("R1/S2/x.BSJ")));
    EXPECT_EQ(found, tmp.file(QStringLiteral("R1.jvq")));   // the file as it is named on disk
    EXPECT_EQ(CCommonTools::FindReportFileUpward(tmp.file(QStringLiteral("Z/y.BSJ"))), QString());
    // The extension in any other case; the title as it is; never a folder.
    tmp.write(QStringLiteral("R4.jVq"), "x");
    ASSERT_TRUE(root.mkpath(QStringLiteral("R5.Jvq")));
    EXPECT_EQ(CCommonTools::FindReportFileUpward(tmp.file(QStringLiteral("R4/x.BSJ"))), tmp.file(QStringLiteral("R4.jVq")));
    EXPECT_EQ(CCommonTools::FindReportFileUpward(tmp.file(QStringLiteral("r4/x.BSJ"))), QString());
    EXPECT_EQ(CCommonTools::FindReportFileUpward(tmp.file(QStringLiteral("R5/x.BSJ"))), QString());
    // Several spellings: the first in name order that is no folder.
    tmp.write(QStringLiteral("R6.jVq"), "x");
    // These names can stand side by side only where the file system tells case apart. Capitals
    // sort first: JvQ leads but is a folder, so jVq wins over jvQ, until JVq is written below and
    // comes before them all.
    tmp.write(QStringLiteral("R6.jvQ"), "x");
    ASSERT_TRUE(root.mkpath(QStringLiteral("R6.JvQ")));
    EXPECT_EQ(CCommonTools::FindReportFileUpward(tmp.file(QStringLiteral("R6/x.BSJ"))), tmp.file(QStringLiteral("R6.jVq")));
    tmp.write(QStringLiteral("R6.JVq"), "x");
    EXPECT_EQ(CCommonTools::FindReportFileUpward(tmp.file(QStringLiteral("R6/x.BSJ"))), tmp.file(QStringLiteral("R6.JVq")));
    // The exact and the lower-case name: a folder is passed over, a link
    // to a file is taken.
    ASSERT_TRUE(root.mkpath(QStringLiteral("R7.JVQ")));
    tmp.write(QStringLiteral("R7.jvq"), "x");
    EXPECT_EQ(CCommonTools::FindReportFileUpward(tmp.file(QStringLiteral("R7/x.BSJ"))), tmp.file(QStringLiteral("R7.jvq")));
    ASSERT_TRUE(QFile::link(tmp.file(QStringLiteral("R1.jvq")), tmp.file(QStringLiteral("R8.JVQ"))));
    EXPECT_EQ(CCommonTools::FindReportFileUpward(tmp.file(QStringLiteral("R8/x.BSJ"))), tmp.file(QStringLiteral("R8.JVQ")));

    QString folder = tmp.path() + u'/';
    // The pattern ignores case, as *.BSJ finds t.bsj. The folder argument is replaced by the full
    // path of the file found, and keeps its value when nothing is found.
    EXPECT_TRUE(CCommonTools::FindFileInTree(QStringLiteral("*.BSJ"), folder));
    EXPECT_EQ(folder, tmp.file(QStringLiteral("R1/S2/deep/t.bsj")));
    folder = tmp.path();
    EXPECT_FALSE(CCommonTools::FindFileInTree(QStringLiteral("*.doc"), folder));
    EXPECT_EQ(folder, tmp.path());
    EXPECT_FALSE(CCommonTools::FindFileInTree(QStringLiteral("a b.txt"), folder));
    // The pattern is compared with bare file names, so a path part finds nothing although
    // R1/S2/a.txt exists.
    EXPECT_FALSE(CCommonTools::FindFileInTree(QStringLiteral("S2/a.txt"), folder));

    // A sub-table file in the folder named after the report, or below it.
    EXPECT_TRUE(CCommonTools::FindBsjFile(tmp.file(QStringLiteral("R1.jvq"))));
    // There is no folder R2, and R2.jvq is not written either: a .bsj file of the same title
    // beside the report's path is enough.
    tmp.write(QStringLiteral("R2.bsj"), "x");
    EXPECT_TRUE(CCommonTools::FindBsjFile(tmp.file(QStringLiteral("R2.jvq"))));
    EXPECT_FALSE(CCommonTools::FindBsjFile(tmp.file(QStringLiteral("R3.jvq"))));
}

TEST(ReportFiles, UpwardSearchTakesTheSpellingByItsKind)
{
    // Entries beside a sub-table's folder: f a file, d a folder, l a link
    // to a file, L a link to a folder, b a broken link. The exact and the
    // lower-case name count only as a file or a link to one; any other
    // spelling counts unless it is a folder or a link to one.
    struct Case
    {
        QList<std::pair<const char*, char>> entries;
        const char* found;
    };
    // In the second case the broken link JVQ is passed over and the linked jvq taken. In the
    // fifth, the links to folders and the folder drop out, and jvQ is found although its link is
    // broken. A nullptr expects an empty result, as for "jvq." and "JVQ.x", which are other
    // extensions.
    const Case cases[] = {
        {{{"JVQ", 'f'}, {"jvq", 'f'}}, "JVQ"},
        {{{"JVQ", 'b'}, {"jvq", 'l'}}, "jvq"},
        {{{"JVQ", 'L'}, {"jvq", 'b'}, {"jVq", 'f'}}, "jVq"},
        {{{"jvq", 'd'}, {"Jvq", 'f'}, {"JvQ", 'f'}}, "JvQ"},
        {{{"jvq", 'L'}, {"JVq", 'L'}, {"Jvq", 'd'}, {"jvQ", 'b'}}, "jvQ"},
        {{{"JVq", 'l'}, {"jVQ", 'f'}}, "JVq"},
        {{{"JVQ", 'd'}, {"jvq", 'd'}, {"JvQ", 'L'}}, nullptr},
        {{{"jvq", 'f'}, {"jv", 'f'}, {"jvqq", 'f'}}, "jvq"},
        {{{"jvq.", 'f'}, {"JVQ.x", 'f'}}, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a folder of its own, so entries of earlier cases cannot be found.
        TempDir tmp;
        tmp.write(QStringLiteral("target"), "x");
        ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("folder")));
        const QString report = QStringLiteral("R%1").arg(++n);
        for (const auto& [spelling, kind] : c.entries) {
            const QString name = tmp.file(report + u'.' + QLatin1String(spelling));
            switch (kind) {
            case 'f': tmp.write(report + u'.' + QLatin1String(spelling), "x"); break;
            case 'd': ASSERT_TRUE(QDir().mkpath(name)); break;
            case 'l': ASSERT_TRUE(QFile::link(tmp.file(QStringLiteral("target")), name)); break;
            case 'L': ASSERT_TRUE(QFile::link(tmp.file(QStringLiteral("folder")), name)); break;
            // Nothing named "none" is ever made, which is what breaks the link.
            case 'b': ASSERT_TRUE(QFile::link(tmp.file(QStringLiteral("none")), name)); break;
            }
        }
        const QString expected = c.found ? tmp.file(report + u'.' + QLatin1String(c.found)) : QString();
        EXPECT_EQ(CCommonTools::FindReportFileUpward(tmp.file(report + QStringLiteral("/1.BSJ"))), expected) << n;
        // From a folder further down, past a folder without the report.
        EXPECT_EQ(CCommonTools::FindReportFileUpward(tmp.file(report + QStringLiteral("/1/2.BSJ"))), expected) << n;
    }
}

TEST(ReportFiles, TreeSearchDoesNotFollowLinks)
{
    TempDir tmp;
    TempDir outside;
    outside.write(QStringLiteral("far.bsj"), "x");
    // The only .bsj file lies in the other temporary folder, so it could be found only by
    // following the link.
    ASSERT_TRUE(QFile::link(outside.path(), tmp.file(QStringLiteral("link"))));
    QString folder = tmp.path();
    EXPECT_FALSE(CCommonTools::FindFileInTree(QStringLiteral("*.bsj"), folder));
    // Nor a report's sub-table search, through a linked folder or a linked file.
    ASSERT_TRUE(QDir().mkpath(tmp.file(QStringLiteral("R/inner"))));
    ASSERT_TRUE(QFile::link(outside.path(), tmp.file(QStringLiteral("R/inner/link"))));
    ASSERT_TRUE(QFile::link(outside.file(QStringLiteral("far.bsj")), tmp.file(QStringLiteral("R/near.bsj"))));
    EXPECT_FALSE(CCommonTools::FindBsjFile(tmp.file(QStringLiteral("R.jvq"))));
    // Hidden folders are searched too. The call before found nothing, so this file alone turns the
    // answer.
    ASSERT_TRUE(QDir().mkpath(tmp.file(QStringLiteral("R/inner/.hidden"))));
    tmp.write(QStringLiteral("R/inner/.hidden/t.Bsj"), "x");
    EXPECT_TRUE(CCommonTools::FindBsjFile(tmp.file(QStringLiteral("R.jvq"))));
}

TEST(CutFormattedText, CodesAndWidths)
{
    const QChar esc(27), fs(28);
    QString text = QString(esc) + u'G' + QStringLiteral("AB") + esc + u'H' + QStringLiteral("CD");
    int width = 3;
    // The result counts the characters consumed, codes included: ESC G, A, B, ESC H and C make 7.
    // The text keeps only ABC, and width becomes the columns really used.
    EXPECT_EQ(CCommonTools::CutFormattedText(text, &width), 7);
    EXPECT_EQ(text, QStringLiteral("ABC"));
    EXPECT_EQ(width, 3);

    // A two-byte character straddling the width is taken whole.
    text = QStringLiteral("a中文");
    width = 2;
    // The a takes one column and 中 two, so the width returned is 3, more than the 2 asked for.
    EXPECT_EQ(CCommonTools::CutFormattedText(text, &width), 2);
    EXPECT_EQ(text, QStringLiteral("a中"));
    EXPECT_EQ(width, 3);

    // ESC O/P/Q run to the FS; without an FS only the ESC goes.
    text = QString(esc) + QStringLiteral("P12") + fs + QStringLiteral("xy") + esc + u'O';
    width = 100;
    // ESC P12 FS are 5 characters, xy 2, and the last ESC and the O one each, together 9.
    EXPECT_EQ(CCommonTools::CutFormattedText(text, &width), 9);
    EXPECT_EQ(text, QStringLiteral("xyO"));
    EXPECT_EQ(width, 3);

    // Width 0 consumes only the leading codes.
    text = QString(esc) + u'A' + esc + QStringLiteral("Q宋体") + fs + QStringLiteral("text");
    width = 0;
    // ESC A makes 2 and ESC Q宋体 FS 5; the text behind them stays unconsumed.
    EXPECT_EQ(CCommonTools::CutFormattedText(text, &width), 7);
    EXPECT_EQ(text, QString());
    EXPECT_EQ(width, 0);

    // An unknown letter after ESC drops only the ESC.
    text = QString(esc) + QStringLiteral("Zab");
    width = 10;
    EXPECT_EQ(CCommonTools::CutFormattedText(text, &width), 4);
    EXPECT_EQ(text, QStringLiteral("Zab"));
}

TEST(TabTextCell, RowsAndColumns)
{
    const QString text = QStringLiteral("a\tb\tc\r\nd\t\te\nlast");
    EXPECT_EQ(CCommonTools::GetTabTextCell(text, 0, 0), QStringLiteral("a"));
    // Rows end at the line feed alone, so the carriage return stays in the last cell.
    EXPECT_EQ(CCommonTools::GetTabTextCell(text, 0, 2), QStringLiteral("c\r"));
    EXPECT_EQ(CCommonTools::GetTabTextCell(text, 1, 1), QString());
    EXPECT_EQ(CCommonTools::GetTabTextCell(text, 1, 2), QStringLiteral("e"));
    EXPECT_EQ(CCommonTools::GetTabTextCell(text, 2, 0), QStringLiteral("last"));
    // A column or row beyond the text gives the same empty result as an empty cell.
    EXPECT_EQ(CCommonTools::GetTabTextCell(text, 0, 3), QString());
    EXPECT_EQ(CCommonTools::GetTabTextCell(text, 3, 0), QString());
}

TEST(CommonTools, DefaultFontPortAndDataFolder)
{
    LogFont f;
    CCommonTools::GetDefaultFont(&f);
    EXPECT_EQ(f.lfHeight, 16);
    EXPECT_EQ(f.lfWeight, 400);
    EXPECT_EQ(f.lfCharSet, 134);
    EXPECT_EQ(f.lfPitchAndFamily, 32);
    EXPECT_EQ(f.lfItalic + f.lfUnderline + f.lfStrikeOut + f.lfWidth, 0);
    EXPECT_EQ(f.lfFaceName, QStringLiteral("宋体"));

    // The port is filled beforehand to show that the call clears it while still reporting success.
    QString port = QStringLiteral("LPT1:");
    EXPECT_TRUE(CCommonTools::GetPrinterPort(QStringLiteral("any"), port));
    EXPECT_TRUE(port.isEmpty());

    // The trailing slash is part of the result.
    EXPECT_EQ(CCommonTools::GetDataDrive(), QDir::homePath() + QStringLiteral("/朔禾岚数据/"));
}

} // namespace
