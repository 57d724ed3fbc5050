#include "core/app/app_services.h"
#include "core/log/kv_log.h"
#include "form_test_support.h"

TEST_F(FormTest, OpenAndNewWriteLogLinesAndHideBarsOnce)
{
    TestDoc* opened = Open(1);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(logLines, QStringList{QStringLiteral("0/13 打开文档：购货单")});
    EXPECT_EQ(opened->GetTitle(), QStringLiteral("购货单"));
    EXPECT_FALSE(host.barsVisible);
    EXPECT_EQ(host.barChanges, 1);
    EXPECT_TRUE(frames.Last()->shown);
    EXPECT_EQ(frames.Last()->merged, 1);
    EXPECT_EQ(opened->Frames().size(), 1);

    TestDoc* created = Open(0);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(logLines.last(), QStringLiteral("0/12 新建文档：购货单"));
    EXPECT_EQ(host.barChanges, 1); // the second window leaves the bars alone
    EXPECT_EQ(Kind(150)->GetDocuments(), (QList<CKvDoc*>{opened, created}));
    EXPECT_EQ(Kind(150)->m_nUntitledCount, 2);
}

// A form opened from the box or a view takes the template box's place, and
// the first window the main bars': both are gone before its window shows.
// A form opened with query strings (from another window) leaves the box.
TEST_F(FormTest, AnOpenedFormsWindowShowsWithoutTheTemplateBox)
{
    frames.fail = true;
    EXPECT_EQ(Open(1), nullptr);
    EXPECT_TRUE(host.templateBarVisible);
    frames.fail = false;

    ASSERT_NE(Open(1), nullptr);
    EXPECT_FALSE(frames.Last()->templateBarAtShow);
    EXPECT_FALSE(frames.Last()->barsAtShow);

    host.templateBarVisible = true;
    ASSERT_NE(module->OpenFormWithParams(150, 0, {QStringLiteral("2026")}), nullptr);
    EXPECT_TRUE(frames.Last()->templateBarAtShow);
    EXPECT_TRUE(host.templateBarVisible);
}

TEST_F(FormTest, EveryDocumentHasARow)
{
    // A new document whose NewDocument adds nothing, and an opened one without data.
    TestDoc* created = Open(0);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetRowCount(), 1);
    TestDoc* opened = Open(1);
    EXPECT_EQ(opened->GetRowCount(), 1);
    EXPECT_EQ(opened->Rows().row(0).size(), 4);
    EXPECT_EQ(opened->Rows().mark(0), QStringLiteral("0000"));
}

TEST_F(FormTest, FormListOpensSelectedEntryWithinRights)
{
    // Position 1 is the open-only 明细账: new does nothing, open works.
    list.selected = {1};
    module->NewForm();
    EXPECT_TRUE(Kind(150)->GetDocuments().isEmpty());
    EXPECT_TRUE(logLines.isEmpty());
    module->OpenForm();
    ASSERT_EQ(Kind(150)->GetDocuments().size(), 1);
    EXPECT_EQ(Kind(150)->GetDocuments()[0]->FormEntry().sName, QStringLiteral("明细账"));
    EXPECT_FALSE(host.templateBarVisible);

    // A disabled entry does nothing; nor does a selection of two.
    Kind(151)->m_aEntries[0].bEnabled = 0;
    list.selected = {2};
    module->OpenForm();
    EXPECT_TRUE(Kind(151)->GetDocuments().isEmpty());
    list.selected = {0, 2};
    EXPECT_EQ(module->OpenSelectedForm(1, 0), 2);
    EXPECT_EQ(module->OpenFormWithParams(151, 0, {}), nullptr);

    // Properties mode runs the sheet and keeps no document.
    list.selected = {0};
    module->ShowFormProperties();
    EXPECT_EQ(host.sheets, 1);
    EXPECT_EQ(Kind(150)->GetDocuments().size(), 1);
}

TEST_F(FormTest, EntryPositionAndIndexAreInverse)
{
    // 150: forms 0 and 1, 151: form 0; the log kind belongs to module 0.
    EXPECT_EQ(Kind(150)->m_aEntries[0].sCaption, QStringLiteral("购货单"));
    EXPECT_EQ(Kind(150)->m_aEntries[1].sCaption, QStringLiteral("明细账查询"));
    for (int n = 0; n < 3; ++n) {
        int id = 0;
        CFormEntry e;
        ASSERT_NE(module->GetFormEntryAt(n, id, e), nullptr);
        EXPECT_EQ(module->GetFormIndex(id, e.nForm), n);
    }
    int id = 0;
    CFormEntry e;
    EXPECT_EQ(module->GetFormEntryAt(3, id, e), nullptr);
    EXPECT_EQ(module->GetFormIndex(151, 1), -1);
    EXPECT_EQ(module->GetFormIndex(990, 0), -1);
    EXPECT_EQ(module->FindTemplate(990), nullptr);
}

TEST_F(FormTest, LogKindIsRegisteredOnce)
{
    // A second form module initialising registers no second log kind.
    TestFormModule other(&frames);
    other.m_nModuleId = 8;
    other.RegisterLogTemplate();
    int logKinds = 0;
    for (const auto& t : KvDocTemplates().Templates())
        if (t->m_nGroupId == 0) {
            ++logKinds;
            EXPECT_EQ(t->m_nTemplateId, 990);
            ASSERT_EQ(t->m_aEntries.size(), 1);
            EXPECT_EQ(t->m_aEntries[0].sCaption, QStringLiteral("操作日志查询"));
            EXPECT_EQ(t->m_aEntries[0].bOpenOnly, 1);
        }
    EXPECT_EQ(logKinds, 1);
    // Without the log document class the log form cannot be made, but the
    // command still stops at this module.
    EXPECT_TRUE(module->OpenOperationLog());
    EXPECT_EQ(sink.Last(), QStringLiteral("未能创建空文档。"));
}

TEST_F(FormTest, FailedOpeningsLeaveNoDocument)
{
    frames.fail = true;
    EXPECT_EQ(Open(1), nullptr);
    EXPECT_EQ(sink.Last(), QStringLiteral("未能创建空文档。"));
    EXPECT_TRUE(Kind(150)->GetDocuments().isEmpty());
    EXPECT_TRUE(logLines.isEmpty());
    frames.fail = false;

    // A cancelled query dialog deletes the document silently.
    auto* t = new CKvDocTemplate(
        314,
        [] {
            auto d = std::make_unique<TestDoc>();
            d->acceptQuery = false;
            return std::unique_ptr<CKvDoc>(std::move(d));
        },
        &frames, 152, 0);
    t->m_nGroupId = 7;
    t->SetSessionSource(module->SessionSource());
    KvDocTemplates().Add(std::unique_ptr<CKvDocTemplate>(t));
    t->AddFormEntry(0, QStringLiteral("查询"), QString(), 0, QStringLiteral("0740"), 1, 0);
    sink.Clear();
    EXPECT_EQ(t->OpenForm(t->m_aEntries[0], 1, true, false), nullptr);
    EXPECT_TRUE(sink.Texts().isEmpty());
    EXPECT_TRUE(frames.frames.empty());

    // Given query strings replace the dialog unless the document refuses them.
    EXPECT_EQ(module->OpenFormWithParams(152, 0, {QStringLiteral("x")}), nullptr);
    auto* doc = static_cast<TestDoc*>(module->OpenFormWithParams(150, 0, {QStringLiteral("2026"), QStringLiteral("7")}));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->restored, (QStringList{QStringLiteral("2026"), QStringLiteral("7")}));
    EXPECT_EQ(doc->queried, 1);
}

TEST_F(FormTest, QueryStringsAreSharedAndStoredWhenClosed)
{
    CSysCsTab().InsertNamedList(9000, 150, 0, {QStringLiteral("一月")}, &settings);
    TestDoc* first = Open(1);
    EXPECT_EQ(Kind(150)->m_aQueryStrings, QStringList{QStringLiteral("一月")});
    TestDoc* second = Open(1);
    Kind(150)->m_aQueryStrings = {QStringLiteral("二月"), QStringLiteral("仓库")};

    first->OnCommand(CommandId::FileClose);
    QStringList stored;
    CSysCsTab().GetNamedList(9000, 150, 0, stored, &settings);
    EXPECT_EQ(stored, (QStringList{QStringLiteral("二月"), QStringLiteral("仓库")}));
    EXPECT_EQ(list.refills, 1);
    EXPECT_EQ(host.activated, 0); // a window is still open

    Kind(150)->m_aQueryStrings = {QStringLiteral("三月")};
    list.selected = {2};
    second->OnCommand(CommandId::FileClose);
    CSysCsTab().GetNamedList(9000, 150, 0, stored, &settings);
    EXPECT_EQ(stored, QStringList{QStringLiteral("三月")});
    EXPECT_EQ(list.reselected, 2);
    EXPECT_TRUE(Kind(150)->GetDocuments().isEmpty());

    // The last window gone: the main bars are shown (not toggled) and the module is active.
    EXPECT_TRUE(host.barsVisible);
    EXPECT_EQ(host.activated, 1);
    EXPECT_TRUE(frames.frames[0]->destroyed && frames.frames[1]->destroyed);
}

TEST_F(FormTest, AFormClosedWithItsQueryStringsAsStoredWritesNothing)
{
    CSysCsTab().InsertNamedList(9000, 150, 0, {QStringLiteral("一月"), QStringLiteral("仓库")}, &settings);
    const DaoChangeStamp before = settings.ChangeStamp();
    Open(1)->OnCommand(CommandId::FileClose);
    EXPECT_EQ(settings.ChangeStamp(), before);
    // Changed, they are written.
    TestDoc* doc = Open(1);
    Kind(150)->m_aQueryStrings = {QStringLiteral("二月")};
    doc->OnCommand(CommandId::FileClose);
    EXPECT_NE(settings.ChangeStamp(), before);
    QStringList stored;
    CSysCsTab().GetNamedList(9000, 150, 0, stored, &settings);
    EXPECT_EQ(stored, QStringList{QStringLiteral("二月")});
}

// Reading a form is no write: once its layout is stored (the first open)
// opening and closing it again changes neither the year file nor the
// settings, so it costs no disk sync.
TEST_F(FormTest, AStoredFormOpenedAndClosedAgainWritesNoFile)
{
    const DaoChangeStamp yearBefore = db->ChangeStamp();
    Open(1)->OnCommand(CommandId::FileClose);
    EXPECT_NE(db->ChangeStamp(), yearBefore); // the layout stored
    const DaoChangeStamp year = db->ChangeStamp();
    const DaoChangeStamp stored = settings.ChangeStamp();
    for (int i = 0; i < 2; ++i)
        Open(1)->OnCommand(CommandId::FileClose);
    EXPECT_EQ(db->ChangeStamp(), year);
    EXPECT_EQ(settings.ChangeStamp(), stored);
}

TEST_F(FormTest, ListStyleRoundTripsThroughSettings)
{
    list.style = 7;
    module->SaveListStyle();
    list.style = 0;
    module->LoadListStyle();
    EXPECT_EQ(list.style, 3);
    CSysCsTab row;
    ASSERT_EQ(CSysCsTab().SelectRow(1201, 7, &row, &settings), 1);
    EXPECT_EQ(row.CsVal, QStringLiteral("3"));
}

TEST_F(FormTest, QueryStringsGoToTheApplicationSettingsByDefault)
{
    AppServices::SetSettingsDatabase(nullptr);
    ASSERT_TRUE(app.OpenSettingsFile(dir.file(QStringLiteral("app.PST"))));
    TestDoc* doc = Open(1);
    Kind(150)->m_aQueryStrings = {QStringLiteral("库存")};
    doc->OnCommand(CommandId::FileClose);
    QStringList stored;
    CSysCsTab().GetNamedList(9000, 150, 0, stored, app.GetSettingsDatabase());
    EXPECT_EQ(stored, QStringList{QStringLiteral("库存")});
}

TEST_F(FormTest, LogLinesGoToTheApplicationLogByDefault)
{
    AppServices::SetLogWriter({});
    CDaoDatabase* log = app.GetLogDatabase();
    log->Create(dir.file(QStringLiteral("2026_chd.rdq")));
    CKvLog::CreateLogTables(log);
    app.SetLogOn(true);
    ASSERT_NE(Open(0), nullptr);
    EXPECT_EQ(DaoSelectString(log, QStringLiteral("SELECT sNote FROM KvLog WHERE nTaskID = 12")),
              QStringLiteral("新建文档：购货单"));
    log->Close();
}

TEST_F(FormTest, DocumentsLeftOpenWhenTheirKindGoesTakeTheirWindows)
{
    ASSERT_NE(Open(1), nullptr);
    ASSERT_NE(Open(0), nullptr);
    ASSERT_EQ(frames.frames.size(), 2u);
    KvDocTemplates().Clear();
    for (const auto& f : frames.frames)
        EXPECT_TRUE(f->destroyed);
    EXPECT_EQ(host.activeChildren, 0);
}
