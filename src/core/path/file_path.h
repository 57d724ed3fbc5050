#pragma once

#include <QChar>
#include <QString>

// Paths use "/"; a "\" is accepted as a separator as well, because report
// references and names kept in old data may hold it.
inline bool IsPathSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// Index of the last separator, -1 when there is none.
qsizetype LastPathSeparator(const QString& path);

// The text after the last "." in upper case, for comparing extensions;
// empty when there is no "." or it lies before the last separator.
// d:/x/y.jvq gives "JVQ".
QString GetFileExtension(const QString& path);

// A text made fit to stand as one file name: path separators, the
// characters refused in names (: * ? " < > |), control characters and
// leading dots each become "_".
QString SafeFileName(const QString& name);

// A free name beside a damaged file that is set aside (never deleted):
// "<path>.damaged", "<path>.damaged2", ...
QString DamagedAsideName(const QString& path);
