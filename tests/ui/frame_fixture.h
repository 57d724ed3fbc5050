#pragma once

#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/app/user_settings.h"
#include "temp_dir.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/module_window_factory.h"

#include <QListWidget>
#include <QMenu>

#include <gtest/gtest.h>

// A module whose window is a list and which may offer a settings menu (see
// FakeModuleWindows).
class FakeModule : public CKvDataType
{
public:
    FakeModule(int id, const QString& label, bool withMenu = true)
    {
        m_nModuleId = id;
        m_sTabLabel = label;
        if (withMenu)
            m_menu = std::make_unique<QMenu>(QStringLiteral("settings %1").arg(id));
    }
    void SaveListStyle() override { ++savedStyles; }
    void NewForm() override { ++newForms; }
    bool CanOpenForm(bool create) const override { return create && formSelected; }

    bool formSelected = false;
    int savedStyles = 0;
    int newForms = 0;
    std::unique_ptr<QMenu> m_menu;
};

// The windows of the fake modules: a list named after the module, and the
// module's settings menu.
inline bool FakeModuleWindows(CKvDataType& type, QWidget* parent, KvModuleWindow& out)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("module%1").arg(type.m_nModuleId));
    out.window = list;
    if (auto* fake = dynamic_cast<FakeModule*>(&type))
        out.settingsMenu = fake->m_menu.get();
    return true;
}

// An application with three fake modules, its settings database and user
// settings in a temporary folder.
class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KvUserSettings::SetFilePath(dir.file(QStringLiteral("user.ini")));
        KvModuleWindowFactory().SetDefaultMaker(FakeModuleWindows);
        MakeApp();
    }
    void TearDown() override
    {
        frame.reset();
        KvModuleWindowFactory().Clear();
        KvUserSettings::SetFilePath(QString());
    }
    void MakeApp()
    {
        frame.reset();
        app = std::make_unique<CKvApp>();
        ASSERT_TRUE(app->OpenSettingsFile(dir.file(QStringLiteral("Kvon.PST"))));
        for (auto [id, label] : {std::pair{7, "存货"}, std::pair{8, "货款"}, std::pair{3, "报表"}}) {
            auto m = std::make_unique<FakeModule>(id, QString::fromUtf8(label));
            modules[app->DataTypes().size()] = m.get();
            app->AddDataType(std::move(m));
        }
    }
    CKvMainFrm& Frame()
    {
        frame = std::make_unique<CKvMainFrm>(*app);
        EXPECT_TRUE(frame->Create());
        frame->resize(1200, 900);
        frame->show();
        return *frame;
    }

    TempDir dir;
    CRecordingSink sink;
    std::unique_ptr<CKvApp> app;
    FakeModule* modules[3] = {};
    std::unique_ptr<CKvMainFrm> frame;
};
