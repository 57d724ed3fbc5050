#include "pdf_text.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

bool HasPdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QStringList PdfPageTexts(const QString& path)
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
        page = page.normalized(QString::NormalizationForm_KC).remove(space);
        page.replace(QChar(0x2EDA), QChar(u'页'));
    }
    if (!pages.isEmpty() && pages.last().isEmpty())
        pages.removeLast();
    return pages;
}
