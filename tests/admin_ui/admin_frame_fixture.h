#pragma once

#include "../ui/frame_fixture.h"
#include "admin_ui/admin_ui_services.h"
#include "admin_ui/system_command_set.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/log/kv_log.h"
#include "test_year_file.h"
#include "ui/frame/kv_command_table.h"
#include "ui_test_util.h"
#include "when_modal.h"

#include <QAction>
#include <QMenu>

// The main window with the system menu, logged in on "2005.chd", a new year
// file of the fake modules' application.
class AdminFrameTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        path = TestYearFile::Make(*app, dir.file(QStringLiteral("2005.chd")), 2005);
        set = InstallSystemCommands(*app, Frame());
        SetKvApp(app.get());
        Login(QStringLiteral("101"));
    }
    void TearDown() override
    {
        SetKvApp(nullptr);
        FrameTest::TearDown();
    }
    void Login(const QString& operatorNo)
    {
        ASSERT_TRUE(app->GetEnv().Open(path, operatorNo, false, QStringLiteral("chd")));
        app->GetEnv().LoadRights();
        frame->OnSessionChanged();
    }
    CDaoDatabase* Db() { return app->GetEnv().GetDatabase(); }
    // The command's item of the system menu, after the menu was opened.
    QAction* MenuItem(int id)
    {
        set->Menu()->aboutToShow();
        for (QAction* a : set->Menu()->actions())
            if (a->data().toInt() == id)
                return a;
        return nullptr;
    }
    // Chooses the item as the user does; false when it was disabled.
    bool Choose(int id)
    {
        QAction* item = MenuItem(id);
        if (!item || !item->isEnabled())
            return false;
        item->trigger();
        return true;
    }
    // The notes of the application log's lines, oldest first.
    QStringList LogNotes()
    {
        CDaoDatabase log;
        log.Open(CKvLog::GetLogFilePath(), DaoOpenMode::ReadOnly);
        QStringList notes;
        KV_Dbset rs(0, 0, 1, &log);
        rs.SetNames({}, {}, {QStringLiteral("sNote")});
        rs.Open(QStringLiteral("SELECT sNote FROM KvLog ORDER BY rowid"));
        for (; !rs.IsEOF(); rs.MoveNext())
            notes << rs.m_sValues[0];
        return notes;
    }

    QString path;
    CSystemCommandSet* set = nullptr;
    CAdminUiServices adminUi;
    KvScopedUiServices<IAdminUiServices> installedAdminUi{adminUi};
};
