#pragma once

#include <QString>

class CKvApp;

// The handlers of the system commands that do their work in the application
// itself: compaction of the year file and of its log file, export and import
// of the standard interface data and the log viewer of the modules. Every handler checks the command's enabling rule itself
// and does nothing when it does not hold; true means the handler ran.
class CSystemCommands
{
public:
    explicit CSystemCommands(CKvApp& app);

    bool OnCompactDataFile();      // 43113
    bool OnCompactLogFile();       // 43114
    bool OnViewLog();              // 43115
    bool OnImportInterfaceData();  // 43131
    bool OnExportInterfaceData();  // 43132

    // The import itself, on a chosen folder.
    bool ImportInterfaceData(const QString& folder);

private:
    bool Allowed(int commandId) const;
    // Compacts the year file, or the log file when logFile is set.
    void Compact(bool logFile);

    CKvApp& m_app;
};
