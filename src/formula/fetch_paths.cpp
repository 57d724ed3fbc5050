/*
 * Works on paths and report references purely as text, except for FindReportFileUpward, which also
 * asks the file system. LastSep underlies the path functions and SplitReference underlies
 * ResolveReportPath; both accept either slash. A report reference is a data file followed by
 * numbers, such as "x.mdb/5/2".
 */
#include "formula/fetch_paths.h"

#include <QFileInfo>
#include <QStringList>

namespace {

inline bool IsSep(QChar c) { return c == u'/' || c == u'\\'; }

qsizetype LastSep(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (IsSep(path[i]))
            return i;
    // Callers rely on -1: adding 1 gives 0, so FileTitle takes the whole of a path without
    // separators.
    return -1;
}

bool AllDigits(const QString& s)
{
    // An empty part is not a number, so a reference ending in a separator yields no numbers at
    // all.
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Splits a database reference into its data file and the trailing numbers.
void SplitReference(const QString& ref, QString* file, QStringList* numbers)
{
    QString r = ref;
    r.replace(u'\\', u'/');
    QStringList parts = r.split(u'/');
    numbers->clear();
    // Numbers are taken from the end until another kind of part appears, and prepending keeps
    // their order: "x.mdb/5/2" gives "x.mdb" with 5 and 2, while "5/2" leaves the file empty.
    while (!parts.isEmpty() && AllDigits(parts.last())) {
        numbers->prepend(parts.takeLast());
    }
    *file = parts.join(u'/');
}

} // namespace

namespace FetchPaths {

QString Extension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before the last separator belongs to a folder: "a.b/c" has no extension.
    if (dot < 0 || dot < LastSep(path))
        return QString();
    return path.mid(dot + 1).toUpper();
}

QString FileTitle(const QString& path)
{
    QString name = path.mid(LastSep(path) + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

QString ParentFolder(const QString& path)
{
    QString p = path;
    if (!p.isEmpty() && IsSep(p.back()))
        p.chop(1);
    const qsizetype sep = LastSep(p);
    return sep < 0 ? QString() : p.left(sep);
}

QString FindReportFileUpward(const QString& path)
{
    QString p = path;
    const qsizetype dot = p.lastIndexOf(u'.');
    // Only the last part loses its extension; dots in folder names stay.
    if (dot > LastSep(p))
        p.truncate(dot);
    for (;;) {
        const qsizetype sep = LastSep(p);
        // Ends the climb when no folder is left or the parent is the root. "x/y/T.BSJ" tries
        // x/y/T.JVQ, then x/y.JVQ, then stops.
        if (sep <= 0)
            return QString();
        const QString title = p.mid(sep + 1);
        const QString folder = p.left(sep);
        if (title.isEmpty() || folder.isEmpty())
            return QString();
        // Both spellings are tried because file names may be case-sensitive.
        for (const char* ext : {".JVQ", ".jvq"}) {
            const QString candidate = folder + u'/' + title + QLatin1String(ext);
            if (QFileInfo(candidate).isFile())
                return candidate;
        }
        p = folder;
    }
}

void ResolveReportPath(QString& path, const QString& base)
{
    QString pathFile;
    QStringList pathNumbers;
    SplitReference(path, &pathFile, &pathNumbers);
    if (!pathFile.isEmpty() || pathNumbers.isEmpty())
        return;   // names its own data file, or is no database reference
    QString baseFile;
    QStringList baseNumbers;
    SplitReference(base, &baseFile, &baseNumbers);
    if (baseFile.isEmpty())
        return;
    // The reference replaces as many trailing numbers of the base as it has.
    QStringList kept = baseNumbers.mid(0, qMax<qsizetype>(0, baseNumbers.size() - pathNumbers.size()));
    // Against the base "x.mdb/5/2", "7" becomes "x.mdb/5/7" and "8/9/1" becomes "x.mdb/8/9/1". The
    // lower bound of 0 above matters in the second case, since mid with a negative length would
    // keep all the base numbers.
    path = (QStringList{baseFile} + kept + pathNumbers).join(u'/');
}

QString StripFormatCodes(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c.unicode() != 27) {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 >= text.size())
            break;
        const char16_t code = text[i + 1].unicode();
        if (code >= 'A' && code <= 'I') {
            i += 2;
        } else if (code == 'O' || code == 'P' || code == 'Q') {
            // These codes carry data up to character 28. Without that terminator only the escape
            // is dropped, so the rest of the cell stays visible.
            const qsizetype fs = text.indexOf(QChar(28), i + 2);
            i = fs < 0 ? i + 1 : fs + 1;
        } else {
            i += 1;
        }
    }
    return out;
}

} // namespace FetchPaths
