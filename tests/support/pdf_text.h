#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The text of every page of a PDF file through pdftotext, without white
// space and, unless raw, in plain form (some embedded fonts map glyphs to
// radicals and compatibility forms). Empty when the file or the tool is
// missing.
QStringList PdfPageTexts(const QString& path, bool raw = false);

// The size of every page in points (1/72 inch), width by height as the page
// is shown, through pdfinfo; empty when the file or the tool is missing.
QList<QSizeF> PdfPageSizes(const QString& path);

// The document's title as pdfinfo reads it; empty when the file or the
// tool is missing.
QString PdfTitle(const QString& path);

// One word of a PDF page as pdftotext reads it: its text (in plain form as
// above) and its box in points from the page's top-left corner. A text
// drawn under a clip is read whole, where it was drawn.
struct PdfWord
{
    QString text;
    QRectF box;
};
// The words of every page; empty when the file or the tool is missing.
QList<QList<PdfWord>> PdfPageWords(const QString& path);

// Page n (from 1) rendered in grey by pdftoppm at dpi dots per inch, only
// the part crop (in those dots) when it is given; a null image when the
// file or the tool is missing.
QImage PdfPageImage(const QString& path, int page, int dpi, const QRect& crop = QRect());

// Whether pdftotext (and pdfinfo) can be run here.
bool HasPdfToText();
