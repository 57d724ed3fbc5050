// A purchase bill typed, saved, reopened and deleted in the running main
// window, as the clerk does it.
#include "startup_fixture.h"

#include "core/app/message_sink.h"
#include "core/calendar/local_date.h"
#include "core/session/command_ids.h"
#include "forms_ui/form_child_frm.h"
#include "forms_ui/form_ui_host.h"
#include "forms_ui/template_list/kv_template_list.h"
#include "hook_sink.h"
#include "inventory/bills/goods_bill_header.h"
#include "inventory/bills/kvon_doc_dj.h"
#include "inventory/bills_ui/goods_bill_dir_dlg.h"
#include "inventory/bills_ui/goods_bill_dir_list.h"
#include "inventory/bills_ui/kvon_view_dj.h"
#include "inventory/catalogue/ch_data_type.h"
#include "inventory/catalogue_ui/goods_catalog_dlg.h"
#include "paint_watch.h"
#include "recording_paint_device.h"
#include "screen_shot.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/out_box.h"
#include "ui_test_util.h"
#include "when_modal.h"

#include <QElapsedTimer>
#include <QImage>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

namespace {

class GoodsBillWindowTest : public StartupTest
{
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        m_clock = SetKvToday([] { return QDate(2005, 3, 15); });
        {
            // The clerk's rights: purchase bills, warehouses, catalogues, ledgers.
            CDaoDatabase file;
            file.Open(login.file);
            for (const char* code : {"0713", "0701", "0702", "0801", "0721", "0806"})
                file.Execute(QStringLiteral("Insert Into PWR (OPNO, PWR) Values ('102', ?)"), {QString::fromLatin1(code)});
        }
        KvInstallWidgets();
        // The clerk: the operator who holds the business rights.
        login.operatorNo = QStringLiteral("102");
        frame = Start();
        ASSERT_TRUE(frame);
        // The modules' tables are made at the login.
        CDaoDatabase* db = app->GetEnv().GetDatabase();
        // One header note for purchases, typed in Chinese.
        db->Execute(QStringLiteral("Delete From SysCsTab Where CS = 5 And CSN = 40"));
        db->Execute(QStringLiteral("Insert Into SysCsTab (CS, CSN, CSNA, CSVAL) Values (5, 40, '', '1')"));
        db->Execute(QStringLiteral("Insert Into SysCsTab (CS, CSN, CSNA, CSVAL) Values (40, 0, '', '备注')"));
        db->Execute(QStringLiteral("Insert Into CH (KNO, NA, ISGOODS, CLAS, TaxRate) Values ('1', '螺钉', '1', 1, 17)"));
        db->Execute(QStringLiteral("Insert Into CH (KNO, NA, ISGOODS, CLAS, TaxRate) Values ('2', '油漆', '1', 1, 17)"));
        db->Execute(QStringLiteral("Insert Into FRD (YW, KNO, NA, ISGOODS, CLAS) Values ('0', '1', '甲厂', '1', 1)"));
        host = std::make_unique<CFormUiHost>(frame.get());
        host->Install();
        frame->resize(1400, 900);
        auto* inventory = dynamic_cast<CChDataType*>(app->FindDataType(7));
        ASSERT_NE(inventory, nullptr);
        list = dynamic_cast<CKvTemplateList*>(inventory->FormList());
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override
    {
        StartupTest::TearDown();
        host.reset();
        SetKvToday(m_clock);
    }

    CKvonDocDj* OpenBill()
    {
        for (const auto& t : KvDocTemplates().Templates())
            if (t->m_nTemplateId == TEMPLATE_GOODS_BILL && !t->GetDocuments().isEmpty())
                return static_cast<CKvonDocDj*>(t->GetDocuments().last());
        return nullptr;
    }
    static CKvonViewDj* ViewOf(CKvonDocDj* doc)
    {
        auto* f = dynamic_cast<CFormChildFrm*>(doc->Frames().value(0));
        return f ? dynamic_cast<CKvonViewDj*>(f->View()) : nullptr;
    }
    // The template box's entry chosen with a key (Ctrl+N new, Ctrl+O open).
    void ChooseEntry(int row, int key)
    {
        list->SelectRow(row);
        UiTest::Key(list->CurrentView(), key, Qt::ControlModifier);
    }
    // Into a cell, the caret at its start or (end) after its text.
    static void GoToCell(CKvonViewDj* view, int row, int id, bool end = false)
    {
        const int column = view->Bill()->GetShownColumnIndex(id);
        ASSERT_GE(column, 0) << id;
        view->MoveToCell(row, column, end ? 999 : 0, FormArea::kText, 0, 0, true);
    }
    static void GoToField(CKvonViewDj* view, const QString& name)
    {
        int row = 0, position = 0;
        bool tail = false;
        ASSERT_TRUE(view->Bill()->FindNoteField(name, row, position, tail));
        view->MoveToCell(row, position, 0, tail ? FormArea::kFoot : FormArea::kHead, 0, 0, true);
    }
    QStringList InfoLines() const
    {
        QStringList lines;
        for (int i = 0; i < frame->OutBox()->List()->count(); ++i)
            lines << frame->OutBox()->List()->item(i)->text();
        return lines;
    }

    std::function<QDate()> m_clock;
    std::unique_ptr<CFormUiHost> host;
    CKvTemplateList* list = nullptr;
};

} // namespace

TEST_F(GoodsBillWindowTest, APurchaseIsTypedSavedReopenedAndDeleted)
{
    CRecordingSink sink;
    ASSERT_EQ(list->ItemText(0, 0), QStringLiteral("购货单"));
    ChooseEntry(0, Qt::Key_N);
    CKvonDocDj* doc = OpenBill();
    ASSERT_NE(doc, nullptr);
    CKvonViewDj* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsEditable());

    // A new purchase starts on the supplier.
    EXPECT_EQ(view->CurrentFieldName(), QStringLiteral("供货方名称"));
    UiTest::Type(view, QStringLiteral("1"));
    UiTest::Key(view, Qt::Key_Return);
    EXPECT_EQ(doc->ShownPartyName(), QStringLiteral("甲厂"));
    // Back on the supplier, the information box shows it.
    GoToField(view, QStringLiteral("供货方名称"));
    EXPECT_TRUE(InfoLines().contains(QStringLiteral("名称：甲厂"))) << InfoLines().join(u'|').toStdString();

    GoToField(view, QStringLiteral("备注"));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("急件"));
    QApplication::sendEvent(view, &commit);

    const struct
    {
        const char* item;
        const char* quantity;
        const char* price;
    } lines[] = {{"1", "10", "2.5"}, {"2", "4", "3"}};
    for (int r = 0; r < 2; ++r) {
        GoToCell(view, r, CKvonDocDj::kItemCode);
        if (r == 1) {
            // Enter on an empty code opens the catalogue to pick from.
            bool shown = false;
            WhenModal<CGoodsCatalogDlg>([&shown](CGoodsCatalogDlg* dlg) {
                shown = true;
                dlg->reject();
            });
            UiTest::Key(view, Qt::Key_Return);
            EXPECT_TRUE(shown);
            EXPECT_EQ(view->CurrentColumnId(), CKvonDocDj::kItemCode);
        }
        UiTest::Type(view, QString::fromLatin1(lines[r].item));
        GoToCell(view, r, CKvonDocDj::kQuantity);
        UiTest::Type(view, QString::fromLatin1(lines[r].quantity));
        GoToCell(view, r, CKvonDocDj::kPrice);
        UiTest::Type(view, QString::fromLatin1(lines[r].price));
        GoToCell(view, r, CKvonDocDj::kAmount);
        // Down from a used last row adds the next line.
        UiTest::Key(view, Qt::Key_Down);
    }
    ASSERT_GE(doc->GetRowCount(), 2);
    const int amount = doc->GetShownColumnIndex(CKvonDocDj::kAmount);
    const int name = doc->GetShownColumnIndex(CKvonDocDj::kItemName);
    EXPECT_EQ(doc->Rows().cell(0, amount), QStringLiteral("25"));
    EXPECT_EQ(doc->Rows().cell(1, amount), QStringLiteral("12"));
    EXPECT_EQ(doc->Rows().cell(1, name), QStringLiteral("油漆"));
    view->viewport()->repaint();
    EXPECT_EQ(view->CapitalAmountText(), QStringLiteral("叁拾柒元整"));

    // Saved with the key, then once more from the menu.
    UiTest::Key(view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(InfoLines().contains(QStringLiteral("存盘成功！"))) << InfoLines().join(u'|').toStdString();
    const QString number = doc->BillHeader().m_sGNo;
    EXPECT_EQ(number, QStringLiteral("000001"));
    GoToCell(view, 1, CKvonDocDj::kQuantity, true);
    UiTest::Key(view, Qt::Key_Backspace);
    UiTest::Type(view, QStringLiteral("5"));
    GoToCell(view, 1, CKvonDocDj::kAmount);
    frame->OutBox()->List()->clear();
    EXPECT_TRUE(frame->Commands().Execute(CommandId::FileSave));
    EXPECT_TRUE(InfoLines().contains(QStringLiteral("存盘成功！")));
    EXPECT_EQ(doc->Rows().cell(1, amount), QStringLiteral("15"));
    doc->OnCloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Reopened from the directory.
    WhenModal<CGoodsBillDirDlg>([](CGoodsBillDirDlg* dlg) {
        ASSERT_EQ(dlg->List()->ItemCount(), 1);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("购货单"));
        dlg->List()->SelectRow(0);
        dlg->List()->OnOpen();
    });
    ChooseEntry(0, Qt::Key_O);
    doc = OpenBill();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->BillHeader().m_sGNo, number);
    EXPECT_EQ(doc->ShownPartyName(), QStringLiteral("甲厂"));
    ASSERT_GE(doc->GetRowCount(), 2);
    EXPECT_EQ(doc->Rows().cell(1, amount), QStringLiteral("15"));
    EXPECT_EQ(doc->BillHeader().m_aNotes.value(0), QStringLiteral("急件"));
    // The row's item opens its ledger, the supplier the account-current ledger.
    view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    GoToCell(view, 0, CKvonDocDj::kQuantity);
    EXPECT_TRUE(view->RunCommand(CommandId::QueryItemLedger));
    EXPECT_TRUE(view->RunCommand(CommandId::QueryAccountLedger));
    for (int id : {152, 161}) {
        bool open = false;
        for (const auto& t : KvDocTemplates().Templates())
            open = open || (t->m_nTemplateId == id && !t->GetDocuments().isEmpty());
        EXPECT_TRUE(open) << id << " " << sink.Texts().join(u'|').toStdString();
    }
    doc->OnCloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Deleted from the directory, which is then closed without a choice.
    bool emptied = false;
    WhenModal<CGoodsBillDirDlg>([&emptied](CGoodsBillDirDlg* dlg) {
        dlg->List()->SelectRow(0);
        dlg->List()->RunCommand(CommandId::Delete);
        emptied = dlg->List()->ItemCount() == 0;
        dlg->reject();
    });
    ChooseEntry(0, Qt::Key_O);
    EXPECT_TRUE(emptied);
    EXPECT_EQ(OpenBill(), nullptr);
    EXPECT_TRUE(sink.Texts().contains(QStringLiteral("真的要删除此单据吗？")));
    CGoodsBillHeader gone;
    EXPECT_FALSE(gone.Load(BILL_PURCHASE, number, app->GetEnv().GetDatabase()));
}

TEST_F(GoodsBillWindowTest, TheKeysAfterAClickGoIntoTheClickedCell)
{
    ChooseEntry(0, Qt::Key_N);
    CKvonDocDj* doc = OpenBill();
    ASSERT_NE(doc, nullptr);
    CKvonViewDj* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    // A click in the middle of a body cell, on the blank lines below the
    // last row too.
    const auto click = [view](int row, int id) {
        const int column = view->Bill()->GetShownColumnIndex(id);
        const QRect cell = view->Geometry().CellRect(row, column, FormArea::kText);
        UiTest::Click(view->viewport(), cell.center() - QPoint(view->horizontalScrollBar()->value(), 0));
    };
    const auto cell = [doc](int row, int id) { return doc->Rows().cell(row, doc->GetShownColumnIndex(id)); };
    // A click on the line under the last row goes into a new line; one on
    // a blank line further down into the same new line.
    const struct
    {
        int row;
        int id;
        const char* keys;
    } steps[] = {{0, CKvonDocDj::kItemCode, "1"},   {0, CKvonDocDj::kQuantity, "10"}, {0, CKvonDocDj::kPrice, "2.5"},
                 {1, CKvonDocDj::kItemCode, "1-3"}, {1, CKvonDocDj::kQuantity, "4"},  {4, CKvonDocDj::kItemCode, "2"}};
    for (const auto& step : steps) {
        click(step.row, step.id);
        UiTest::Type(view, QString::fromLatin1(step.keys));
    }
    ASSERT_EQ(doc->GetRowCount(), 3);
    // Each cell left holds what was typed into it, and its change was taken
    // in: the amount of the first line is computed.
    EXPECT_EQ(cell(0, CKvonDocDj::kItemCode), QStringLiteral("1"));
    EXPECT_EQ(cell(0, CKvonDocDj::kQuantity), QStringLiteral("10"));
    EXPECT_EQ(cell(0, CKvonDocDj::kPrice), QStringLiteral("2.5"));
    EXPECT_EQ(cell(0, CKvonDocDj::kAmount), QStringLiteral("25"));
    EXPECT_EQ(cell(1, CKvonDocDj::kItemCode), QStringLiteral("1-3"));
    EXPECT_EQ(cell(1, CKvonDocDj::kQuantity), QStringLiteral("4"));
    EXPECT_EQ(cell(2, CKvonDocDj::kItemCode), QStringLiteral("2"));
}

// Another program stored a purchase under the number this one proposed:
// the save stores the bill under the next free number and says so, and the
// header, the window and the directory show that number as soon as the
// save ends.
TEST_F(GoodsBillWindowTest, ABillSavedUnderTheNextNumberShowsItAtOnce)
{
    CRecordingSink sink;
    // The whole window on the screen, whose picture is looked at below.
    frame->move(0, 0);
    frame->resize(frame->size().boundedTo(frame->screen()->availableGeometry().size()));
    ChooseEntry(0, Qt::Key_N);
    CKvonDocDj* doc = OpenBill();
    ASSERT_NE(doc, nullptr);
    CKvonViewDj* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    UiTest::Type(view, QStringLiteral("1"));
    GoToCell(view, 0, CKvonDocDj::kItemCode);
    UiTest::Type(view, QStringLiteral("1"));
    GoToCell(view, 0, CKvonDocDj::kQuantity);
    UiTest::Type(view, QStringLiteral("10"));
    GoToCell(view, 0, CKvonDocDj::kPrice);
    UiTest::Type(view, QStringLiteral("2.5"));
    GoToCell(view, 0, CKvonDocDj::kAmount);
    ASSERT_EQ(doc->BillHeader().m_sGNo, QStringLiteral("000001"));
    {
        CDaoDatabase other;
        other.Open(login.file);
        CGoodsBillHeader h;
        h.m_sYw = QStringLiteral("0");
        h.m_sGNo = QStringLiteral("000001");
        h.m_sPt = QStringLiteral("20050314");
        h.m_sPtt = QStringLiteral("03");
        h.m_sDpy = QStringLiteral("2005");
        h.m_sOp0 = QStringLiteral("101");
        h.m_sFNo = QStringLiteral("1");
        ASSERT_TRUE(h.Insert(&other));
    }
    QApplication::processEvents();
    KvScreenShot("bill_number_before_save");

    // While the box stands (its own event loop turning), the header behind
    // it is painted with the number the box names.
    CPaintWatch watch;
    int numberRow = 0, numberPosition = 0;
    bool numberTail = false;
    ASSERT_TRUE(doc->FindNoteField(QStringLiteral("流水号"), numberRow, numberPosition, numberTail));
    const QPoint numberAt = view->Geometry().CellRect(numberRow, numberPosition, FormArea::kHead).center()
                            - QPoint(view->horizontalScrollBar()->value(), 0);
    QApplication::processEvents();
    view->viewport()->installEventFilter(&watch);
    bool paintedUnderTheBox = false;
    {
        CHookSink box([&](const KvMessage& m) {
            sink.Show(m);
            QApplication::processEvents();
            paintedUnderTheBox = watch.painted.contains(numberAt);
            KvScreenShot("bill_number_under_the_box");
            return MsgAnswer::Ok;
        });
        UiTest::Key(view, Qt::Key_S, Qt::ControlModifier);
    }
    view->viewport()->removeEventFilter(&watch);
    EXPECT_TRUE(paintedUnderTheBox) << "the number field was not painted while the box stood";
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("流水号000001已被其他单据占用，本单改用流水号000002存盘！")});
    EXPECT_EQ(doc->BillHeader().m_sGNo, QStringLiteral("000002"));
    // What the window shows: the number field as the screen holds it is
    // the field drawn afresh, once the screen had its moment to catch up.
    KvScreenShot("bill_number_after_save");
    int row = 0, position = 0;
    bool tail = false;
    ASSERT_TRUE(doc->FindNoteField(QStringLiteral("流水号"), row, position, tail));
    const QRect field = view->Geometry().CellRect(row, position, FormArea::kHead);
    const QRect shown = field.translated(-view->horizontalScrollBar()->value(), 0);
    const QPoint at = view->viewport()->mapTo(view->window(), shown.topLeft());
    const auto screenShows = [&] {
        const QImage screen = view->screen()
                                  ->grabWindow(view->window()->winId(), at.x(), at.y(), shown.width(), shown.height())
                                  .toImage();
        return screen == view->viewport()->grab(shown).toImage().convertToFormat(screen.format());
    };
    QElapsedTimer waited;
    waited.start();
    bool same = false;
    while (!(same = screenShows()) && waited.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(same) << "the number field on the screen is not the number stored";
    EXPECT_EQ(dynamic_cast<CFormChildFrm*>(doc->Frames().value(0))->windowTitle(), QStringLiteral("购货单"));
    doc->OnCloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The directory lists both bills, this one under its new number.
    QStringList listed;
    WhenModal<CGoodsBillDirDlg>([&listed](CGoodsBillDirDlg* dlg) {
        for (int i = 0; i < dlg->List()->ItemCount(); ++i)
            listed << dlg->List()->ItemText(i, 0);
        KvScreenShot("bill_number_directory");
        dlg->reject();
    });
    ChooseEntry(0, Qt::Key_O);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("000001"), QStringLiteral("000002")}));
}

// A head field being edited shows its whole value, as it is painted when
// it is not the current one: the month 12, the serial number, the year.
TEST_F(GoodsBillWindowTest, AHeadFieldBeingEditedShowsItsWholeValue)
{
    ChooseEntry(0, Qt::Key_N);
    CKvonDocDj* doc = OpenBill();
    ASSERT_NE(doc, nullptr);
    CKvonViewDj* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    const struct
    {
        const char* field;
        const char* value; // empty: as the new bill proposes it
    } fields[] = {{"开单月", "12"}, {"流水号", ""}, {"开单年", ""}};
    for (const auto& f : fields) {
        const QString name = QString::fromUtf8(f.field);
        int row = 0, position = 0;
        bool tail = false;
        ASSERT_TRUE(doc->FindNoteField(name, row, position, tail)) << f.field;
        if (*f.value)
            doc->SetNoteText(false, row, position, QString::fromUtf8(f.value));
        ASSERT_FALSE(doc->HeadNotes().Text(row, position).isEmpty()) << f.field;
        GoToField(view, name);
        view->viewport()->repaint();
        KvScreenShot(QStringLiteral("goods_bill_field_%1").arg(&f - fields).toLatin1().constData());
        // The edited field is drawn last, over the page.
        CRecordingPaintDevice device(view->viewport()->width(), view->viewport()->height(), 96);
        {
            QPainter p(&device);
            view->DrawPage(&p, view->ScreenSurface());
        }
        const QStringList drawn = device.Texts(device.PageCount() - 1);
        ASSERT_FALSE(drawn.isEmpty());
        EXPECT_EQ(drawn.last(), doc->HeadNotes().Text(row, position)) << f.field;
    }
}
