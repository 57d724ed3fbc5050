#pragma once

#include "core/login/login_ui.h"
#include "core/session/operator.h"
#include "startup/kv_startup.h"
#include "temp_dir.h"

#include <QString>

// The login forms answered as a user answers them: the test's year file
// and operator chosen, or the form cancelled.
class AnsweredLogin : public IKvLoginUi
{
public:
    bool RunAccountSetForm(const KvLoginRequest& r, KvLoginChoice& c) override { return Pick(r, c); }
    bool RunFileDialogForm(const KvLoginRequest& r, KvLoginChoice& c) override { return Pick(r, c); }

    QString file;
    QString operatorNo = COperator::kAdministrator;
    bool answer = true;       // false: the form is cancelled
    bool takeOffered = false; // the file the form offers, when it offers one, rather than file
    int shown = 0;            // forms shown

private:
    bool Pick(const KvLoginRequest& r, KvLoginChoice& c)
    {
        ++shown;
        if (!answer)
            return false;
        c.file = takeOffered && !r.file.isEmpty() ? r.file : file;
        c.operatorNo = operatorNo;
        return true;
    }
};

// What main passes to the start-up, every file of the program in the
// test's folder.
inline KvStartupOptions TestStartupOptions(const TempDir& dir, IKvLoginUi* login)
{
    KvStartupOptions o;
    o.settingsFile = dir.file(QStringLiteral("cfg/Kvon.PST"));
    o.dataHome = dir.file(QStringLiteral("data"));
    o.programPath = QStringLiteral("/usr/bin/kvon");
    o.loginUi = login;
    return o;
}
