/*
 * Starts the program in the fixture's temporary folders and checks what the user then meets: the
 * modules and their tabs, the stored layout, refused starts, and the year-file forms of the system
 * menu. The window that Start returns is kept in the fixture's frame, where TearDown finds it. A
 * second Start within a test acts as a restart: the application object is new, while the settings
 * folder and the year file stay, so pointers taken from the old window or application must be
 * fetched again. Modal forms are driven by WhenModal, which has to be set up before the command
 * that opens the form, as that command returns once the form is closed.
 */
#include "admin/kv_log_doc.h"
#include "admin_ui/business_month_dlg.h"
#include "admin_ui/business_month_list.h"
#include "admin_ui/year_end_dlg.h"
#include "admin_ui/year_end_item_list.h"
#include "admin_ui/year_file_info_dlg.h"
#include "core/app/identity.h"
#include "core/app/message_sink.h"
#include "core/app/user_settings.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/login/login_ui.h"
#include "core/param/sys_cs_tab.h"
#include "core/session/command_ids.h"
#include "fake_admin_ui.h"
#include "forms/form_data_type.h"
#include "forms/form_kind_registry.h"
#include "forms/kv_doc.h"
#include "forms/kv_doc_template.h"
#include "forms/kv_doc_template_list.h"
#include "forms_ui/form_ui_host.h"
#include "forms_ui/template_list/kv_template_list.h"
#include "inventory/catalogue/ch_carry_forward.h"
#include "inventory/catalogue/ch_data_type.h"
#include "product/kvon_app.h"
#include "startup/kv_startup.h"
#include "temp_dir.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/kv_template_box.h"
#include "ui/frame/mdi_client.h"
#include "ui/frame/out_box.h"
#include "when_modal.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
    // The order is that of the tabs and not of the numbers: index 0 is module 7, index 1 module 8,
    // index 2 module 3. FindDataType takes the module id and SelectModule the tab index, so the
    // two must not be mixed up.
    const int ids[] = {7, 8, 3};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(app->DataTypes()[size_t(i)]->m_nModuleId, ids[i]);
    EXPECT_EQ(app->FindDataType(3), app->DataTypes()[2].get());
    // An id that no module has gives null, so callers have to test the result.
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
    // Tab 0 is chosen at the first start, and index 0 of the list above is module 7.
    EXPECT_EQ(app->GetCurrentDataType(), app->FindDataType(7));
    // Start-up ends with the login: the year file is open and in the title.
    EXPECT_EQ(login.shown, 1);
    EXPECT_TRUE(app->GetEnv().IsOpen());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("朔禾岚存货软件(A4.2)：××单位(%1)").arg(login.file));

    // Module rights reach the application's list with their module ids.
    QStringList codes, names;
    app->GetRightsList(codes, names);
    // The first two digits are the module id: "0713" belongs to module 7, "0813" to module 8 and
    // "0304" to module 3.
    EXPECT_TRUE(codes.contains(QStringLiteral("0713")));
    EXPECT_TRUE(codes.contains(QStringLiteral("0813")));
    EXPECT_TRUE(codes.contains(QStringLiteral("0304")));
}

TEST_F(StartupTest, TheWindowsFontDrawsItsChineseTexts)
{
    frame = Start();
    ASSERT_TRUE(frame);
    const QString texts = KvWindowTexts(*frame);
    // Guards the loop below: with no texts collected it would find nothing missing and pass
    // without having tested the font.
    ASSERT_TRUE(texts.contains(QStringLiteral("报表")));
    const QFontMetrics fm(frame->font());
    QString missing;
    // Runs over UCS-4 code points and not over QChars, so a character stored as a surrogate pair
    // is looked up whole. ASCII is skipped, as the Chinese texts are what is in question.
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
    // The tab is chosen first because the renaming works on the current module. It also makes tab
    // 2 the one the restart has to come back to.
    box->SelectModule(2);
    box->RenameCurrentModule(QStringLiteral("报表管理"));
    box->setFloating(true);
    box->resize(300, 400);
    QApplication::processEvents();
    // Closing the window and ExitInstance come before the next Start, as when a user quits, so
    // that the layout is stored by then.
    ASSERT_TRUE(frame->close());
    app->ExitInstance();
    // The stored text begins with the width and height given to resize above: 300 and 400. It is
    // read through the old application object, which lives until the next Start replaces it.
    EXPECT_EQ(CSysCsTab(app->GetSettingsDatabase()).GetValue(1201, -1), QStringLiteral("300 400 59423"));

    frame = Start();
    ASSERT_TRUE(frame);
    QApplication::processEvents();
    // The old box went with the old window, so the pointer is taken anew.
    box = frame->TemplateBox();
    EXPECT_EQ(box->CurrentIndex(), 2);
    EXPECT_EQ(box->TabText(2), QStringLiteral("报表管理"));
    EXPECT_TRUE(box->IsFloatingBar());
    EXPECT_EQ(box->size(), QSize(300, 400));

    // Deleting the stored label brings back the default.
    KvUserSettings::Remove(KvUserSettings::TabLabelKey(3));
    // The key removed above uses module id 3, which is the tab at index 2. Start drops the old
    // window itself, so nothing has to be closed here.
    frame = Start();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->TemplateBox()->TabText(2), QStringLiteral("报表"));
}

TEST_F(StartupTest, AModuleListIsMadeWhenItsTabIsChosenWithItsFormsAndStoredLook)
{
    // The fixture's Start does not install the widgets, so a test that needs the form lists does
    // it first. TearDown takes the installed services out again.
    KvInstallWidgets();
    frame = Start();
    ASSERT_TRUE(frame);
    CKvTemplateBox* box = frame->TemplateBox();
    box->SelectModule(1);
    auto* accounts = dynamic_cast<CFormDataType*>(app->FindDataType(8));
    ASSERT_NE(accounts, nullptr);
    ASSERT_NE(accounts->FormList(), nullptr);
    const int details = 1;
    // The list must not have this look already, or the check after the restart would pass even if
    // nothing had been stored.
    ASSERT_NE(accounts->FormList()->GetViewStyle(), details);
    accounts->FormList()->SetViewStyle(details);
    // Leaves tab 0 as the current one, so that the restart opens there and the list of tab 1 is
    // not needed at once.
    box->SelectModule(0);
    ASSERT_TRUE(frame->close());
    app->ExitInstance();

    // Started again on the inventory tab, only its list is made; the
    // current-accounts list comes when its tab is clicked, filled and with
    // the look it was left in.
    frame = Start();
    ASSERT_TRUE(frame);
    box = frame->TemplateBox();
    EXPECT_EQ(box->findChildren<CKvTemplateList*>().size(), 1);
    // Goes through the tab bar itself, as a click does, and not through SelectModule.
    box->Tabs()->setCurrentIndex(1);
    const QList<CKvTemplateList*> lists = box->findChildren<CKvTemplateList*>();
    ASSERT_EQ(lists.size(), 2);
    // Start made a new application with its own data types; the earlier accounts pointer belongs
    // to the one that is gone.
    accounts = dynamic_cast<CFormDataType*>(app->FindDataType(8));
    ASSERT_NE(accounts, nullptr);
    auto* list = dynamic_cast<CKvTemplateList*>(accounts->FormList());
    // Also stops the test when the cast gave null, since findChildren returns no null pointers.
    // The lines below may then use list.
    ASSERT_TRUE(lists.contains(list));
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->GetViewStyle(), details);
    QStringList names;
    for (int i = 0; i < list->ItemCount(); ++i)
        names << list->ItemText(i, 0);
    EXPECT_TRUE(names.contains(QStringLiteral("往来账"))) << names.join(u' ').toStdString();
}

TEST_F(StartupTest, StartEndsOnAnUnusableCommandLineAndSetsADamagedSettingsFileAside)
{
    // The counter-example for the refusals below: a year file that exists, named the same way on
    // the command line, does start the program.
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
    // The login must answer again, or the next two starts would fail because of it and would prove
    // nothing about their command lines.
    login.answer = true;
    EXPECT_FALSE(Start({QStringLiteral("kvon"), QStringLiteral("/p"), QStringLiteral("/data/2005.chd")}));
    EXPECT_FALSE(Start({QStringLiteral("kvon"), QStringLiteral("-print")}));

    const QByteArray junk("damaged");
    const QString pst = dir.file(QStringLiteral("cfg/Kvon.PST"));
    QFile::remove(pst);
    QFile f(pst);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(junk);
    // Closing writes the buffered bytes out, so that Start finds the damaged content in the file.
    f.close();
    // A damaged settings file is kept under a new name and replaced.
    sink.Clear();
    frame = Start();
    EXPECT_TRUE(frame);
    EXPECT_TRUE(sink.Texts().contains(QStringLiteral("设置文件“%1”已损坏，已改名为“%2”保存，并建立新的设置文件。")
                                          .arg(pst, pst + QStringLiteral(".damaged"))))
        << sink.Texts().join(u'|').toStdString();
    // The renamed file still has the 7 bytes of "damaged", so the old content was set aside and
    // not overwritten.
    EXPECT_EQ(QFileInfo(pst + QStringLiteral(".damaged")).size(), junk.size());
}

TEST_F(StartupTest, TheInventoryTabListsItsFormsAndTheSystemMenuOpensTheLog)
{
    // A form kind installed before start-up, as the libraries of the
    // inventory documents install theirs.
    CFormKindRegistry::OfModule(CChDataType::kModuleId).Install(152, [] { return std::make_unique<CKvDoc>(); });
    KvInstallWidgets();
    // The log's query picks this start's work session.
    CFakeAdminUi adminUi;
    // Stands in for the query form: it fills in the work session and returns true, as if the user
    // had confirmed. It is set after KvInstallWidgets, which installs the real services.
    adminUi.queryLogTask = [](CKvLog& task, QStringList&) {
        task.nTask = 1;
        return true;
    };
    frame = Start();
    ASSERT_TRUE(frame);
    // The host is given a bare pointer to the window. Being local, it is destroyed at the end of
    // the test body, before TearDown resets frame.
    CFormUiHost host(frame.get());
    host.Install();

    auto* inventory = dynamic_cast<CChDataType*>(app->FindDataType(7));
    ASSERT_NE(inventory, nullptr);
    auto* list = dynamic_cast<CKvTemplateList*>(inventory->FormList());
    ASSERT_NE(list, nullptr);
    // The goods bills, the cost computation sheet, the ledgers and the
    // queries the widgets install.
    QStringList names;
    for (int i = 0; i < list->ItemCount(); ++i)
        names << list->ItemText(i, 0);
    // Compares the whole list, so a form that is added, dropped or moved fails here. Row numbers
    // count from 0, which makes 存货明细账 row 9 in the check that follows.
    EXPECT_EQ(names, (QStringList{"购货单", "销货单", "内部调拨单", "货物领用单", "移库单", "存货损溢单", "销货成本单",
                                  "内部调拨成本单", "出库成本计算表", "存货明细账", "序时报表", "分类报表",
                                  "存货储量状态", "存货目录", "存货储量查询", "存货价格查询"}));
    EXPECT_EQ(list->ItemText(9, 3), QStringLiteral("存货明细账查询"));

    EXPECT_TRUE(frame->Commands().Execute(CommandId::ViewLog));
    QList<CKvDoc*> docs;
    for (const auto& t : KvDocTemplates().Templates())
        if (t->m_nTemplateId == 990)
            docs = t->GetDocuments();
    // One document with one frame and one window in the main window: the command opened the log
    // once.
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs.first()->Frames().size(), 1);
    EXPECT_EQ(frame->MdiClient()->subWindowList().size(), 1);
}

TEST_F(StartupTest, TheYearFileToolsOpenFromTheSystemMenuAndCarryTheInventory)
{
    {
        // Builds last year's file beside the fixture's 2005 one. The block ends before Start, so
        // this application object and its database are gone when the program runs.
        CKvonApp maker;
        maker.SetIdentity();
        maker.CreateDataTypes();
        CDaoDatabase db;
        db.Create(dir.file(QStringLiteral("2004.chd")));
        maker.CreateYearFileTables(&db);
        maker.InsertInitialRows(&db, 2004);
        db.Execute(QStringLiteral("INSERT INTO GDLIB (KNO, NA) VALUES ('02', '二库')"));
        db.Execute(QStringLiteral("INSERT INTO CH (KNO, NA, ISGOODS, CLAS) VALUES ('1', '五金', '0', 1), "
                                  "('1-1', '螺钉', '1', 2)"));
        db.Execute(QStringLiteral("INSERT INTO P3 (YW, GNO, PTT, PT, CNO, KNO, NU, F, MY, Rn) VALUES "
                                  "('0', '000001', '03', '20040301', '02', '1-1', 12, 1, 240.5, 1)"));
    }
    frame = Start();
    ASSERT_TRUE(frame);

    bool carried = false;
    // The checks inside run only if the form opens. The flag carried makes the test fail when it
    // does not, instead of passing over them in silence.
    WhenModal<CYearEndDlg>([&carried](CYearEndDlg* dlg) {
        QStringList names;
        for (const CYearEndItem& item : dlg->Items())
            names << item.name;
        EXPECT_EQ(names, (QStringList{"仓库目录", "存货目录", "往来客户或存货领用单位", "存货价目", "存货储量",
                                      "货币资金账户目录", "存货明细账", "往来结算", "报表表样", "报表文件组"}));
        // Rows 0, 1 and 6 of the names just checked: 仓库目录, 存货目录 and 存货明细账.
        for (int row : {0, 1, 6})
            dlg->List()->SelectRow(row);
        static_cast<QPushButton*>(dlg->OkButton())->click();
        carried = true;
        // Ends the form, so that Execute below can return.
        dlg->reject();
    });
    EXPECT_TRUE(frame->Commands().Execute(CommandId::YearEnd));
    EXPECT_TRUE(carried);
    CDaoDatabase* db = app->GetEnv().GetDatabase();
    // The row put into the 2004 file has GNO '000001'; the carried one has an empty GNO and is
    // found by that. NU went in as 12 and reads "12.0" because SQLite writes a real number so when
    // it is joined to text.
    EXPECT_EQ(DaoSelectString(db, QStringLiteral("SELECT CNO || '|' || KNO || '|' || NU || '|' || MY || '|' || MRY "
                                                 "FROM P3 WHERE GNO = ''")),
              QStringLiteral("02|1-1|12.0|240.5|上年结转"));

    bool months = false, info = false;
    WhenModal<CBusinessMonthDlg>([&months](CBusinessMonthDlg* dlg) {
        months = dlg->List()->ItemCount() == 13;
        dlg->reject();
    });
    EXPECT_TRUE(frame->Commands().Execute(CommandId::BusinessMonth));
    WhenModal<CYearFileInfoDlg>([&info](CYearFileInfoDlg* dlg) {
        // The year of the open file, not of the 2004 file the balances came from.
        info = dlg->YearLabel()->text() == QStringLiteral("2005");
        dlg->reject();
    });
    EXPECT_TRUE(frame->Commands().Execute(CommandId::YearFileInfo));
    EXPECT_TRUE(months);
    EXPECT_TRUE(info);
}

TEST_F(StartupTest, BusinessMonthChangesMoveOpeningBalancesTogetherWithTheCalendar)
{
    frame = Start();
    ASSERT_TRUE(frame);
    // Made after Start, so the exact comparison of its texts below sees the messages of the
    // changes alone.
    CRecordingSink sink;
    CDaoDatabase* db = app->GetEnv().GetDatabase();
    db->Execute(QStringLiteral("INSERT INTO P3 (YW, GNO, PTT, PT, CNO, KNO, NU, F, MY, Rn) VALUES "
                               "('', '', '01', '20050101', '01', '1', 1, 1, 10, 0)"));
    db->Execute(QStringLiteral("INSERT INTO GDDIR (YW, GNO, PTT, PT) VALUES ('0', '000001', '03', '20050310')"));
    // Calendar and opening balance in one text: the stored dates of months 1 and 3, then "|", then
    // the date of the single P3 row. At the start this is "20050101,20050301|20050101".
    auto state = [db] {
        return DaoSelectString(db, QStringLiteral("SELECT group_concat(CSVAL, ',') FROM SysCsTab WHERE CS = 4 AND "
                                                  "CSN IN (1, 3)"))
               + QLatin1Char('|') + DaoSelectString(db, QStringLiteral("SELECT PT FROM P3"));
    };
    // Changes one month through the form as a user would; row counts from 0, so row 2 is month 3.
    auto change = [this](int row, const QString& date) {
        WhenModal<CBusinessMonthDlg>([row, date](CBusinessMonthDlg* dlg) {
            dlg->List()->SelectRow(row);
            dlg->List()->RunCommand(CommandId::Modify);
            dlg->DateEdit()->setText(date);
            // QPushButton::click does nothing on a disabled button, so the button is enabled by
            // hand first.
            dlg->ConfirmButton()->setEnabled(true);
            dlg->ConfirmButton()->click();
            dlg->reject();
        });
        EXPECT_TRUE(frame->Commands().Execute(CommandId::BusinessMonth));
    };
    // A bill inside the moved range: the inventory refuses.
    change(2, QStringLiteral("20050311"));
    // Month 3 begins on 20050301, and a beginning on 20050311 would pass over the bill of 20050310
    // inserted above.
    EXPECT_EQ(sink.Texts(), QStringList{"在修改的范围内已有会计记录，修改失败!"});
    // A failure while storing the calendar leaves the opening balances where they were.
    db->Execute(QStringLiteral("CREATE TRIGGER t_fail BEFORE UPDATE ON SysCsTab BEGIN SELECT RAISE(ABORT, 'disk'); END"));
    // The trigger makes each UPDATE of SysCsTab fail, so the new calendar date cannot be stored.
    // The state checked next is the one from the start, which shows too that the refused change of
    // month 3 left nothing behind.
    change(0, QStringLiteral("20041226"));
    EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Error);
    EXPECT_EQ(state(), QStringLiteral("20050101,20050301|20050101"));
    db->Execute(QStringLiteral("DROP TRIGGER t_fail"));
    // The same change without the trigger: month 1 and the opening balance move to 20041226
    // together, and month 3 keeps its date.
    change(0, QStringLiteral("20041226"));
    EXPECT_EQ(state(), QStringLiteral("20041226,20050301|20041226"));
}
