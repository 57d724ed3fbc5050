#pragma once

#include <QString>

class QTranslator;

// Makes Simplified Chinese the default locale (dates and month names in
// Qt's dialogs), loads Qt's own Simplified Chinese translations (the
// standard buttons and the message, file and print dialogs) from Qt's
// translations folder, or from folder when given, with the few texts they
// lack, and installs them on the application, which owns the translator
// returned. Null, with no translation installed, when the translation file
// is missing; the dialogs then speak English.
QTranslator* KvInstallQtTranslations(const QString& folder = QString());
