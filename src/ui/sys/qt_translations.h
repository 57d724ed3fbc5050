#pragma once

#include <QString>

class QTranslator;

// Loads Qt's own Simplified Chinese translations (the standard buttons and
// the message, file and print dialogs) from Qt's translations folder, or from
// folder when given, and installs them on the application, which owns the
// translator returned. Null, with nothing installed, when the translation file
// is missing; the dialogs then speak English.
QTranslator* KvInstallQtTranslations(const QString& folder = QString());
