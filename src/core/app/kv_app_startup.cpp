#include "core/app/file_types.h"
#include "core/app/identity.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/app/user_settings.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "core/log/kv_log.h"
#include "core/login/initial_password.h"
#include "core/path/file_path.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

QString CKvApp::DefaultSettingsFilePath()
{
    const QString dir = QFileInfo(KvUserSettings::FilePath()).absolutePath();
    return QDir(dir).filePath(KvIdentity::InternalName + QStringLiteral(".PST"));
}

bool CKvApp::OpenSettingsFile(const QString& path)
{
    const QString file = path.isEmpty() ? DefaultSettingsFilePath() : path;
    auto db = std::make_unique<CDaoDatabase>();
    try {
        db->Open(file);
        // A damaged page of the settings table shows here, not later.
        if (db->TableExists(CSysCsTab::TableDef().name))
            DaoSelectLong(db.get(), QStringLiteral("SELECT count(CSVAL) + count(CSNA) FROM SysCsTab"));
    } catch (const CDaoException& e) {
        db->Close();
        const int primary = e.code() & 0xff;
        if (QFileInfo(file).isFile() && (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)) {
            // A damaged file is kept under a new name and replaced below.
            const QString aside = DamagedAsideName(file);
            if (!QFile::rename(file, aside))
                return false;
            KvMessageBox(QStringLiteral("设置文件“%1”已损坏，已改名为“%2”保存，并建立新的设置文件。").arg(file, aside),
                         MsgIcon::Warning);
        }
        // Otherwise not there or not readable: try to create it below.
    }
    if (!db->IsOpen()) {
        try {
            QDir().mkpath(QFileInfo(file).absolutePath());
            // Create fails on an existing file, so a damaged one is kept.
            db->Create(file);
            db->CreateTable(CSysCsTab::TableDef());
        } catch (const CDaoException&) {
            if (db->IsOpen()) {
                db->Close();
                QFile::remove(file);
            }
            return false;
        }
    }
    try {
        // An empty file opens as an empty database: it gets its table.
        if (!db->TableExists(CSysCsTab::TableDef().name))
            db->CreateTable(CSysCsTab::TableDef());
        m_windowPositions.Load(db.get());
        m_bLogOn = CSysCsTab(db.get()).GetValue(SysCsGroup::LogSwitchOrBookPattern, 0) != QLatin1String("0");
        m_initialVerifier = KvInitialPassword::Load(db.get());
        db->UseWriteAheadLog();
    } catch (const CDaoException&) {
        return false;
    }
    m_settingsDb = std::move(db);
    return true;
}

void CKvApp::ExitInstance()
{
    if (m_settingsDb && m_settingsDb->IsOpen())
        m_windowPositions.Save(m_settingsDb.get());
    CKvLog::EndWork();
    m_env.Close();
}

bool CKvApp::RegisterFileTypes(const QString& dataHome, const QString& programPath) const
{
    return KvFileTypes::Register(dataHome, programPath, m_sProductName, m_sDataExt, m_sFileTypeText);
}
