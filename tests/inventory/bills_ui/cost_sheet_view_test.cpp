#include "../catalogue/inventory_fixture.h"

#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "forms/form_list_window.h"
#include "forms/form_services.h"
#include "forms_ui/form_child_frm.h"
#include "forms_ui/form_ui_host.h"
#include "inventory/bills/kvon_doc_ben.h"
#include "inventory/bills_ui/cost_sheet_dlg.h"
#include "inventory/bills_ui/cost_sheet_list.h"
#include "inventory/bills_ui/cost_sheet_ui.h"
#include "inventory/bills_ui/inventory_ui_services.h"
#include "inventory/bills_ui/kvon_view_ben.h"
#include "log_lines.h"
#include "scoped_user_settings.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/out_box.h"
#include "when_modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QListWidget>

namespace {

// The module's form list with the cost computation sheet selected.
class SheetSelected final : public IFormListWindow
{
public:
    // There is always exactly one selected position, so the module never meets an empty selection.
    QList<int> GetSelectedPositions() const override { return {position}; }
    void Refill() override {}
    void SelectPosition(int) override {}
    int GetViewStyle() const override { return 0; }
    void SetViewStyle(int) override {}
    // SetUp() replaces the 0 with the place where the module lists the sheet.
    int position = 0;
};

// The main window with the inventory module and its cost sheet kind; item
// 1 bought and sold in March.
class CostSheetViewTest : public InventoryYearTest
{
protected:
    void AddModules() override
    {
        // Comes before the base call so that the sheet's kind is already installed when the
        // inventory module is added.
        CostSheetUi::Install();
        InventoryYearTest::AddModules();
    }
    void SetUp() override
    {
        InventoryYearTest::SetUp();
        frame = std::make_unique<CKvMainFrm>(app);
        ASSERT_TRUE(frame->Create());
        host = std::make_unique<CFormUiHost>(frame.get());
        host->Install();
        frame->resize(1600, 900);
        frame->show();
        int templateId = 0;
        CFormEntry entry;
        // Looks for template 151 by its id, so the test does not depend on where the module lists
        // the form. The loop ends when the module has no further entry.
        for (int p = 0; module->GetFormEntryAt(p, templateId, entry); ++p)
            if (templateId == 151)
                list.position = p;
        // The module is given the address of a fixture member, which is why TearDown() takes it
        // back.
        module->SetFormList(&list);
        Exec(QStringLiteral("Insert Into CH (KNO, NA, ISGOODS, CLAS, BEN) Values ('1', '螺钉', '1', 1, 2.5)"));
        // Each text holds five values. The first two are quoted already and go into the statement
        // as they are; the other three are converted to numbers and bound. The purchase is 4 units
        // for 10, and the sale is 3 units whose cost is still 0.
        for (const char* line : {"'0', '000001', 1, 4, 10", "'1', '000001', -1, 3, 0"})
            Exec(QStringLiteral("Insert Into P3 (YW, GNO, PTT, PT, CNO, KNO, Rn, F, NU, MY) "
                                "Values (%1, '03', '20260305', '01', '1', 1, ?, ?, ?)")
                     .arg(QString::fromLatin1(line).section(u',', 0, 1)),
                 {QString::fromLatin1(line).section(u',', 2, 2).toInt(),
                  QString::fromLatin1(line).section(u',', 3, 3).toDouble(),
                  QString::fromLatin1(line).section(u',', 4, 4).toDouble()});
    }
    // Documents are closed first and their deferred deletions carried out while the window still
    // exists. Then the module lets go of the list, and the services and the window are destroyed.
    // Clearing the global host keeps the next test from finding this one's.
    void TearDown() override
    {
        for (const auto& t : KvDocTemplates().Templates())
            for (CKvDoc* doc : t->GetDocuments())
                doc->OnCloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        module->SetFormList(nullptr);
        host.reset();
        frame.reset();
        FormServices::SetHost(nullptr);
        InventoryYearTest::TearDown();
    }
    // Gives null for a missing document, for one without a window and for a view of another class,
    // so a test needs one check for all three.
    CKvonViewBen* ViewOf(CKvDoc* doc)
    {
        auto* child = doc ? dynamic_cast<CFormChildFrm*>(doc->Frames().value(0)) : nullptr;
        return child ? qobject_cast<CKvonViewBen*>(child->View()) : nullptr;
    }
    // The last document of the template, or null if there is none. The cast relies on template 151
    // making documents of this class.
    CKvonDocBen* Sheet()
    {
        const QList<CKvDoc*> docs = module->FindTemplate(151)->GetDocuments();
        return docs.isEmpty() ? nullptr : static_cast<CKvonDocBen*>(docs.last());
    }
    // The output window's lines from top to bottom; the tests read the item's details at the top
    // and the latest message at the end.
    QStringList InfoLines() const
    {
        QStringList lines;
        for (int i = 0; i < frame->OutBox()->List()->count(); ++i)
            lines << frame->OutBox()->List()->item(i)->text();
        return lines;
    }

    ScopedUserSettings userSettings;
    SheetSelected list;
    std::unique_ptr<CKvMainFrm> frame;
    std::unique_ptr<CFormUiHost> host;
    CRecordingSink sink;
    LogLines log;
    // The real cost-sheet list, please-wait popup and progress bar.
    CInventoryUiServices ui;
    // Must stay declared after ui, to which it refers: members are built in this order and
    // destroyed in reverse, so the services are withdrawn before the object goes away.
    KvScopedUiServices<IInventoryUiServices> installedUi{ui};
};

TEST_F(CostSheetViewTest, NewFromTheListCostsTheMonthAsEditedAndSaved)
{
    module->NewForm();
    CKvonDocBen* doc = Sheet();
    ASSERT_NE(doc, nullptr);
    CKvonViewBen* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    // No month was given; the sheet comes up for the month of the two lines inserted in SetUp().
    EXPECT_EQ(doc->Month(), 3);
    EXPECT_EQ(view->Layout().totalsRows, 1);
    QApplication::processEvents();

    // Only the issue cost and amount take typing; the row count is fixed.
    const int quantity = doc->GetShownColumnIndex(CKvonDocBen::kQuantity);
    const int cost = doc->GetShownColumnIndex(CKvonDocBen::kIssueUnitCost);
    EXPECT_FALSE(view->IsCellEditable(0, quantity, FormArea::kText));
    EXPECT_FALSE(view->CanAutoAppendRow());
    view->MoveToCell(0, cost, 0, FormArea::kText, 0, 0, true);
    // Moving onto the row fills the output window with the item's details; the reference cost is
    // the 2.5 stored with the item.
    EXPECT_EQ(InfoLines().mid(0, 4), (QStringList{"代码：1", "名称：螺钉", "是存货吗：是", "参考成本：        2.50"}));
    view->LoadCurrentCell();
    // Clears the old figure from the cell before typing, so that the new one replaces it and is
    // not added to it.
    for (int i = 0; i < 12; ++i)
        view->DeleteChar(false);
    view->TypeText(QStringLiteral("4"));
    // Saved with the edit still open in the cell.
    EXPECT_TRUE(view->RunCommand(CommandId::FileSave));
    // The 3 units sold at the typed cost of 4 give 12. The typed figure reached the table without
    // the cell being left first.
    EXPECT_EQ(Rows(QStringLiteral("Select MY From P3 Where YW = '1'")), QStringList{"12"});
    EXPECT_EQ(Rows(QStringLiteral("Select CSN, CSVAL From SysCsTab Where CS = 6")), QStringList{"3|101"});
    EXPECT_EQ(InfoLines().last(), "存盘成功！");
    // The wait popup and the progress bar are gone with the work.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && qobject_cast<QDialog*>(w)) << w->metaObject()->className();

    // Leaving a changed amount fills the unit cost.
    const int amount = doc->GetShownColumnIndex(CKvonDocBen::kIssueAmount);
    view->MoveToCell(0, amount, 0, FormArea::kText, 0, 0, true);
    view->LoadCurrentCell();
    for (int i = 0; i < 12; ++i)
        view->DeleteChar(false);
    view->TypeText(QStringLiteral("15"));
    // The move away from the amount is what sets off the calculation: 15 for 3 units makes 5 a
    // unit.
    view->MoveToCell(0, cost, 0, FormArea::kText, 0, 0, true);
    EXPECT_EQ(doc->ShownCell(0, CKvonDocBen::kIssueUnitCost), "5");
}

TEST_F(CostSheetViewTest, OpenShowsTheCostSheetListAndTheChosenMonth)
{
    // Both rows are needed: the amount is what the sheet will show, and the settings row puts
    // March on the list of months. The 7.5 is the purchase cost of 10 / 4 = 2.5 a unit for 3
    // units.
    Exec(QStringLiteral("Update P3 Set MY = 7.5 Where YW = '1'"));
    Exec(QStringLiteral("Insert Into SysCsTab (CS, CSN, CSNA, CSVAL) Values (6, 3, '', '101')"));
    WhenModal<CCostSheetDlg>([](CCostSheetDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "出库成本计算表");
        EXPECT_EQ(dlg->List()->ItemCount(), 1);
        // The single month is selected on opening, so OK can be clicked right away.
        dlg->OkButton()->click();
    });
    module->OpenForm();
    CKvonDocBen* doc = Sheet();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsOpened());
    EXPECT_EQ(doc->ShownCell(0, CKvonDocBen::kIssueAmount), "7.5");
    ASSERT_NE(ViewOf(doc), nullptr);
    EXPECT_TRUE(ViewOf(doc)->IsEditable());
    // The view recognises the note by its name in sNote and writes the text to print into sWords.
    CFormHeadNote time;
    time.sNote = QStringLiteral("时间");
    ViewOf(doc)->FormatNoteField(time);
    EXPECT_EQ(time.sWords, "2026 年 3 月");
}

} // namespace
