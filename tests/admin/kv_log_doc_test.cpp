/*
 * Exercises the operation log document the way a user reaches it: the form module opens the log, a
 * question asks for filters and a task, and the document shows that task's records. The fixture
 * installs the document class, answers the question from a member and records what it was asked
 * with, so tests can check which choices are remembered between openings. The other tests check
 * the default columns and sort order, the columns cut from the time stamp and the words of the
 * heading notes. Templates, document classes and application services are shared by the whole
 * process, so the fixture resets them after each test.
 */
#include "admin/kv_log_doc.h"
#include "log_fixture.h"
#include "forms/null_form_frame.h"

#include "core/app/app_services.h"
#include "core/param/sys_cs_tab.h"
#include "core/schema/framework_tables.h"
#include "fake_admin_ui.h"
#include "forms/form_data_type.h"
#include "forms/form_frame.h"
#include "forms/kv_doc_template_list.h"

#include <QDate>

#include <memory>
#include <vector>

namespace {

// A log document with every column shown.
class AllColumnsLogDoc final : public CKvLogDoc
{
public:
    // Answers 1 for whatever column is asked about, so the columns that the default form hides
    // appear in the rows too.
    int GetColumnShowMode(CFormTemplate&, int) override { return 1; }
};

// Runs each test with a settings database, a null frame factory and a scripted question in place
// of the dialog.
class KvLogDocTest : public LogFixture
{
protected:
    void SetUp() override
    {
        LogFixture::SetUp();
        CreateYearAndSettings(settings);
        // The class is installed before RegisterLogTemplate() below. A test that swaps the class
        // later has to clear the templates and register again.
        CKvLogDoc::Install(&frames);
        ui.queryLogTask = [this](CKvLog& task, QStringList& filters) {
            // Records the filters as they came in. This has to happen before they are overwritten
            // below, or the tests would see the answer and not the proposal.
            asked.append(filters);
            askedTask = int(task.nTask);
            if (chosen < 0)
                return false;
            task.nTask = chosen;
            filters = QStringList{QStringLiteral("20260210"), QStringLiteral("PC-A"), QString(),
                                  QStringLiteral("301 报表删除")};
            return true;
        };
        module = std::make_unique<CFormDataType>();
        module->m_nModuleId = 0;
        module->SessionSource()->Set([this] { return app.Session(); });
        module->RegisterLogTemplate();
    }
    void TearDown() override
    {
        // Undoes the process-wide registrations while the members they refer to, such as the frame
        // factory and the settings database, still exist. The base class goes last, in reverse of
        // SetUp().
        KvDocTemplates().Clear();
        CFormDataType::SetLogDocClasses({}, nullptr);
        AppServices::SetLogWriter({});
        AppServices::SetSettingsDatabase(nullptr);
        LogFixture::TearDown();
    }
    CKvDocTemplate* Kind() const { return module->FindTemplate(990); }
    // Gives the newest open document, or null when there is none. A document that is still open
    // would be returned even after a refused opening, so a test closes it before it expects null.
    CKvLogDoc* Open()
    {
        module->OpenOperationLog();
        const QList<CKvDoc*> docs = Kind()->GetDocuments();
        return docs.isEmpty() ? nullptr : static_cast<CKvLogDoc*>(docs.last());
    }

    CDaoDatabase settings;
    NullFrameFactory frames;
    CFakeAdminUi ui;
    std::unique_ptr<CFormDataType> module;
    // The task the scripted question picks; a negative number cancels.
    int chosen = 1;
    // One entry for each time the question came up, so its size tells how often the user was
    // asked.
    QList<QStringList> asked;
    int askedTask = -1;
};

} // namespace

TEST_F(KvLogDocTest, SwitchOffRefusesWithoutAsking)
{
    app.SetLogOn(false);
    EXPECT_EQ(Open(), nullptr);
    ASSERT_EQ(sink.Messages().size(), 1);
    EXPECT_EQ(sink.Last(), QStringLiteral("日志开关未打开！"));
    EXPECT_EQ(sink.Messages()[0].icon, MsgIcon::Error);
    // The switch is checked first, so the user is not asked for a choice that cannot be used.
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(KvLogDocTest, CancelOrMissingTaskOpensNothingSilently)
{
    chosen = -1;
    EXPECT_EQ(Open(), nullptr);
    // No task has this number. The question is answered, yet nothing opens and no message appears,
    // just as after a cancel.
    chosen = 99;
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(sink.Messages().isEmpty());
}

TEST_F(KvLogDocTest, FirstOpeningStartsOnThisMonthAndKeepsTheChoice)
{
    CKvLogDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    const QDate today = QDate::currentDate();
    // Two blanks take the place of the day, which keeps the eight characters of a full date:
    // February 2026 gives "202602" and two blanks, against "20260210".
    const QString month = QStringLiteral("%1%2  ").arg(today.year()).arg(today.month(), 2, 10, QLatin1Char('0'));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], (QStringList{month, QString(), QString(), QString()}));
    EXPECT_EQ(askedTask, 0);

    EXPECT_EQ(doc->Task().nTask, 1);
    EXPECT_EQ(doc->Task().sComputer, QStringLiteral("PC-A"));
    // The four filters are kept with the chosen task number added as a fifth string.
    EXPECT_EQ(Kind()->m_aQueryStrings, (QStringList{QStringLiteral("20260210"), QStringLiteral("PC-A"), QString(),
                                                     QStringLiteral("301 报表删除"), QStringLiteral("1")}));

    // Closing keeps them for the next opening.
    doc->OnCloseDocument();
    // Cancelling is enough here, because the question records what it was offered before it
    // answers.
    chosen = -1;
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(asked.last()[3], QStringLiteral("301 报表删除"));
    // The task number kept as the fifth string comes back as the proposed task; on the first
    // opening it was 0.
    EXPECT_EQ(askedTask, 1);
}

TEST_F(KvLogDocTest, DefaultFormShowsTimeOperatorOperationAndNoteByTimeThenDescendingCode)
{
    CKvLogDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    const CFormTemplate& t = doc->FormTemplate();
    EXPECT_EQ(t.sFna, QStringLiteral("操作日志"));
    EXPECT_EQ(t.nTopNum, 1);
    ASSERT_EQ(t.m_aColumns.size(), 14);
    EXPECT_EQ(t.m_aColumns[3].sFormula, QStringLiteral("年月日/STRING/MID"));
    EXPECT_EQ(t.m_aColumns[13].nFact, 5050);
    EXPECT_EQ(t.m_aHeadNotes.size(), 16);
    // The form defines 14 columns and shows 4 of them, which is why the rows below are compared
    // over four cells.
    EXPECT_EQ(doc->Columns().ShownCount(), 4);

    ASSERT_EQ(doc->GetRowCount(), 3);
    // Both of the first two records carry 08:00:00, so their order comes from the operation code
    // alone, the higher one first.
    EXPECT_EQ(doc->Rows().row(0).mid(0, 4), (QStringList{QStringLiteral("08:00:00"), kAdmin, QStringLiteral("打开文档"),
                                                         QStringLiteral("打开文档：操作日志")}));
    EXPECT_EQ(doc->Rows().row(1).mid(0, 4), (QStringList{QStringLiteral("08:00:00"), kAdmin,
                                                         QStringLiteral("操作员注册"), QStringLiteral("开始工作")}));
    EXPECT_EQ(doc->Rows().cell(2, 0), QStringLiteral("09:00:00"));
    EXPECT_EQ(doc->Rows().cell(2, 3), QStringLiteral("删除报表"));
}

TEST_F(KvLogDocTest, EveryColumnIsCutFromTheTimeStamp)
{
    // SetUp() registered the template with the standard class, so the templates are cleared and
    // registered again for this one to be used.
    CFormDataType::SetLogDocClasses([] { return std::unique_ptr<CKvDoc>(new AllColumnsLogDoc); }, &frames);
    KvDocTemplates().Clear();
    module->RegisterLogTemplate();
    chosen = 4;
    CKvLogDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetRowCount(), 1);
    // The stamp of 2026.03.01 08:00:00 fills the first ten cells, from the year down to the
    // second. The operator, the code, its name and the note follow.
    EXPECT_EQ(
        doc->Rows().row(0).mid(0, 14),
        (QStringList{QStringLiteral("2026"), QStringLiteral("03"), QStringLiteral("01"), QStringLiteral("2026.03.01"),
                     QStringLiteral("03.01"), QStringLiteral("08:00:00"), QStringLiteral("08:00"), QStringLiteral("08"),
                     QStringLiteral("00"), QStringLiteral("00"), kAdmin, QStringLiteral("5"),
                     CKvLog::GetOperationName(5), QStringLiteral("建立年数据文件")}));
}

TEST_F(KvLogDocTest, NoteFieldsShowTheTask)
{
    CKvLogDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    struct Case { const char* note; const char* words; };
    // The time note gives the full date with the start, while the end shows its time only.
    const Case cases[] = {
        {"操作时间", "2026年02月10日08:00:00至09:15:00"},
        {"任务号", "1"},
        {"线程号", "-4001"},
        {"机器名", "PC-A"},
        {"用户名", "user1"},
    };
    for (const Case& c : cases) {
        QString words;
        EXPECT_TRUE(doc->FormatNoteField(QString::fromUtf8(c.note), words)) << c.note;
        EXPECT_EQ(words, QString::fromUtf8(c.words)) << c.note;
    }
    QString words = QStringLiteral("x");
    // For a name it does not know the function returns false and leaves the caller's text as it
    // was, hence the "x" set before.
    EXPECT_FALSE(doc->FormatNoteField(QStringLiteral("页码"), words));
    EXPECT_EQ(words, QStringLiteral("x"));

    // A task still running: the end is unknown.
    CKvLog running = doc->Task();
    // An end equal to the start is how a task without a known end is recorded, and a question mark
    // is shown in its place.
    running.sT2 = running.sT1;
    doc->SetTask(running);
    doc->FormatNoteField(QStringLiteral("操作时间"), words);
    EXPECT_EQ(words, QStringLiteral("2026年02月10日08:00:00至 ?"));
}
