/*
 * Checks the dialog that keeps dated settings for catalogue items, used both for sale prices and
 * for stock limits. Its upper list walks through the catalogue and its lower list shows the
 * settings of the selected item; the buttons follow the selection in both. New settings are
 * entered in a modal editor that comes back after each accepted entry, so the tests nest WhenModal
 * callbacks to serve the chain. Rows, button states, editor captions and log lines are compared at
 * the end of the steps.
 */
#include "catalogue_ui_helpers.h"
#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "inventory/catalogue_ui/price_limit_dlg.h"
#include "inventory/catalogue_ui/price_limit_edit_dlg.h"
#include "inventory/catalogue_ui/price_limit_lists.h"
#include "qstring_printer.h"
#include "settings_ui_fixture.h"
#include "ui/edit/mask_edit.h"
#include "ui_test_util.h"
#include "when_modal.h"

#include <QPushButton>
#include <QTimer>

using namespace CatalogueUi;

namespace {

class PriceLimitUiTest : public InventorySettingsUiTest
{
protected:
    void AddCatalogue()
    {
        // Class 1 holds two items and item 2 stands beside it at the top level, so tests can
        // select a class, an item inside a class and an item without one.
        for (const auto& row : {QVariantList{1, "1", "食品", "0"}, QVariantList{2, "1-1", "苹果", "1"},
                                QVariantList{2, "1-2", "梨", "1"}, QVariantList{1, "2", "盐", "1"}})
            Db()->Execute(QStringLiteral("Insert Into CH (CLAS, KNO, NA, ISGOODS) Values (?, ?, ?, ?)"), row);
    }
    // Enabled state of new, modify, delete as "110".
    static QString ButtonStates(CPriceLimitDlg* dlg)
    {
        QString s;
        for (int id : {1071, 1072, 1073})
            s += dlg->Button(id)->isEnabled() ? u'1' : u'0';
        return s;
    }
};

// Fills in the editor and presses OK. An accepted entry opens the next editor during that click,
// so the callback for it has to be registered before this is called.
void EnterSetting(CPriceLimitEditDlg* ed, const QString& year, const QString& month, const QString& day,
                  const QStringList& values)
{
    ed->YearEdit()->setText(year);
    ed->MonthEdit()->setText(month);
    ed->DayEdit()->setText(day);
    for (int i = 0; i < values.size(); ++i)
        ed->ValueEdit(i)->setText(values[i]);
    ed->OkButton()->click();
}

} // namespace

TEST_F(PriceLimitUiTest, AnEmptyCatalogueClosesTheDialog)
{
    CKvMainFrm* frame = StartInventory(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    QAction* item = SettingsItem(*frame, CommandId::SalePrices);
    ASSERT_TRUE(item && item->isEnabled());
    EXPECT_EQ(item->text(), QStringLiteral("销售价格设置..."));
    CRecordingSink sink;
    bool stillOpen = false;
    // Should the dialog stay, it is closed and noted.
    QTimer guard;
    guard.setSingleShot(true);
    // Timer events are also handled by the event loop of a modal dialog, so the guard can fire
    // while trigger() below has not yet returned. Without it, a dialog that stays open would hang
    // the test.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (auto* dlg = qobject_cast<CPriceLimitDlg*>(QApplication::activeModalWidget())) {
            stillOpen = true;
            dlg->reject();
        }
    });
    guard.start(2000);
    item->trigger();
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(sink.Texts(), QStringList{"尚未设置存货目录，不能进行本项设置!"});
}

TEST_F(PriceLimitUiTest, StockLimitsAreKeptPerItem)
{
    CKvMainFrm* frame = StartInventory(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    AddCatalogue();
    QAction* item = SettingsItem(*frame, CommandId::StockLimits);
    ASSERT_TRUE(item && item->isEnabled());
    QStringList editors;
    WhenModal<CPriceLimitDlg>([&](CPriceLimitDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("存货储量设置"));
        CPriceCatalogList* catalogue = dlg->Catalogue();
        CPriceSettingList* settings = dlg->Settings();
        EXPECT_EQ(Rows(catalogue), (QStringList{"1|食品|类组|||", "2|盐|存货|||"}));
        // A class: nothing below, every button off.
        EXPECT_EQ(ButtonStates(dlg), "000");
        EXPECT_EQ(settings->ItemCount(), 0);

        // Enter goes into the class; its first item enables only new.
        UiTest::Key(catalogue->DetailsView(), Qt::Key_Return);
        EXPECT_EQ(Selected(catalogue), QStringList{"1-1"});
        // The item has no settings yet, so there is nothing to modify or delete.
        EXPECT_EQ(ButtonStates(dlg), "100");

        // New settings follow one another until cancelled.
        WhenModal<CPriceLimitEditDlg>([&](CPriceLimitEditDlg* ed) {
            editors << ed->windowTitle();
            CRecordingSink sink;
            // A lower limit above the upper one is refused: 10.01 against 10. The editor stays
            // open, and the second try below with 10 and 10 passes, so equal limits are allowed.
            EnterSetting(ed, "2005", "3", "7", {"10.01", "10"});
            EXPECT_EQ(sink.Texts(), QStringList{"储量设置不合理，请重新给定！"});
            WhenModal<CPriceLimitEditDlg>([&](CPriceLimitEditDlg* again) {
                editors << again->YearEdit()->text() + again->MonthEdit()->text() + again->DayEdit()->text();
                WhenModal<CPriceLimitEditDlg>([&](CPriceLimitEditDlg* third) { third->reject(); });
                // Entered second but dated earlier, to show that the list is ordered by date and
                // not by entry. The mark for the setting in use stays with the latest date,
                // 20050307.
                EnterSetting(again, "2005", "2", "1", {"1", "5"});
            });
            EnterSetting(ed, "2005", "3", "7", {"10", "10"});
        });
        dlg->Button(1071)->click();
        EXPECT_EQ(Rows(settings), (QStringList{"1-1|20050201|1|5|未使用", "1-1|20050307|10|10|在使用"}));
        // The row of the date last entered is selected.
        EXPECT_EQ(settings->GetSelectedIndexes(), QList<int>{0});
        EXPECT_EQ(ButtonStates(dlg), "111");

        // Modifying the setting in use to an earlier date moves the mark.
        Select(settings, {1});
        WhenModal<CPriceLimitEditDlg>([&](CPriceLimitEditDlg* ed) {
            editors << ed->windowTitle() + u' ' + ed->ValueEdit(0)->text();
            // Moving 20050307 to 20050115 puts it before 20050201, so the list is sorted anew and
            // the mark passes to 20050201, now the latest date.
            EnterSetting(ed, "2005", "1", "15", {"10", "12"});
        });
        UiTest::Key(settings->DetailsView(), Qt::Key_M, Qt::ControlModifier);
        EXPECT_EQ(Rows(settings), (QStringList{"1-1|20050115|10|12|未使用", "1-1|20050201|1|5|在使用"}));

        // Delete takes both without asking; one log line lists them.
        Select(settings, {0, 1});
        UiTest::Key(settings->DetailsView(), Qt::Key_Delete);
        EXPECT_EQ(settings->ItemCount(), 0);
        EXPECT_EQ(ButtonStates(dlg), "100");

        // Back up: the class row left is selected again.
        UiTest::Key(catalogue->DetailsView(), Qt::Key_Left);
        EXPECT_EQ(Selected(catalogue), QStringList{"1"});
        EXPECT_EQ(ButtonStates(dlg), "000");
        dlg->Button(2)->click();
    });
    item->trigger();
    EXPECT_EQ(editors, (QStringList{"新增：1-1", "20050307", "修改：1-1 10"}));
    // A modification logs the old and the new date, and the deletion of two settings makes one
    // entry with a line for each.
    EXPECT_EQ(m_log, (QStringList{"704:储量设置：1-1_20050307", "704:储量设置：1-1_20050201",
                                  "704:储量修改：1-1:20050307为20050115",
                                  "704:删除储量：  1-1:20050115\n  1-1:20050201"}));
}

TEST_F(PriceLimitUiTest, TwoPriceKindsShowTwoValueEdits)
{
    CKvMainFrm* frame = StartInventory(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    AddCatalogue();
    // This option sets the number of sale price kinds; it must be changed before the dialog is
    // built for the editor to offer two values.
    Db()->Execute(QStringLiteral("Update SysCsTab Set CSVAL = '2' Where CS = 5 And CSN = 12"));
    CPriceLimitDlg dlg(Db(), kSalePrices, frame);
    dlg.show();
    // Row 1 is the item with code 2. Row 0 is a class, for which no setting can be entered.
    dlg.Catalogue()->SelectOnly(1);
    EXPECT_EQ(dlg.Settings()->Item(), "2");
    int values = 0;
    // Stands in for the modal editor: it notes how many values the editor offers and cancels, so
    // nothing is stored.
    dlg.Settings()->m_runEditor = [&](CPriceLimitEditDlg& ed) {
        values = ed.ValueCount();
        return int(QDialog::Rejected);
    };
    dlg.Button(1071)->click();
    EXPECT_EQ(values, 2);
    EXPECT_EQ(dlg.Settings()->ColumnCount(), 5);
    dlg.reject();
}
