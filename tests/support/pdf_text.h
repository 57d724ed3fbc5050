#pragma once

#include <QString>
#include <QStringList>

// The text of every page of a PDF file through pdftotext, without white
// space and in plain form (the embedded fonts map some glyphs to radicals
// and compatibility forms). Empty when the file or the tool is missing.
QStringList PdfPageTexts(const QString& path);

// Whether pdftotext can be run here.
bool HasPdfToText();
