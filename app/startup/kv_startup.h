#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class CKvApp;
class CKvMainFrm;
class IKvLoginUi;

// Where start-up puts its files; empty means the user's usual folders.
struct KvStartupOptions
{
    QString settingsFile;  // the settings database
    QString dataHome;      // the user's data folder for the desktop file types
    QString programPath;   // the program as the desktop entry starts it
    IKvLoginUi* loginUi = nullptr; // the login's windows; null: the real login forms
};

// The widgets that the logic libraries reach through hooks: the form list of
// the form modules, the calculator, each module's user-interface services
// (KvUiServices: the dialogs, pickers and waits its documents ask for) and the
// module's form kinds with their views. Called before the modules register
// their form kinds.
void KvInstallWidgets();

// Start-up of the program: settings database, identity, module descriptors,
// main window, desktop file types, command line, the window shown maximised
// with the stored template-box layout, the login (opening a data file), and
// the stored tab. Returns null when the program must end (settings database
// unusable, a module window failed, a command line that is neither empty nor
// one file name, or the login given up).
std::unique_ptr<CKvMainFrm> KvInitInstance(CKvApp& app, const QStringList& arguments,
                                           const KvStartupOptions& options = {});

// Makes the application font one that draws the Chinese text: when the
// current font lacks a character of sample, the first Chinese font family
// that has them all becomes the application font. Returns the family used.
QString KvEnsureCjkFont(const QString& sample);

// The Chinese texts of the main window: title, tabs, menus and actions.
QString KvWindowTexts(const CKvMainFrm& frame);
