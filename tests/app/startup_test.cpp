#include "admin/kv_log_doc.h"
#include "core/app/identity.h"
#include "core/app/message_sink.h"
#include "core/app/user_settings.h"
#include "core/db/dao_database.h"
#include "core/login/login_ui.h"
#include "core/param/sys_cs_tab.h"
#include "core/session/command_ids.h"
#include "forms/kv_doc.h"
#include "forms/kv_doc_template.h"
#include "forms/kv_doc_template_list.h"
#include "forms_ui/form_ui_host.h"
#include "forms_ui/template_list/kv_template_list.h"
#include "inventory/catalogue/ch_data_type.h"
#include "inventory/catalogue/ch_form_kinds.h"
#include "product/kvon_app.h"
#include "startup/kv_startup.h"
#include "temp_dir.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/mdi_client.h"
#include "ui/frame/kv_template_box.h"
#include "ui/frame/out_box.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include "startup_fixture.h"

TEST_F(StartupTest, FirstStartShowsTheThreeModules)
{
    frame = Start();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("cfg/Kvon.PST"))));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("data/applications/kvon.desktop"))));
    EXPECT_TRUE(app->IsLogOn());
    EXPECT_EQ(app->m_nProductNo, 12);
    EXPECT_EQ(app->m_sDataExt, QStringLiteral("chd"));

    ASSERT_EQ(app->DataTypes().size(), 3u);
    const int ids[] = {7, 8, 3};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(app->DataTypes()[size_t(i)]->m_nModuleId, ids[i]);
    EXPECT_EQ(app->FindDataType(3), app->DataTypes()[2].get());
    EXPECT_EQ(app->FindDataType(0), nullptr);
    EXPECT_EQ(app->FindDataType(5), nullptr);

    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->ToolBar()->isVisible());
    EXPECT_TRUE(frame->statusBar()->isVisible());
    EXPECT_FALSE(frame->OutBox()->isVisible());
    CKvTemplateBox* box = frame->TemplateBox();
    ASSERT_EQ(box->TabCount(), 3);
    EXPECT_EQ(box->TabText(0), QStringLiteral("存货"));
    EXPECT_EQ(box->TabText(1), QStringLiteral("货款"));
    EXPECT_EQ(box->TabText(2), QStringLiteral("报表"));
    EXPECT_EQ(box->CurrentIndex(), 0);
    EXPECT_EQ(app->GetCurrentDataType(), app->FindDataType(7));
    // Start-up ends with the login: the year file is open and in the title.
    EXPECT_EQ(login.shown, 1);
    EXPECT_TRUE(app->GetEnv().IsOpen());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("朔禾岚存货软件(A4.2)：××单位(%1)").arg(login.file));

    // Module rights reach the application's list with their module ids.
    QStringList codes, names;
    app->GetRightsList(codes, names);
    EXPECT_TRUE(codes.contains(QStringLiteral("0713")));
    EXPECT_TRUE(codes.contains(QStringLiteral("0813")));
    EXPECT_TRUE(codes.contains(QStringLiteral("0304")));
}

TEST_F(StartupTest, TheWindowsFontDrawsItsChineseTexts)
{
    frame = Start();
    ASSERT_TRUE(frame);
    const QString texts = KvWindowTexts(*frame);
    ASSERT_TRUE(texts.contains(QStringLiteral("报表")));
    const QFontMetrics fm(frame->font());
    QString missing;
    for (char32_t c : texts.toUcs4())
        if (c > 0x7f && !fm.inFontUcs4(c))
            missing += QString::fromUcs4(&c, 1);
    EXPECT_TRUE(missing.isEmpty()) << "font " << frame->font().family().toStdString() << " lacks "
                                   << missing.toStdString();
}

TEST_F(StartupTest, LayoutTabAndLabelSurviveARestart)
{
    frame = Start();
    ASSERT_TRUE(frame);
    CKvTemplateBox* box = frame->TemplateBox();
    box->SelectModule(2);
    box->RenameCurrentModule(QStringLiteral("报表管理"));
    box->setFloating(true);
    box->resize(300, 400);
    QApplication::processEvents();
    ASSERT_TRUE(frame->close());
    app->ExitInstance();
    EXPECT_EQ(CSysCsTab(app->GetSettingsDatabase()).GetValue(1201, -1), QStringLiteral("300 400 59423"));

    frame = Start();
    ASSERT_TRUE(frame);
    QApplication::processEvents();
    box = frame->TemplateBox();
    EXPECT_EQ(box->CurrentIndex(), 2);
    EXPECT_EQ(box->TabText(2), QStringLiteral("报表管理"));
    EXPECT_TRUE(box->IsFloatingBar());
    EXPECT_EQ(box->size(), QSize(300, 400));

    // Deleting the stored label brings back the default.
    KvUserSettings::Remove(KvUserSettings::TabLabelKey(3));
    frame = Start();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->TemplateBox()->TabText(2), QStringLiteral("报表"));
}

TEST_F(StartupTest, StartEndsOnAnUnusableSettingsFileOrCommandLine)
{
    frame = Start({QStringLiteral("kvon"), login.file});
    EXPECT_TRUE(frame);
    frame.reset();
    // A file on the command line that is no year file ends start-up.
    CRecordingSink sink;
    EXPECT_FALSE(Start({QStringLiteral("kvon"), QStringLiteral("/data/2005.chd")}));
    EXPECT_EQ(sink.Last(), QStringLiteral("该文件不存在！"));
    // So does a login given up.
    login.answer = false;
    EXPECT_FALSE(Start());
    login.answer = true;
    EXPECT_FALSE(Start({QStringLiteral("kvon"), QStringLiteral("/p"), QStringLiteral("/data/2005.chd")}));
    EXPECT_FALSE(Start({QStringLiteral("kvon"), QStringLiteral("-print")}));

    const QByteArray junk("damaged");
    const QString pst = dir.file(QStringLiteral("cfg/Kvon.PST"));
    QFile::remove(pst);
    QFile f(pst);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(junk);
    f.close();
    EXPECT_FALSE(Start());
    EXPECT_EQ(QFileInfo(pst).size(), junk.size());
}

TEST_F(StartupTest, TheInventoryTabListsItsFormsAndTheSystemMenuOpensTheLog)
{
    // A form kind installed before start-up, as the libraries of the
    // inventory documents install theirs.
    ChFormKinds::Install(152, [] { return std::make_unique<CKvDoc>(); });
    KvInstallWidgets();
    // The log's query picks this start's work session.
    CKvLogDoc::SetQueryDialog([](CKvLog& task, QStringList&) {
        task.nTask = 1;
        return true;
    });
    frame = Start();
    ASSERT_TRUE(frame);
    CFormUiHost host(frame.get());
    host.Install();

    auto* inventory = dynamic_cast<CChDataType*>(app->FindDataType(7));
    ASSERT_NE(inventory, nullptr);
    auto* list = dynamic_cast<CKvTemplateList*>(inventory->FormList());
    ASSERT_NE(list, nullptr);
    // The goods bills (installed with the widgets) come first.
    ASSERT_EQ(list->ItemCount(), 9);
    EXPECT_EQ(list->ItemText(0, 0), QStringLiteral("购货单"));
    EXPECT_EQ(list->ItemText(8, 0), QStringLiteral("存货明细账"));
    EXPECT_EQ(list->ItemText(8, 3), QStringLiteral("存货明细账查询"));

    EXPECT_TRUE(frame->Commands().Execute(CommandId::ViewLog));
    QList<CKvDoc*> docs;
    for (const auto& t : KvDocTemplates().Templates())
        if (t->m_nTemplateId == 990)
            docs = t->GetDocuments();
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs.first()->Frames().size(), 1);
    EXPECT_EQ(frame->MdiClient()->subWindowList().size(), 1);
}
