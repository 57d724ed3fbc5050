#pragma once

#include <QList>
#include <QString>

#include <functional>

class CDaoDatabase;
class IFormFrameFactory;
class IFormHost;
class IFormListWindow;
class CFormDataType;
class QMenu;
class QWidget;

// The services the form framework takes from the application: the main
// window (host), the settings database, the operation log and the maker of
// the form list. Each can be replaced, which is how tests run documents
// without windows.
namespace FormServices {

// The installed host, or null (headless).
IFormHost* Host();
void SetHost(IFormHost* host);

// The frame factory of form kinds registered without one of their own
// (null: none; such kinds open no form).
IFormFrameFactory* DefaultFrameFactory();
void SetDefaultFrameFactory(IFormFrameFactory* factory);

// The settings database: the one installed here, else the application's
// ("Kvon.PST", open from start-up to exit). Null when neither is open.
CDaoDatabase* SettingsDatabase();
void SetSettingsDatabase(CDaoDatabase* db);

// Writes one operation-log line of a module's operation: through the
// installed writer, else on the application's operation log (CKvLog).
using LogWriter = std::function<void(int module, int operation, const QString& note)>;
void WriteLog(int module, int operation, const QString& note);
// Replaces the writer (empty restores the application's log); returns the previous one.
LogWriter SetLogWriter(LogWriter writer);

// Makes the form list of a module inside a template-box page.
using FormListMaker = std::function<IFormListWindow*(CFormDataType* type, QWidget* parent)>;
void SetFormListMaker(FormListMaker maker);
IFormListWindow* MakeFormList(CFormDataType* type, QWidget* parent);

// Makes (or finds again) the settings menu of a module from its commands
// (0 a separator); null without a maker.
using SettingsMenuMaker = std::function<QMenu*(CFormDataType* type, const QList<int>& commands)>;
void SetSettingsMenuMaker(SettingsMenuMaker maker);
QMenu* MakeSettingsMenu(CFormDataType* type, const QList<int>& commands);

} // namespace FormServices
