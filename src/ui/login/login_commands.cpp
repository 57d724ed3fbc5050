/*
 * Connects the login with the application and the main window and handles its two menu commands.
 * KvInstallLogin registers the windows through a holder object and puts both handlers into the
 * frame's command table. Each handler asks CommandRules again before it acts.
 */
#include "ui/login/login_commands.h"

#include "core/app/kv_app.h"
#include "core/session/command_ids.h"
#include "core/session/command_rules.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/login/kv_login_ui.h"
#include "ui/login/new_year_file_dlg.h"

#include <QCoreApplication>
#include <QObject>

#include <memory>

namespace {

// Keeps the login windows as long as the frame lives.
class LoginUiHolder : public QObject
{
public:
    // The frame becomes the parent and deletes this object with itself, so the application must
    // outlive the frame.
    LoginUiHolder(CKvApp& app, CKvMainFrm& frame) : QObject(&frame), m_app(app), m_ui(app, &frame)
    {
        app.SetLoginUi(&m_ui);
    }
    ~LoginUiHolder() override
    {
        // Clears the pointer only while it still points here; a login UI set later by someone else
        // stays installed.
        if (m_app.GetLoginUi() == &m_ui)
            m_app.SetLoginUi(nullptr);
    }
    CKvApp& m_app;
    CKvLoginUi m_ui;
};

void AddOrSet(CKvCommandTable& table, int id, const QString& text, CKvCommandTable::Handler handler)
{
    // For an id already in the table only the handler is replaced, and the text passed in is not
    // used.
    if (table.Contains(id))
        table.SetHandler(id, std::move(handler));
    else
        table.Add(id, text, std::move(handler));
}

} // namespace

bool KvRelogin(CKvApp& app)
{
    app.OpenDataFile(QString());
    if (const std::optional<int> code = app.ExitRequested()) {
        // exit() only tells the event loop to end and then returns. The false result stops
        // KvOnLogin from refreshing the frame after a failed login.
        QCoreApplication::exit(*code);
        return false;
    }
    return true;
}

void KvOnLogin(CKvApp& app, CKvMainFrm& frame)
{
    if (!CommandRules::IsEnabledNow(CommandId::Login))
        return;
    if (KvRelogin(app))
        frame.OnSessionChanged();
}

void KvOnNewYearFile(CKvApp& app, CKvMainFrm& frame)
{
    if (!CommandRules::IsEnabledNow(CommandId::NewYearFile))
        return;
    CNewYearFileDlg dlg(app, app.GetEnv().GetDataFolder(), &frame);
    dlg.SetDeleteAllowed(true);
    dlg.exec();
}

void KvInstallLogin(CKvApp& app, CKvMainFrm& frame)
{
    new LoginUiHolder(app, frame);
    CKvCommandTable& table = frame.Commands();
    // The handlers hold references, so app and frame must live as long as the table can call them.
    AddOrSet(table, CommandId::Login, QStringLiteral("操作环境注册"), [&app, &frame] { KvOnLogin(app, frame); });
    AddOrSet(table, CommandId::NewYearFile, QStringLiteral("建立新年度数据文件"),
             [&app, &frame] { KvOnNewYearFile(app, frame); });
}
