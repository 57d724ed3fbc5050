/*
 * Drives the data check dialog, its topic list, the topic editor and the variable table against a
 * database file created anew for each test. The fixture stores four topics whose formulas lead to
 * different check states, and the dialog reads them through a session on that same database.
 * Rights are looked up in a set that a test can change while the dialog is open. Callbacks on the
 * list and the dialog replace modal runs, so a test can fill in fields and click buttons itself. A
 * recording sink collects the messages and supplies the answers to questions.
 */
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/schema/framework_tables.h"
#include "core/session/command_ids.h"
#include "fake_fetch_session.h"
#include "formula/fetch_session.h"
#include "formula_ui/data_check_dlg.h"
#include "formula_ui/data_check_topic_dlg.h"
#include "formula_ui/data_check_topic_list.h"
#include "formula_ui/var_list_ctrl.h"
#include "formula_ui/var_table_dlg.h"
#include "temp_dir.h"
#include "ui/edit/mask_edit.h"
#include "ui_test_util.h"

#include <QAction>
#include <QMenu>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace {

// Members are destroyed in reverse order, so the database object goes before the temp directory
// that holds its file.
class DataCheckDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        session.db = &db;
        session.operatorName.clear();
        db.Create(dir.file(QStringLiteral("2001.chd")));
        db.CreateTable(FrameworkTables::SysCsTab());
        db.CreateTable(FrameworkTables::KvVar());
        // The formulas fix the states that the tests expect after a check: 0.05 and 1-1 give 2,
        // -0.1 gives 3, and the unknown function gives 1. The value 0.05 shows that a small
        // difference still counts the same as an exact 0.
        const struct { int n; const char* topic; const char* formula; } topics[] = {
            {1, "平衡", "0.05"}, {2, "不平衡", "-0.1"}, {3, "失败", "nosuch()"}, {4, "选中", "1-1"},
        };
        // Topics are the SysCsTab rows with CS 9005: CSN holds the number, CSNA the text and CSVAL
        // the formula.
        for (const auto& t : topics)
            db.Execute(QStringLiteral("INSERT INTO SysCsTab (CS, CSN, CSNA, CSVAL) VALUES (9005, ?, ?, ?)"),
                       {t.n, QString::fromUtf8(t.topic), QString::fromUtf8(t.formula)});
    }

    // The function captures the fixture and looks into its set at each call. Removing a code
    // therefore takes effect in a dialog that is already open, which the rights tests depend on.
    CDataCheck::RightCheck Rights()
    {
        return [this](const QString& code) { return rights.contains(code); };
    }

    // The state sits under Qt::UserRole in column 0 of each row. A row with no stored value also
    // reads as 0, because an invalid QVariant converts to 0, so 0 stands for "not checked".
    static QList<int> States(CDataCheckTopicList* list)
    {
        QList<int> states;
        for (int i = 0; i < list->ItemCount(); ++i)
            states.append(list->Model()->item(i, 0)->data(Qt::UserRole).toInt());
        return states;
    }

    // Clears first, because SelectRow adds to the selection; afterwards exactly the given rows are
    // selected.
    static void Select(CDataCheckTopicList* list, std::initializer_list<int> rows)
    {
        list->ClearSelection();
        for (int r : rows)
            list->SelectRow(r);
    }

    TempDir dir;
    CDaoDatabase db;
    FakeFetchSession session;
    // 0003 allows running the check; 0004 allows changing topics and storing the common variables.
    QSet<QString> rights{QStringLiteral("0003"), QStringLiteral("0004")};
};

} // namespace

TEST_F(DataCheckDlgTest, ChecksSelectedOrAllTopics)
{
    CRecordingSink sink;
    CDataCheckDlg dlg(CKvSession(&db), Rights());
    dlg.show();
    CDataCheckTopicList* list = dlg.List();
    ASSERT_EQ(list->ItemCount(), 4);
    EXPECT_EQ(list->ItemText(1, 1), QStringLiteral("不平衡"));
    auto* month = dlg.findChild<QComboBox*>(QStringLiteral("month"));
    EXPECT_EQ(month->count(), 12);
    EXPECT_EQ(month->itemText(0), QStringLiteral("1  月"));
    // The first opening stored the common variables.
    CFormulaVarSet common = dlg.Check().LoadCommonVariables();
    // SetUp inserts no variables, so the three found here come from opening the dialog.
    EXPECT_EQ(common.m_vars.GetSize(), 3);

    Select(list, {1, 3});
    dlg.findChild<QPushButton*>(QStringLiteral("check"))->click();
    // Only rows 1 and 3 were selected, so rows 0 and 2 must still read 0.
    EXPECT_EQ(States(list), (QList<int>{0, 3, 0, 2}));
    EXPECT_EQ(list->GetSelectedIndexes(), (QList<int>{1, 3}));   // the selection is kept
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(month->isEnabled());

    list->ClearSelection();
    dlg.findChild<QPushButton*>(QStringLiteral("check"))->click();
    // With nothing selected the check covers the whole list, including the topic whose formula
    // fails. That failure becomes state 1 in its row and does not stop the topics after it: row 3
    // still gets 2.
    EXPECT_EQ(States(list), (QList<int>{2, 3, 1, 2}));
    EXPECT_TRUE(sink.Messages().isEmpty());   // a failed topic shows no message
    EXPECT_TRUE(dlg.isVisible());

    // No month chosen.
    month->setEditText(QString());
    dlg.findChild<QPushButton*>(QStringLiteral("check"))->click();
    EXPECT_EQ(sink.Last(), QStringLiteral("未选择月份！"));
    // The early exit has to leave the buttons usable, just as a completed run does.
    EXPECT_TRUE(dlg.findChild<QPushButton*>(QStringLiteral("variables"))->isEnabled());
}

TEST_F(DataCheckDlgTest, TopicEditingNeedsItsRight)
{
    CRecordingSink sink;
    CDataCheckDlg dlg(CKvSession(&db), Rights());
    CDataCheckTopicList* list = dlg.List();

    // Pasting copied topics adds them after the highest number.
    Select(list, {0, 2});
    list->CopyTopics();
    list->PasteTopics();
    ASSERT_EQ(list->ItemCount(), 6);
    EXPECT_EQ(list->ItemText(4, 0), QStringLiteral("5"));
    EXPECT_EQ(list->ItemText(5, 2), QStringLiteral("nosuch()"));
    EXPECT_EQ(list->GetSelectedIndexes(), (QList<int>{4, 5}));

    // Without right 0004 a paste is refused and the file keeps its topics.
    rights.remove(QStringLiteral("0004"));
    EXPECT_FALSE(list->IsCommandEnabled(CommandId::New));
    list->PasteTopics();
    // Refilled before counting, so that a paste written to the table but not yet shown would be
    // noticed too.
    list->Refill(false);
    EXPECT_EQ(list->ItemCount(), 6);
    Select(list, {0});
    EXPECT_FALSE(list->IsCommandEnabled(CommandId::Modify));
    EXPECT_FALSE(list->IsCommandEnabled(CommandId::Delete));
    // Called directly and not through the disabled command, so the operation itself has to check
    // the right. No answer is queued, and the sink then agrees to questions, as the second removal
    // below shows; a question alone would not keep the topic.
    list->RemoveTopic();
    EXPECT_EQ(list->ItemCount(), 6);
    // Without right 0003 the check does not run.
    rights.remove(QStringLiteral("0003"));
    dlg.RunCheck();
    // Row 0 is still selected and its formula would give state 2, so six zeros prove that nothing
    // ran.
    EXPECT_EQ(States(list), (QList<int>{0, 0, 0, 0, 0, 0}));

    rights.insert(QStringLiteral("0004"));
    // Removing asks first; the row at the same position is selected after.
    sink.QueueAnswer(MsgAnswer::No);
    Select(list, {5});
    list->RemoveTopic();
    EXPECT_EQ(sink.Last(), QStringLiteral("真的以删除此主题吗？"));
    EXPECT_EQ(list->ItemCount(), 6);
    // The queued No has been used up, so this removal goes ahead. Row 5 was the last one; no row
    // is left at that position, and the selection falls back to row 4.
    list->RemoveTopic();
    EXPECT_EQ(list->ItemCount(), 5);
    EXPECT_EQ(list->GetSelectedIndexes(), QList<int>{4});
}

TEST_F(DataCheckDlgTest, TopicDialog)
{
    CRecordingSink sink;
    CDataCheckDlg dlg(CKvSession(&db), Rights());
    CDataCheckTopicList* list = dlg.List();

    // Adding proposes the next number and goes on until cancelled.
    int runs = 0;
    // Replaces the modal run of the editor. The dialog is only shown, so the callback can type and
    // click, and its return value is what the list sees as the dialog's result.
    list->m_runTopicDialog = [&](CDataCheckTopicDlg& topic) {
        topic.show();
        EXPECT_EQ(topic.windowTitle(), QStringLiteral("新增数据关系检测主题"));
        auto* number = topic.findChild<QLineEdit*>(QStringLiteral("number"));
        // The counter is 0 in the first run and 1 in the second. Rejecting the second run is what
        // ends the loop in AddTopics.
        if (runs++ == 1)
            return int(QDialog::Rejected);
        EXPECT_EQ(number->text(), QStringLiteral("5"));
        // Number 2 is already stored, so OK must refuse it. The result stays 0, the value before
        // any acceptance, and the same dialog can go on with number 8.
        number->setText(QStringLiteral("2"));
        topic.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        EXPECT_EQ(sink.Last(), QStringLiteral("此序号的主题已存在！"));
        EXPECT_EQ(topic.result(), 0);
        number->setText(QStringLiteral("8"));
        topic.findChild<QLineEdit*>(QStringLiteral("topic"))->setText(QStringLiteral("新主题"));
        topic.findChild<QLineEdit*>(QStringLiteral("formula"))->setText(QStringLiteral("1"));
        topic.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        return topic.result();
    };
    list->AddTopics();
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(list->ItemCount(), 5);
    EXPECT_EQ(list->ItemText(4, 1), QStringLiteral("新主题"));
    EXPECT_EQ(list->GetSelectedIndexes(), QList<int>{4});

    // Changing keeps or moves the number; a missing topic is reported.
    list->m_runTopicDialog = [&](CDataCheckTopicDlg& topic) {
        // The topic is loaded here before the fields are read, since the callback takes the place
        // of the modal run.
        if (!topic.Load())
            return int(QDialog::Rejected);
        topic.show();
        EXPECT_EQ(topic.findChild<QLineEdit*>(QStringLiteral("topic"))->text(), QStringLiteral("平衡"));
        topic.findChild<QLineEdit*>(QStringLiteral("number"))->setText(QStringLiteral("9"));
        topic.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        return topic.result();
    };
    Select(list, {0});
    list->ChangeTopic();
    // Rows are ordered by number. Moving topic 1 to 9 turns 1, 2, 3, 4, 8 into 2, 3, 4, 8, 9, so
    // the changed topic moves from the first row to the last.
    EXPECT_EQ(list->ItemText(list->ItemCount() - 1, 0), QStringLiteral("9"));
    EXPECT_EQ(list->ItemText(0, 0), QStringLiteral("2"));

    CDataCheckTopicDlg missing(&dlg.Check(), false, 77);
    // Topic 77 does not exist, so exec has to report that and return at once; waiting for input
    // would hang the test.
    EXPECT_EQ(missing.exec(), QDialog::Rejected);
    EXPECT_EQ(sink.Last(), QStringLiteral("无此主题！"));
}

TEST_F(DataCheckDlgTest, VariableTableSavesOnlyChanges)
{
    CDataCheckDlg dlg(CKvSession(&db), Rights());
    int shown = 0;
    // Drops a variable straight from the edited set and then presses OK, so each run of the
    // callback hands back one variable fewer than it was given.
    dlg.m_runVariableDialog = [&](CVarTableDlg& vars) {
        ++shown;
        vars.List()->Edit().m_set.m_vars.RemoveAt(0);
        vars.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        return vars.result();
    };
    dlg.findChild<QPushButton*>(QStringLiteral("variables"))->click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(dlg.Check().LoadCommonVariables().m_vars.GetSize(), 2);

    // Without right 0004 the edited set is not stored.
    rights.remove(QStringLiteral("0004"));
    dlg.findChild<QPushButton*>(QStringLiteral("variables"))->click();
    // The callback would have brought the count down to 1; 2 shows that the stored set was left
    // alone.
    EXPECT_EQ(dlg.Check().LoadCommonVariables().m_vars.GetSize(), 2);
}

TEST_F(DataCheckDlgTest, ListOpensTheCheckAndOkStaysOpen)
{
    CRecordingSink sink;
    CDataCheckDlg dlg(CKvSession(&db), Rights());
    dlg.show();
    CDataCheckTopicList* list = dlg.List();
    EXPECT_EQ(list->ClipboardFormat(), 537u);
    EXPECT_EQ(list->DatabaseName(), db.GetName());

    // The open entry reads "检测"; there is no "剪切".
    QMenu* menu = list->PrepareContextMenu();
    // Gathers the text of each entry with the Open id, so the comparison also proves that there is
    // exactly one.
    QStringList texts;
    for (QAction* a : menu->actions()) {
        EXPECT_NE(a->data().toInt(), CommandId::EditCut);
        if (a->data().toInt() == CommandId::Open)
            texts.append(a->text());
    }
    EXPECT_EQ(texts, QStringList{QStringLiteral("检测")});

    // Enter on a topic checks it.
    Select(list, {1});
    UiTest::Key(list->CurrentView(), Qt::Key_Return);
    EXPECT_EQ(States(list), (QList<int>{0, 3, 0, 0}));

    // Enter on "&S.检测" checks all and the dialog stays open.
    list->ClearSelection();
    auto* check = dlg.findChild<QPushButton*>(QStringLiteral("check"));
    // Return is sent to the focused button. The zero result and the visible dialog below show that
    // the key ran the check without also accepting the dialog.
    check->setFocus();
    UiTest::Key(check, Qt::Key_Return);
    EXPECT_EQ(States(list), (QList<int>{2, 3, 1, 2}));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_TRUE(sink.Messages().isEmpty());
}

TEST_F(DataCheckDlgTest, TopicMasks)
{
    CRecordingSink sink;
    CDataCheck check(CKvSession(&db), Rights());
    // Typing: digits only in the number; no quote or brackets in the texts.
    CDataCheckTopicDlg add(&check, true, 0);
    add.show();
    auto* number = add.findChild<CMaskEdit*>(QStringLiteral("number"));
    auto* formula = add.findChild<CMaskEdit*>(QStringLiteral("formula"));
    // A new topic arrives with a proposed number in the field, which would otherwise mix with the
    // typed text.
    number->clear();
    UiTest::Type(number, QStringLiteral("1a2"));
    EXPECT_EQ(number->text(), QStringLiteral("12"));
    // The quote, both brackets and the bar are dropped one by one as they are typed, leaving "ab".
    UiTest::Type(formula, QStringLiteral("a'[b]|"));
    EXPECT_EQ(formula->text(), QStringLiteral("ab"));

    // A pasted topic that the masks would refuse keeps its text when changed.
    db.Execute(QStringLiteral("INSERT INTO SysCsTab (CS, CSN, CSNA, CSVAL) VALUES (9005, 20, ?, ?)"),
               {QStringLiteral("it's"), QStringLiteral("a[1]")});
    CDataCheckTopicDlg change(&check, false, 20);
    ASSERT_TRUE(change.Load());
    change.show();
    EXPECT_EQ(change.findChild<CMaskEdit*>(QStringLiteral("topic"))->text(), QStringLiteral("it's"));
    // OK without any edit must pass even though the quote and the brackets could not be typed. The
    // topic is then read back from the store, because the field alone would not show whether the
    // text was altered on saving.
    change.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    EXPECT_EQ(change.result(), QDialog::Accepted);
    CDataCheckTopic stored;
    ASSERT_TRUE(check.Store().Select(20, &stored));
    EXPECT_EQ(stored.topic, QStringLiteral("it's"));
    EXPECT_EQ(stored.formula, QStringLiteral("a[1]"));
}
