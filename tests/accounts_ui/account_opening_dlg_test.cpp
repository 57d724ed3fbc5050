/*
 * Takes the opening-balance dialog through one entry's life: added, refused when its number is
 * missing, changed to zero and thereby removed. The command runs from the frame's command table,
 * while the WhenModal callback works the dialog and m_runEditor lambdas stand in for the editor's
 * own run. What is observed goes into one list, compared only after the dialog is closed, so the
 * order of the appends is part of the test.
 */
#include "accounts_ui/account_opening_dlg.h"
#include "accounts_ui/account_opening_edit_dlg.h"
#include "accounts_ui/account_opening_list.h"
#include "accounts_ui_fixture.h"
#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "qstring_printer.h"
#include "ui/edit/mask_edit.h"
#include "ui/frame/kv_command_table.h"
#include "ui_test_util.h"
#include "when_modal.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRadioButton>

namespace {

// One string per row, its first five columns joined by '|'; an empty list gives no strings.
QStringList Rows(CAccountOpeningList* list)
{
    QStringList rows;
    for (int i = 0; i < list->ItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << list->ItemText(i, c);
        rows << cells.join(u'|');
    }
    return rows;
}

// Each field is cleared before typing, so nothing left from an earlier entry mixes with the new
// text.
void Fill(CAccountOpeningEditDlg* ed, const char* y, const char* m, const char* d, const char* number,
          const char* party, const char* amount)
{
    const std::pair<CMaskEdit*, const char*> fields[] = {{ed->YearEdit(), y},     {ed->MonthEdit(), m},
                                                         {ed->DayEdit(), d},      {ed->NumberEdit(), number},
                                                         {ed->PartyEdit(), party}, {ed->AmountEdit(), amount}};
    for (const auto& [edit, text] : fields) {
        edit->clear();
        UiTest::Type(edit, QString::fromLatin1(text));
    }
}

TEST_F(AccountsUiTest, OpeningBalancesAreAddedListedModifiedAndRemovedFromTheSettingsMenu)
{
    CKvMainFrm* frame = Start(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    Db()->Execute(QStringLiteral("Insert Into FRD (YW, KNO, NA, ISGOODS, CLAS) Values ('1', '1', '丙店', '1', 1)"));
    CRecordingSink sink;
    QStringList seen;
    WhenModal<CAccountOpeningDlg>([&](CAccountOpeningDlg* dlg) {
        CAccountOpeningList* list = dlg->List();
        EXPECT_TRUE(dlg->PayableButton()->isChecked());
        // The party stored above has YW '1', so the list must show receivables before code 1 can
        // resolve to 丙店.
        dlg->ReceivableButton()->click();
        list->m_runEditor = [&](CAccountOpeningEditDlg& ed) {
            seen << ed.windowTitle();
            Fill(&ed, "2004", "6", "30", "123", "1", "1500");
            seen << ed.PartyName()->text();
            ed.OkButton()->click();
            // Stored, and ready for the next entry with the same date.
            seen << Rows(list).join(u';') << ed.YearEdit()->text() + ed.NumberEdit()->text() + ed.PartyEdit()->text();
            // The number is empty after the first store, so this OK is refused and the editor has
            // to be ended by reject.
            ed.OkButton()->click();
            seen << sink.Last();
            ed.reject();
            return int(ed.result());
        };
        list->RunCommand(CommandId::New);
        // Modify: the amount set to 0 removes the entry.
        list->m_runEditor = [&](CAccountOpeningEditDlg& ed) {
            seen << ed.windowTitle() + ed.AmountEdit()->text();
            ed.AmountEdit()->clear();
            UiTest::Type(ed.AmountEdit(), QStringLiteral("0"));
            ed.OkButton()->click();
            return int(ed.result());
        };
        list->ClearSelection();
        list->SelectRow(0);
        list->RunCommand(CommandId::Open);
        seen << QString::number(list->ItemCount());
        dlg->PayableButton()->click();
        seen << QString::number(list->Kind());
        dlg->reject();
    });
    ASSERT_TRUE(frame->Commands().Execute(CommandId::AccountOpening));
    // Number 123 comes back padded as 000123. Of the closing zeros, the first is the row count
    // after the removal, the second the kind after the switch to payables.
    EXPECT_EQ(seen, (QStringList{"增加", "丙店", "2004|2004_06_30|000123|1|1,500.00", "2004", "流水号不能为空，请重输！",
                                 "修改1500", "0", "0"}));
}

} // namespace
