#pragma once

#include <QString>
#include <QStringList>

#include <functional>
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

// Start-up of the program: settings database, identity, module descriptors,
// main window, desktop file types, command line, the window shown maximised
// with the stored template-box layout, the login (opening a data file), and
// the stored tab. Returns null when the program must end (settings database
// unusable, a module window failed, a command line that is neither empty nor
// one file name, or the login given up).
std::unique_ptr<CKvMainFrm> KvInitInstance(CKvApp& app, const QStringList& arguments,
                                           const KvStartupOptions& options = {});

// A step run on every main window KvInitInstance makes, after the system
// commands are in place and before the login: the widget layers of the
// modules install the handlers of their commands this way. Steps run in the
// order they were added.
using KvFrameSetup = std::function<void(CKvApp& app, CKvMainFrm& frame)>;
void KvAddFrameSetup(KvFrameSetup step);

// Makes the application font one that draws the Chinese text: when the
// current font lacks a character of sample, the first Chinese font family
// that has them all becomes the application font. Returns the family used.
QString KvEnsureCjkFont(const QString& sample);

// The Chinese texts of the main window: title, tabs, menus and actions.
QString KvWindowTexts(const CKvMainFrm& frame);
