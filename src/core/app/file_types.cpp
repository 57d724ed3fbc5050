/*
 * Builds a MIME package and a desktop entry as text and writes each one only when the file on disk
 * differs. Both texts take the type name from the same helper, which is what ties the year-file
 * extension to the program.
 */
#include "core/app/file_types.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString XmlEscape(const QString& s)
{
    return s.toHtmlEscaped();
}

QString MimeType(const QString& ext)
{
    // Lower case keeps both files in agreement: "CHD" and "chd" each give
    // "application/x-kvon-chd".
    return QStringLiteral("application/x-kvon-") + ext.toLower();
}

// Writes the file only when its content differs from text.
bool WriteIfDifferent(const QString& path, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    QFile current(path);
    // A file that is missing or unreadable counts as different and goes on to be written.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return true;
    current.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed write
    // leaves the old file whole. commit() also reports an earlier write error, which is why
    // write() is not checked.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(bytes);
    return f.commit();
}

// A desktop entry's Exec argument: quoted, with the characters the desktop
// entry format reserves escaped.
QString ExecQuote(const QString& path)
{
    QString s = path;
    // Backslashes go first, or those added by the later replacements would be multiplied too. One
    // becomes four, because the entry's string value and the quoted argument each take away one
    // level of escaping. For the same reason "$" gets two in front: /opt/a$b is written as
    // "/opt/a\\$b".
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\\\\\"));
    s.replace(QLatin1Char('"'), QStringLiteral("\\\\\""));
    s.replace(QLatin1Char('`'), QStringLiteral("\\\\`"));
    s.replace(QLatin1Char('$'), QStringLiteral("\\\\$"));
    // A single percent sign would start a field code such as %f.
    s.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace

namespace KvFileTypes {

QString MimePackage(const QString& dataExt, const QString& dataTypeText)
{
    const QString tmpl = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"%1\">\n"
        "    <comment>%2</comment>\n"
        "    <glob pattern=\"*.%3\"/>\n"
        "  </mime-type>\n"
        "  <mime-type type=\"%4\">\n"
        "    <comment>%5</comment>\n"
        "    <glob pattern=\"*.rdq\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n");
    return tmpl.arg(MimeType(dataExt), XmlEscape(dataTypeText), XmlEscape(dataExt.toLower()),
                    MimeType(QStringLiteral("rdq")), QStringLiteral("朔禾岚日志文件"));
}

QString DesktopEntry(const QString& programPath, const QString& productName, const QString& dataExt)
{
    // The one call with several arguments fills the markers in a single pass, so a "%1" inside a
    // name or path is not replaced again. The "%f" has no digit and stays for the desktop to fill
    // with the chosen file.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2 %f\n"
                          "MimeType=%3;\n"
                          "Terminal=false\n")
        .arg(productName, ExecQuote(programPath), MimeType(dataExt));
}

bool Register(const QString& dataHome, const QString& programPath, const QString& productName,
              const QString& dataExt, const QString& dataTypeText)
{
    const QDir home(dataHome);
    if (!WriteIfDifferent(home.filePath(QStringLiteral("mime/packages/kvon.xml")),
                          MimePackage(dataExt, dataTypeText)))
        return false;
    return WriteIfDifferent(home.filePath(QStringLiteral("applications/kvon.desktop")),
                            DesktopEntry(programPath, productName, dataExt));
}

} // namespace KvFileTypes
