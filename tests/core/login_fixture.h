#pragma once

#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/app/user_settings.h"
#include "core/db/dao_database.h"
#include "core/login/login_ui.h"
#include "temp_dir.h"
#include "test_year_file.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

// Login forms answered by the test.
class FakeLoginUi : public IKvLoginUi
{
public:
    using Form = std::function<bool(const KvLoginRequest&, KvLoginChoice&)>;
    bool RunAccountSetForm(const KvLoginRequest& r, KvLoginChoice& c) override
    {
        forms.append(QStringLiteral("account-set"));
        last = r;
        return accountSet ? accountSet(r, c) : false;
    }
    bool RunFileDialogForm(const KvLoginRequest& r, KvLoginChoice& c) override
    {
        forms.append(QStringLiteral("file-dialog"));
        last = r;
        return fileDialog ? fileDialog(r, c) : false;
    }
    void OnSessionOpened() override { ++opened; }
    void ShowTemplateBox() override { ++shown; }

    Form accountSet;
    Form fileDialog;
    QStringList forms;
    KvLoginRequest last;
    int opened = 0;
    int shown = 0;
};

// A temporary home for the user settings and the application object.
class LoginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KvUserSettings::SetFilePath(dir.file(QStringLiteral("cfg/Kvon.ini")));
        app.SetLoginUi(&ui);
        SetKvApp(&app);
    }
    void TearDown() override
    {
        app.GetEnv().Close();
        SetKvApp(nullptr);
        KvUserSettings::SetFilePath(QString());
    }
    // A brand-new year file made the way the program makes one.
    QString MakeYearFile(const QString& folder, int year)
    {
        return TestYearFile::Make(app, folder + QStringLiteral("/%1.chd").arg(year), year);
    }
    // Opens the year file as the operator, chosen in the account-set form
    // as a user chooses them; false when the program refused.
    bool OpenYearFileAs(const QString& file, const QString& operatorNo)
    {
        ui.accountSet = [this, file, operatorNo](const KvLoginRequest&, KvLoginChoice& c) {
            c.file = file;
            c.operatorNo = operatorNo;
            c.rootFolder = dir.path();
            c.loginMode = 0;
            return true;
        };
        return app.OpenDataFile(QString());
    }

    TempDir dir;
    CRecordingSink sink;
    CKvApp app;
    FakeLoginUi ui;
};
