/*
 * Tests the variable table and its single-variable editor without a database, starting from a set
 * of three variables. The table's list edits a working set, and pressing OK makes that set the
 * dialog's result. Edit runs go through a callback on the list, which either fills in the editor's
 * members directly or works its fields and buttons. Questions are answered by a recording sink:
 * queued answers are used first, and after that the sink agrees. A number of tests rely on this to
 * compare a refusal with a confirmation.
 */
#include "core/app/message_sink.h"
#include "ui_test_util.h"
#include "core/session/command_ids.h"
#include "formula/calc_types.h"
#include "formula_ui/var_edit_dlg.h"
#include "formula_ui/var_list_ctrl.h"
#include "formula_ui/var_table_dlg.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// One variable of each type, in a fixed order that the index checks rely on: #a number, #b string,
// #c automatic and without a note.
CFormulaVarSet ThreeVars()
{
    CFormulaVarSet set;
    set.m_vars.Add(CFormulaVar(QStringLiteral("#a"), QStringLiteral("1+1"), CALC_TYPE_NUMBER, QStringLiteral("甲")));
    set.m_vars.Add(CFormulaVar(QStringLiteral("#b"), QStringLiteral("\"x\""), CALC_TYPE_STRING, QStringLiteral("乙")));
    set.m_vars.Add(CFormulaVar(QStringLiteral("#c"), QStringLiteral("zw()"), CALC_TYPE_AUTO, QString()));
    return set;
}

void Select(CVarListCtrl* list, std::initializer_list<int> rows)
{
    list->ClearSelection();
    for (int r : rows)
        list->SelectRow(r);
}

QStringList Names(const CFormulaVarSet& set)
{
    QStringList names;
    for (int i = 0; i < set.m_vars.GetSize(); ++i)
        names.append(set.m_vars[i].m_sName);
    return names;
}

} // namespace

// Runs the editor's OK against a table that already holds #a, #b and #c. The original name tells
// the editor which variable is being changed, so "#a" may keep its own name but may not become
// "#b"; an empty original means a new variable.
TEST(VarEditDlg, NameRulesAndMessages)
{
    CVarTableEdit owner(ThreeVars());
    const QString rule = QStringLiteral("变量名必须是以“#”开始且由“数字、字母”构\r\r成的非空字符串！“#”必须在第一位。");
    // A null message stands for the naming rule text, an empty one for acceptance, and other text
    // for exactly that message.
    const struct { const char* original; const char* name; const char* message; } cases[] = {
        {"", "#", nullptr},  {"", "a1", nullptr},   {"", "#a#b", nullptr}, {"", "", nullptr},
        {"", "#b", "变量名“#b”已被使用！"},
        {"#a", "#b", "变量名“#b”已被使用！"},
        {"#a", "#a", ""},     {"", "#d1", ""},      {"#a", "#A", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // A new sink for each case, so the message count below covers this case alone.
        CRecordingSink sink;
        CVarEditDlg dlg(QStringLiteral("修改变量"), QString::fromUtf8(k.original), &owner);
        // Set before the dialog is shown, so OK judges this name and not the original one.
        dlg.m_sName = QString::fromUtf8(k.name);
        dlg.show();
        dlg.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        const QString expected = k.message ? QString::fromUtf8(k.message) : rule;
        if (expected.isEmpty()) {
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_TRUE(sink.Messages().isEmpty());
        } else {
            EXPECT_NE(dlg.result(), QDialog::Accepted);
            ASSERT_EQ(sink.Messages().size(), 1);
            EXPECT_EQ(sink.Last(), expected);
            EXPECT_EQ(sink.Messages()[0].icon, MsgIcon::Error);
        }
    }

    // Only ASCII letters, digits and "#" can be typed; the type starts as 自动.
    CVarEditDlg dlg(QStringLiteral("新增变量"), QString(), &owner);
    dlg.show();
    auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("name"));
    // QLineEdit::insert validates its result as typing does, while setText would not. "中" and "_"
    // are refused and leave the text as it was, so "#a" and "2" join to "#a2".
    for (const char* typed : {"#a", "中", "_", "2"})
        name->insert(QString::fromUtf8(typed));
    EXPECT_EQ(dlg.m_sName, QStringLiteral("#a2"));
    EXPECT_TRUE(dlg.findChild<QRadioButton*>(QStringLiteral("typeAuto"))->isChecked());
    EXPECT_EQ(dlg.m_nType, CALC_TYPE_AUTO);
    // The click reaches m_nType at once, without pressing OK, and releases the automatic choice.
    dlg.findChild<QRadioButton*>(QStringLiteral("typeString"))->click();
    EXPECT_EQ(dlg.m_nType, CALC_TYPE_STRING);
    EXPECT_FALSE(dlg.findChild<QRadioButton*>(QStringLiteral("typeAuto"))->isChecked());
}

TEST(VarTableDlg, AddChangeRemove)
{
    CRecordingSink sink;
    CVarTableDlg dlg(ThreeVars());
    dlg.show();
    CVarListCtrl* list = dlg.List();
    auto* change = dlg.findChild<QPushButton*>(QStringLiteral("change"));
    auto* remove = dlg.findChild<QPushButton*>(QStringLiteral("remove"));
    // Changing needs exactly one selected row: it is off with none and with two, while removing
    // accepts two.
    EXPECT_FALSE(change->isEnabled());
    Select(list, {0, 1});
    EXPECT_FALSE(change->isEnabled());
    EXPECT_TRUE(remove->isEnabled());

    // Adding with a row selected starts from that row, with the name "#".
    Select(list, {1});
    // The editor exists only while the callback runs, so its starting values are copied out here
    // and compared afterwards.
    QString seenName, seenExpression, seenCaption;
    int seenType = 0;
    list->m_runEditDialog = [&](CVarEditDlg& edit) {
        seenCaption = edit.windowTitle();
        seenName = edit.m_sName;
        seenExpression = edit.m_sExpression;
        seenType = edit.m_nType;
        // Gives the new variable a free name and accepts directly; the remaining values stay as
        // copied from row 1, which is #b.
        edit.m_sName = QStringLiteral("#d");
        return int(QDialog::Accepted);
    };
    dlg.findChild<QPushButton*>(QStringLiteral("add"))->click();
    EXPECT_EQ(seenCaption, QStringLiteral("新增变量"));
    EXPECT_EQ(seenName, QStringLiteral("#"));
    EXPECT_EQ(seenExpression, QStringLiteral("\"x\""));
    EXPECT_EQ(seenType, CALC_TYPE_STRING);
    EXPECT_EQ(list->ItemCount(), 4);
    // The new variable goes to the end of the list, not next to the row it was copied from. Its
    // type text in column 2 shows that the string type of #b came along.
    EXPECT_EQ(list->GetSelectedIndexes(), QList<int>{3});
    EXPECT_EQ(list->ItemText(3, 2), QStringLiteral("字符"));

    // Renaming to another variable's name is refused; the dialog stays open.
    Select(list, {0});
    // This time the real OK button is used, so the name check runs. After the refusal the same
    // editor takes "#a1" and closes, and its result goes back to the list.
    list->m_runEditDialog = [&](CVarEditDlg& edit) {
        edit.show();
        edit.findChild<QLineEdit*>(QStringLiteral("name"))->setText(QStringLiteral("#b"));
        edit.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        EXPECT_EQ(sink.Last(), QStringLiteral("变量名“#b”已被使用！"));
        EXPECT_TRUE(edit.isVisible());
        edit.findChild<QLineEdit*>(QStringLiteral("name"))->setText(QStringLiteral("#a1"));
        edit.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        return edit.result();
    };
    change->click();
    // Renaming replaces the variable in place: #a1 keeps position 0 and the others do not move.
    EXPECT_EQ(Names(list->Set()), (QStringList{"#a1", "#b", "#c", "#d"}));
    EXPECT_EQ(list->GetSelectedIndexes(), QList<int>{0});

    // Removing the last rows selects the new last row.
    Select(list, {2, 3});
    remove->click();
    EXPECT_EQ(Names(list->Set()), (QStringList{"#a1", "#b"}));
    // Rows 2 and 3 are gone and two rows remain, so position 2 no longer exists and row 1 is
    // selected instead.
    EXPECT_EQ(list->GetSelectedIndexes(), QList<int>{1});

    // OK hands the edited set back.
    dlg.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    EXPECT_EQ(Names(dlg.Result()), (QStringList{"#a1", "#b"}));
    EXPECT_EQ(dlg.Result().m_vars[0].m_sExpression, QStringLiteral("1+1"));
}

TEST(VarTableDlg, PasteAsksBeforeOverwriting)
{
    CVarTableDlg dlg(ThreeVars());
    CVarListCtrl* list = dlg.List();
    // The rows are selected in reverse, yet the questions below name #a before #c: pasting follows
    // the order of the list, not of the selection.
    Select(list, {2, 0});
    list->CopyVariables();
    EXPECT_TRUE(list->IsCommandEnabled(CommandId::EditPaste));

    {
        // No leaves the list unchanged.
        CRecordingSink sink;
        // One answer for each name that already exists; the two are asked about separately.
        sink.QueueAnswer(MsgAnswer::No);
        sink.QueueAnswer(MsgAnswer::No);
        // Changed after copying, so the list and the clipboard differ. "changed" then proves a
        // refusal, and "1+1" proves an overwrite.
        list->Edit().m_set.m_vars[0].m_sExpression = QStringLiteral("changed");
        list->PasteVariables();
        EXPECT_EQ(sink.Texts(), (QStringList{QStringLiteral("变量“#a”已存在，覆盖它吗？"),
                                             QStringLiteral("变量“#c”已存在，覆盖它吗？")}));
        EXPECT_EQ(sink.Messages()[0].icon, MsgIcon::Warning);
        EXPECT_EQ(list->Set().m_vars[0].m_sExpression, QStringLiteral("changed"));
    }
    {
        // Yes takes the pasted expression; one variable per name stays.
        CRecordingSink sink;
        // No answer is queued here, so both questions are agreed to. The clipboard still holds the
        // two variables from the first copy.
        list->PasteVariables();
        EXPECT_EQ(sink.Messages().size(), 2);
        EXPECT_EQ(Names(list->Set()), (QStringList{"#a", "#b", "#c"}));
        EXPECT_EQ(list->Set().m_vars[0].m_sExpression, QStringLiteral("1+1"));
    }
    {
        // A name the list does not hold is appended without asking.
        CRecordingSink sink;
        // The set is edited behind the list's back, so Refill is needed to bring the rows in line
        // with it before pasting.
        list->Edit().m_set.m_vars.RemoveAt(2);
        list->Refill();
        // Only #a still collides, so a single No is enough. #c is added at index 2 and becomes the
        // sole selected row.
        sink.QueueAnswer(MsgAnswer::No);
        list->PasteVariables();
        EXPECT_EQ(sink.Messages().size(), 1);
        EXPECT_EQ(Names(list->Set()), (QStringList{"#a", "#b", "#c"}));
        EXPECT_EQ(list->Set().m_vars[2].m_nType, CALC_TYPE_AUTO);
        EXPECT_EQ(list->GetSelectedIndexes(), QList<int>{2});
    }
}

TEST(VarTableDlg, Defaults)
{
    // Braces are needed here: with parentheses this line would declare a function instead of a
    // dialog.
    CVarTableDlg empty{CFormulaVarSet()};
    {
        CRecordingSink sink;
        // With no variables to lose, the defaults are filled in without a question.
        empty.List()->ResetToDefaults();
        EXPECT_TRUE(sink.Messages().isEmpty());
        EXPECT_EQ(Names(empty.List()->Set()), (QStringList{"#z", "#y", "#y1"}));
    }
    CVarTableDlg full(ThreeVars());
    {
        CRecordingSink sink;
        sink.QueueAnswer(MsgAnswer::No);
        full.List()->ResetToDefaults();
        EXPECT_EQ(sink.Last(), QStringLiteral("取默认值时将先清除当前变量表，继续吗？"));
        EXPECT_EQ(Names(full.List()->Set()), (QStringList{"#a", "#b", "#c"}));
        // The No was used by the first call, so this second one is confirmed and replaces all
        // three variables.
        full.List()->ResetToDefaults();
        EXPECT_EQ(Names(full.List()->Set()), (QStringList{"#z", "#y", "#y1"}));
        EXPECT_EQ(full.List()->ItemCount(), 3);
    }
}

TEST(VarTableDlg, ListMenuAndKeys)
{
    CVarTableDlg dlg(ThreeVars());
    dlg.show();
    CVarListCtrl* list = dlg.List();
    EXPECT_EQ(list->ClipboardFormat(), 523u);

    // "取默认值" stands where "剪切" was; cut is never available.
    QMenu* menu = list->PrepareContextMenu();
    QList<int> ids;
    for (QAction* a : menu->actions())
        ids.append(a->isSeparator() ? 0 : a->data().toInt());
    EXPECT_FALSE(ids.contains(CommandId::EditCut));
    const qsizetype at = ids.indexOf(CommandId::VariableDefaults);
    // Stops if the entry is missing (-1) or stands first (0), before the position is used to slice
    // the list.
    ASSERT_GT(at, 0);
    EXPECT_EQ(ids.mid(at, 3), (QList<int>{CommandId::VariableDefaults, 0, CommandId::EditCopy}));
    // With two rows selected, cutting stays off although copying and deleting are possible;
    // changing and opening want a single row.
    Select(list, {0, 1});
    EXPECT_FALSE(list->IsCommandEnabled(CommandId::EditCut));
    EXPECT_FALSE(list->IsCommandEnabled(CommandId::Modify));
    EXPECT_FALSE(list->IsCommandEnabled(CommandId::Open));
    EXPECT_TRUE(list->IsCommandEnabled(CommandId::Delete));

    // The list's keys reach the operations, and the buttons follow.
    QWidget* view = list->CurrentView();
    // Copies #a and #b, the rows still selected. Pasting them back raises two questions, and the
    // two refusals leave the set whole for the deletion that follows.
    UiTest::Key(view, Qt::Key_C, Qt::ControlModifier);
    {
        CRecordingSink sink;
        sink.QueueAnswer(MsgAnswer::No);
        sink.QueueAnswer(MsgAnswer::No);
        UiTest::Key(view, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(sink.Messages().size(), 2);
    }
    Select(list, {1, 2});
    UiTest::Key(view, Qt::Key_Delete);
    EXPECT_EQ(Names(list->Set()), (QStringList{"#a"}));
    // One row remains and is selected after the deletion, so the button for changing comes on
    // again.
    EXPECT_TRUE(dlg.findChild<QPushButton*>(QStringLiteral("change"))->isEnabled());

    // The menu's "取默认值" returns to the defaults.
    CRecordingSink sink;
    for (QAction* a : list->PrepareContextMenu()->actions()) {
        if (a->data().toInt() == CommandId::VariableDefaults)
            a->trigger();
    }
    EXPECT_EQ(sink.Last(), QStringLiteral("取默认值时将先清除当前变量表，继续吗？"));
    EXPECT_EQ(Names(list->Set()), (QStringList{"#z", "#y", "#y1"}));
    // Returning to the defaults leaves no row selected, so there is nothing to remove.
    EXPECT_FALSE(dlg.findChild<QPushButton*>(QStringLiteral("remove"))->isEnabled());
}
