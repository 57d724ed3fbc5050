#pragma once

#include "core/app/kv_app.h"
#include "core/app/user_settings.h"
#include "core/login/login_ui.h"
#include "forms_ui/form_ui_host.h"
#include "startup/kv_startup.h"
#include "ui/frame/kv_main_frm.h"

#include <QTemporaryDir>

#include <memory>

// Starts the whole program as main does, for the benchmarks that link it:
// the application made current, the widgets' hooks installed, every file of
// the program in the settings folder and each login form answered by
// login. Null when the start failed.
inline std::unique_ptr<CKvMainFrm> BenchStartProgram(CKvApp& app, IKvLoginUi& login, const QTemporaryDir& settings)
{
    KvUserSettings::SetFilePath(settings.filePath(QStringLiteral("Kvon.ini")));
    SetKvApp(&app);
    KvInstallWidgets();
    KvStartupOptions o;
    o.settingsFile = settings.filePath(QStringLiteral("Kvon.PST"));
    o.dataHome = settings.filePath(QStringLiteral("data"));
    o.programPath = QStringLiteral("/usr/bin/kvon");
    o.loginUi = &login;
    return KvInitInstance(app, {QStringLiteral("kvon")}, o);
}

// The started program's main window shown at 1280 x 900 with the form host
// installed, as main installs it.
inline std::unique_ptr<CFormUiHost> BenchShowMainWindow(CKvMainFrm& frame)
{
    auto host = std::make_unique<CFormUiHost>(&frame);
    host->Install();
    frame.resize(1280, 900);
    frame.show();
    return host;
}
