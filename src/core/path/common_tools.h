#pragma once

#include <QString>

struct LogFont;

// Stateless helper: parts of paths, the search for report and sub-table
// files, report references, cutting of formatted cell texts, TAB-separated
// text cells, the printer port and the default font. Every operation is
// static; a caller may also construct one on the stack.
//
// A report reference names a report file (".JVQ"), a sub-table file (".BSJ")
// or a report in a year data file: data file path, "/", report number and
// optionally "/" and further sub-table numbers ("/d/2002.chd/5/2/3"). A
// reference of numbers only ("5", "7/1") is relative to another one. "\"
// is accepted in place of "/".
class CCommonTools
{
public:
    virtual ~CCommonTools() = default;

    // The path without folder and without the extension.
    static QString GetFileTitle(const QString& path);
    // The folder of a path: one trailing separator dropped, then the text
    // before the last separator; empty for a name without separator.
    static QString GetParentFolder(const QString& path);

    // The report file (".JVQ", any case) that holds a sub-table path,
    // searched from the path's own folder upwards; empty when none.
    static QString FindReportFileUpward(const QString& path);
    // True when the report has a sub-table file beside it or in the folder
    // named after it (or below that folder).
    static bool FindBsjFile(const QString& path);
    // The first file matching pattern in folder, else in its subfolders
    // depth first (symbolic links are not followed). On success folder
    // receives the file's path. A pattern holding a blank, "#", "%", ";",
    // "/" or "\" is not searched.
    static bool FindFileInTree(const QString& pattern, QString& folder);

    // 2 for a report file, 3 for a sub-table file, -2 for a path with any
    // other extension (outputs untouched), 1 for a database reference with
    // file (empty for a relative reference), number (0 when none) and
    // subPath (further numbers joined by "/") filled.
    static int ParseReportPath(const QString& path, QString* file, int* number, QString* subPath);
    // Completes a relative database reference against base: with base
    // /d/2002.chd/3/2 the reference 5 becomes /d/2002.chd/3/5 and 7/1
    // becomes /d/2002.chd/7/1. A reference naming its data file is
    // rewritten with "/"; file references and references that base cannot
    // complete are left as they are ("\" turned into "/").
    static void ResolveReportPath(QString& path, const QString& base);

    // Cuts a report-cell text with inline format codes (ESC A..I: two
    // characters; ESC O/P/Q: up to and including the next FS; other ESC:
    // the ESC alone) to the visible characters that fit into *width GBK
    // bytes; a two-byte character straddling the limit is taken whole. text
    // becomes the kept visible characters, *width their GBK width, and the
    // result is the number of characters (QChar units, codes included) of
    // the input that the kept part covers.
    static int CutFormattedText(QString& text, int* width);

    // The cell at row and column (from 0) of a text whose rows end with a
    // line feed and whose cells are separated by TAB; empty when none.
    static QString GetTabTextCell(const QString& text, int row, int column);

    // Printers here have no port: port becomes empty and the call succeeds.
    static bool GetPrinterPort(const QString& printerName, QString& port);
    // The default font every font setting starts from: 宋体, height 16,
    // weight 400, GB2312 character set.
    static void GetDefaultFont(LogFont* out);
    // The default data folder: "朔禾岚数据" in the user's home, with a
    // trailing "/".
    static QString GetDataDrive();
};
