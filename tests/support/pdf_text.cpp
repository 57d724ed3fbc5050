#include "pdf_text.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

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
    p.start(tool, {path, QStringLiteral("-")});
    p.waitForFinished(30000);
    static const QRegularExpression space(QStringLiteral("\\s+"));
    pages = QString::fromUtf8(p.readAllStandardOutput()).split(QChar(u'\f'));
    for (QString& page : pages) {
        page.remove(space);
        if (raw)
            continue;
        page = page.normalized(QString::NormalizationForm_KC);
        page.replace(QChar(0x2EDA), QChar(u'页'));
    }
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
        if (r.hasMatch() && !sizes.isEmpty() && r.captured(1).toInt() % 180 == 90)
            sizes.last().transpose();
    }
    return sizes;
}
