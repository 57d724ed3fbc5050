#pragma once

#include <QString>

// The path and report-reference operations that the fetch functions use.
// Separators may be "/" or "\".
namespace FetchPaths {

// The text after the last "." in upper case; empty when there is none or it
// lies before the last separator.
QString Extension(const QString& path);
// The path without folder and without extension.
QString FileTitle(const QString& path);
// One trailing separator dropped, then the text before the last separator.
QString ParentFolder(const QString& path);
// The report file (".JVQ") that holds a sub-table path, searched from the
// path's own folder upwards; empty when none.
QString FindReportFileUpward(const QString& path);
// Completes a reference of numbers only against a database reference.
void ResolveReportPath(QString& path, const QString& base);
// The visible characters of a report-cell text: inline format codes removed.
QString StripFormatCodes(const QString& text);

} // namespace FetchPaths
