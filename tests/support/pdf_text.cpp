/*
 * Reads PDF files by running command-line tools and parsing what they print or loading the picture
 * they write. Each reader first looks its tool up and gives an empty result when the tool or the
 * file is missing. It then starts the process, waits for it within a limit and turns the output
 * into one entry per page, a title or an image. Texts and words both pass through the same
 * normalization, so they compare alike.
 */
#include "pdf_text.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// What some embedded fonts' glyphs map to, read as the characters shown.
QString PlainForm(QString text)
{
    // NFKC folds compatibility characters into ordinary ones: a full-width A (U+FF21) becomes a
    // plain A.
    text = text.normalized(QString::NormalizationForm_KC);
    // This radical has no compatibility mapping in Unicode, so NFKC leaves it and it needs a
    // replacement of its own.
    text.replace(QChar(0x2EDA), QChar(u'页'));
    return text;
}

} // namespace

bool HasPdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QStringList PdfPageTexts(const QString& path, bool raw)
{
    QStringList pages;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty() || !QFile::exists(path))
        return pages;
    QProcess p;
    // The dash sends the text to standard output instead of a file beside the PDF.
    p.start(tool, {path, QStringLiteral("-")});
    p.waitForFinished(30000);
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // Pages end in a form feed, which \s matches too, so the split must come before white space is
    // removed.
    pages = QString::fromUtf8(p.readAllStandardOutput()).split(QChar(u'\f'));
    for (QString& page : pages) {
        page.remove(space);
        if (!raw)
            page = PlainForm(page);
    }
    // The last form feed leaves an empty piece: "a\fb\f" splits into "a", "b" and "". Only one
    // piece is dropped, so a blank last page still counts.
    if (!pages.isEmpty() && pages.last().isEmpty())
        pages.removeLast();
    return pages;
}

QList<QSizeF> PdfPageSizes(const QString& path)
{
    QList<QSizeF> sizes;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (tool.isEmpty() || !QFile::exists(path))
        return sizes;
    QProcess p;
    // Without a page range pdfinfo gives the size of the first page only; a last page beyond the
    // end is cut to the page count.
    p.start(tool, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("100000"), path});
    p.waitForFinished(30000);
    // "Page    1 size: 737.01 x 467.72 pts" and "Page    1 rot:  0"
    static const QRegularExpression size(QStringLiteral("^Page\\s+\\d+\\s+size:\\s+([\\d.]+)\\s+x\\s+([\\d.]+)"));
    static const QRegularExpression rotation(QStringLiteral("^Page\\s+\\d+\\s+rot:\\s+(\\d+)"));
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        const QRegularExpressionMatch m = size.match(line);
        if (m.hasMatch()) {
            sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        const QRegularExpressionMatch r = rotation.match(line);
        // The size line comes before the page's rotation line, so the turn applies to the size
        // added last. At 90 or 270 degrees, 737.01 x 467.72 becomes 467.72 x 737.01; at 0 or 180
        // it stays.
        if (r.hasMatch() && !sizes.isEmpty() && r.captured(1).toInt() % 180 == 90)
            sizes.last().transpose();
    }
    return sizes;
}

QString PdfTitle(const QString& path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (tool.isEmpty() || !QFile::exists(path))
        return QString();
    QProcess p;
    p.start(tool, {path});
    p.waitForFinished(30000);
    // "Title:          the title"
    static const QRegularExpression title(QStringLiteral("^Title:\\s+(.*)$"));
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        const QRegularExpressionMatch m = title.match(line);
        if (m.hasMatch())
            return m.captured(1);
    }
    return QString();
}

// Each page tag opens a new list and the words after it go into that list, so a page without words
// keeps an empty one and index 0 stays page 1.
QList<QList<PdfWord>> PdfPageWords(const QString& path)
{
    QList<QList<PdfWord>> pages;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty() || !QFile::exists(path))
        return pages;
    QProcess p;
    p.start(tool, {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    // <page width=".." height=".."> and
    // <word xMin=".." yMin=".." xMax=".." yMax="..">text</word>
    static const QRegularExpression page(QStringLiteral("^\\s*<page "));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">(.*)</word>"));
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        if (page.match(line).hasMatch()) {
            pages.append(QList<PdfWord>());
            continue;
        }
        const QRegularExpressionMatch m = word.match(line);
        if (!m.hasMatch() || pages.isEmpty())
            continue;
        QString text = m.captured(5);
        // The ampersand comes last: "&amp;lt;" must end as the text "&lt;", but decoding the
        // ampersand first would turn it into "<".
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        pages.last().append({PlainForm(text), QRectF(topLeft, bottomRight)});
    }
    return pages;
}

QImage PdfPageImage(const QString& path, int page, int dpi, const QRect& crop)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    QTemporaryDir dir;
    if (tool.isEmpty() || !QFile::exists(path) || !dir.isValid())
        return QImage();
    // With -singlefile the output is the given name plus .pgm, without a page number, so the name
    // to load is known beforehand.
    QStringList args{QStringLiteral("-gray"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
                     QString::number(dpi),    QStringLiteral("-f"),          QString::number(page),
                     QStringLiteral("-l"),    QString::number(page)};
    if (!crop.isNull())
        args << QStringLiteral("-x") << QString::number(crop.x()) << QStringLiteral("-y") << QString::number(crop.y())
             << QStringLiteral("-W") << QString::number(crop.width()) << QStringLiteral("-H")
             << QString::number(crop.height());
    const QString out = QDir(dir.path()).filePath(QStringLiteral("page"));
    args << path << out;
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    // A page at a printer's resolution is larger than images are allowed
    // to be by default.
    const int limit = QImageReader::allocationLimit();
    // The limit belongs to the whole process, so it is lifted (0 means none) for this one load and
    // put back at once.
    QImageReader::setAllocationLimit(0);
    QImage image(out + QStringLiteral(".pgm"));
    QImageReader::setAllocationLimit(limit);
    // The pixels are in memory by now, so the image outlives the temporary folder, which goes on
    // return.
    return image;
}
