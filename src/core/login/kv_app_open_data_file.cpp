#include "core/app/identity.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/calendar/business_months.h"
#include "core/db/dao_exception.h"
#include "core/log/kv_log.h"
#include "core/login/account_set_login.h"
#include "core/login/login_ui.h"
#include "core/schema/framework_tables.h"
#include "core/session/operator.h"

namespace {

QString OperatorLogName(const CKvEnv& env)
{
    if (env.GetOperatorNo().isEmpty() && env.GetOperatorName().isEmpty())
        return QString();
    return COperator::DisplayName(env.GetOperatorName(), env.GetOperatorNo());
}

} // namespace

bool CKvApp::OpenDataFile(const QString& file)
{
    const QString ext = m_sDataExt.isEmpty() ? KvIdentity::DataExt : m_sDataExt;
    const QString internalName = m_sInternalName.isEmpty() ? KvIdentity::InternalName : m_sInternalName;
    const QString version = m_sVersion.isEmpty() ? KvIdentity::Version : m_sVersion;
    const bool relogin = m_env.IsOpen();

    // 1-2. The previous operator (the log ends his work) and the defaults.
    const QString previousOperator = relogin ? OperatorLogName(m_env) : QString();
    KvLoginRequest request;
    request.rootFolder = CKvEnv::DefaultRootFolder();
    int loginMode = 1;
    if (relogin) {
        request.current = {m_env.GetFilePath(), m_env.GetOperatorNo(), m_env.GetOperatorName(), m_env.GetPassword()};
        request.fileYear = m_env.GetYear();
    }

    // 3. Preselection.
    if (relogin) {
        request.file = m_env.GetFilePath();
        request.operatorNo = m_env.GetOperatorNo();
        request.rootFolder = m_env.GetRootFolder();
        loginMode = m_env.GetLoginMode();
        request.listStyle = m_env.GetListStyle();
    } else if (file.isEmpty()) {
        QString remembered, op, root;
        int mode = 0, style = 0;
        const bool loaded = CKvEnv::LoadLoginSettings(remembered, op, internalName, version, root, mode, style);
        // The remembered root folder stays even when its file is gone.
        if (loaded && !root.isEmpty())
            request.rootFolder = root;
        // The one probe of the remembered file.
        CKvEnv probe;
        probe.SetReadOnlyProbe(true);
        bool opened = false;
        try {
            opened = loaded && probe.Open(remembered, op, false, ext);
        } catch (const CDaoException&) {
            opened = false; // a damaged file falls back silently too
        }
        if (opened && mode == 0) {
            // The account-set form lists the file from what the probe reads
            // now; a read that fails leaves that to the form's own scan.
            try {
                request.probedOperators = CAccountSetLogin::OperatorsOf(probe.GetDatabase());
                request.probedRow = {probe.GetUnitName(), probe.GetSupervisor(), probe.GetFilePath()};
            } catch (const CDaoException&) {
                request.probedOperators.clear();
            }
        }
        if (opened) {
            request.file = remembered;
            request.fileYear = probe.GetYear();
            request.operatorNo = op;
            loginMode = mode;
            request.listStyle = style;
        } else {
            loginMode = 0;
            request.listStyle = 0;
        }
    } else {
        // The one probe of the file named on the command line.
        CKvEnv probe;
        probe.SetReadOnlyProbe(true);
        if (!probe.Open(file, QString(), true, ext))
            return false;
        request.file = probe.GetFilePath();
        request.fileYear = probe.GetYear();
        request.operatorNo = probe.GetOperatorNo();
    }

    // 4. No year file is open while the user chooses.
    m_env.Close();

    // 5. The login form of the remembered mode.
    // A form hands back only what it chooses; the rest stays as it was.
    KvLoginChoice choice;
    choice.rootFolder = request.rootFolder;
    choice.loginMode = loginMode;
    choice.listStyle = request.listStyle;
    bool chosen = false;
    if (m_loginUi) {
        chosen = loginMode != 0 ? m_loginUi->RunFileDialogForm(request, choice)
                                : m_loginUi->RunAccountSetForm(request, choice);
    }
    if (!chosen) {
        if (!relogin)
            return false;
        // The previous file and operator stay chosen.
        choice.file = request.file;
        choice.operatorNo = request.operatorNo;
        choice.rootFolder = request.rootFolder;
        choice.loginMode = loginMode;
        choice.listStyle = request.listStyle;
    }

    // 6. The choice: the session the form opened and checked, or the file
    // opened now (the previous one after a cancelled re-login).
    bool opened = false;
    if (chosen && choice.session && choice.session->IsOpen()) {
        m_env.TakeSession(*choice.session);
        opened = true;
    } else {
        opened = m_env.Open(choice.file, choice.operatorNo, true, ext);
    }
    if (!opened) {
        m_env.Close();
        if (relogin)
            EndProgram(0);
        return false;
    }

    // 7-8. Keep and remember the login choices.
    m_env.SetRootFolder(choice.rootFolder);
    m_env.SetLoginMode(choice.loginMode);
    m_env.SetListStyle(choice.listStyle);
    m_env.LoadRights();
    CKvEnv::SaveLoginSettings(m_env.GetFilePath(), m_env.GetOperatorNo(), internalName, version,
                              choice.rootFolder, choice.loginMode, choice.listStyle);

    // 9. The log's work session; a log that cannot be used leaves the
    // session without logging.
    CKvLog::BeginWork(previousOperator);

    // 10-15. Title, calendar, version stamp, template box and modules. A
    // file the engine cannot read or write here is closed with a message.
    try {
        StartSession();
    } catch (const CDaoException& e) {
        m_env.Close();
        KvMessageBox(m_env.ErrorText(CKvEnv::FileDamaged) + u'\n' + e.message(), MsgIcon::Warning);
        return false;
    }
    return true;
}

void CKvApp::StartSession()
{
    if (m_loginUi)
        m_loginUi->OnSessionOpened();
    CDaoDatabase* db = m_env.GetDatabase();
    RepairBusinessMonths(db, m_env.GetYear());
    FrameworkTables::CreateMissingIndexes(db);
    StampYearFile(db);

    if (m_loginUi)
        m_loginUi->RestoreTemplateBox();
    for (const auto& t : DataTypes()) {
        t->CreateTables(db);
        t->LoadListStyle();
        t->RefreshModuleWindow();
    }
    if (m_loginUi)
        m_loginUi->ShowTemplateBox();
}
