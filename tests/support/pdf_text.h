#pragma once

#include <QList>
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

// Whether pdftotext (and pdfinfo) can be run here.
bool HasPdfToText();
