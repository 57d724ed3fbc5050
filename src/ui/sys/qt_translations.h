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

// Called before the application object exists: the parts of the system's
// locale that Qt's dialogs read once at start (the dates of the file
// dialog, the default paper of the print dialog) become Simplified
// Chinese, whatever the system's locale. A locale forced for every part
// (LC_ALL) keeps the other parts as the system's default.
void KvUseChineseSystemLocale();
