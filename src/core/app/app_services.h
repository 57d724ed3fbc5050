#pragma once

#include <QString>

#include <functional>

class CDaoDatabase;

// What the modules' logic takes from the running application besides the
// year file: the settings database and the operation log. Each can be
// replaced, which is how tests run without the application's files.
namespace AppServices {

// The settings database: the one installed here, else the application's
// ("Kvon.PST", open from start-up to exit). Null when neither is open.
CDaoDatabase* SettingsDatabase();
void SetSettingsDatabase(CDaoDatabase* db);

// The module number of the framework's and the administration's log lines.
inline constexpr int kFrameworkModule = 0;

// Writes one operation-log line of a module's operation: through the
// installed writer, else on the application's operation log (CKvLog). Every
// line the program logs goes through here, the work session's own lines
// (开始工作, 结束工作) too. op is the operator the line is written for;
// empty means the one logged in (a login names the previous operator, whose
// work it ends). The installed writer is not told op: the work session's
// notes name their operator.
using LogWriter = std::function<void(int module, int operation, const QString& note)>;
void WriteLog(int module, int operation, const QString& note, const QString& op = QString());
// Replaces the writer (empty restores the application's log); returns the previous one.
LogWriter SetLogWriter(LogWriter writer);

} // namespace AppServices
