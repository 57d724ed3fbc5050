/*
 * Opens the ledgers and balance tables the way a user does, from the template box, and checks
 * their rows, menus, drawing and printed text. Run starts the program and stores a small set of
 * parties and money rows, from which the expected figures follow. A test registers the answer to
 * the coming dialog, opens the entry, then fetches the document through OpenDoc and its view
 * through ViewOf. Printing goes to a PDF whose text is read back, and those checks are left out
 * where pdftotext is missing.
 */
#include "accounts/ch_m_data_type.h"
#include "accounts/kvon_doc_money_book.h"
#include "accounts/kvon_doc_money_sheet.h"
#include "accounts/yue_fa_doc.h"
#include "accounts_ui/accounts_forms.h"
#include "accounts_ui/balance_query_dlg.h"
#include "accounts_ui/customer_catalog_dlg.h"
#include "accounts_ui/money_account_list.h"
#include "accounts_ui/money_account_list_dlg.h"
#include "accounts_ui/yue_fa_view.h"
#include "accounts_ui_fixture.h"
#include "catalogue_ui_helpers.h"
#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "forms/kv_doc_template_list.h"
#include "forms_ui/form_child_frm.h"
#include "forms_ui/form_ui_host.h"
#include "forms_ui/forth_view.h"
#include "forms_ui/template_list/kv_template_list.h"
#include "open_form_docs.h"
#include "pdf_text.h"
#include "qstring_printer.h"
#include "recording_paint_device.h"
#include "ui/frame/kv_command_table.h"
#include "ui/list/catalogue_browse_list.h"
#include "ui/print/app_printer.h"
#include "ui_test_util.h"
#include "when_modal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

#include <functional>

namespace {

// The program with the ledgers' rows stored: the supplier 1 "甲厂" with a
// purchase of 1000 and a payment of 400 through account 0001 "现金", the
// customer group 01 "华东" with 01-1 "甲店" (a sale of 500 in February)
// and 01-2 "乙店".
class LedgerFormsTest : public AccountsUiTest
{
protected:
    // Takes things down against the order of their creation: documents while their windows and
    // host still exist, then the host, which was given the frame, and last the base part, which
    // destroys the frame and ends the work. It also runs after a skipped test.
    void TearDown() override
    {
        CloseAllFormDocs();
        m_host.reset();
        AppPrinter().Reset();
        AccountsUiTest::TearDown();
    }
    // Start comes first because both Db() and the host depend on it; if it gives no frame, nothing
    // is stored and the caller's ASSERT_TRUE stops the test.
    CKvMainFrm* Run(const char* operatorNo = "102")
    {
        CKvMainFrm* frame = Start(QString::fromLatin1(operatorNo));
        if (!frame)
            return nullptr;
        m_host = std::make_unique<CFormUiHost>(frame);
        m_host->Install();
        frame->resize(1400, 900);
        // YW, KNO, NA and ISGOODS. The depth CLAS is the number of dashes plus one, so 01 gets 1
        // and 01-2 gets 2. The names are read as UTF-8, the other values being plain ASCII.
        const char* const parties[][4] = {
            {"0", "1", "甲厂", "1"}, {"1", "01", "华东", "0"}, {"1", "01-1", "甲店", "1"}, {"1", "01-2", "乙店", "1"}};
        for (const auto& p : parties)
            Db()->Execute(QStringLiteral("Insert Into FRD (YW, KNO, NA, ISGOODS, CLAS) Values (?, ?, ?, ?, ?)"),
                          {QString::fromLatin1(p[0]), QString::fromLatin1(p[1]), QString::fromUtf8(p[2]),
                           QString::fromLatin1(p[3]), int(QString::fromLatin1(p[1]).count(QLatin1Char('-')) + 1)});
        Db()->Execute(QStringLiteral("Insert Into MONEYDIR (KNO, NA, MNO) Values ('0001', '现金', '')"));
        // YW, date, JNo, FNo, KNo, GNo, F and MY. F is the direction of the amount: the purchase
        // has -1 and its payment 1, both under GNo 000001, so the supplier is owed 1000 and then
        // 600. The sale to 01-1 has 1 and leaves 500 to be received.
        const char* const rows[][8] = {
            {"0", "20050105", "", "1", "", "000001", "-1", "1000"},
            {"0", "20050210", "000001", "1", "0001", "000001", "1", "400"},
            {"1", "20050211", "", "01-1", "", "000002", "1", "500"},
        };
        // The date fills four columns: JT and PT take it whole, JTT and PTT its month, so 20050210
        // gives "02". KNo is filled only for the payment, the one row that moves money through an
        // account.
        for (const auto& r : rows)
            Db()->Execute(QStringLiteral("Insert Into MoneySheet (Yw, JT, JTT, JNo, FNo, Op2, TT, Cer, Op3, KNo, PY, "
                                         "PTT, PT, GNo, F, MY) Values (?, ?, ?, ?, ?, '102', '', '', '', ?, '2005', "
                                         "?, ?, ?, ?, ?)"),
                          {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[1]).mid(4, 2),
                           QString::fromLatin1(r[2]), QString::fromLatin1(r[3]), QString::fromLatin1(r[4]),
                           QString::fromLatin1(r[1]).mid(4, 2), QString::fromLatin1(r[1]),
                           QString::fromLatin1(r[5]), QString::fromLatin1(r[6]).toInt(),
                           QString::fromLatin1(r[7]).toDouble()});
        return frame;
    }
    // Answers the next query dialog of a balance table with the period of
    // 2005 from one month and day to another ("mmdd"), after the check.
    static void AnswerPeriod(const char* from, const char* to, std::function<void(CBalanceQueryDlg*)> check = {})
    {
        // Registered now but run when the dialog opens, after this method has returned. The
        // captures are therefore copies; from and to are copied only as pointers, so pass string
        // literals.
        WhenModal<CBalanceQueryDlg>([from, to, check](CBalanceQueryDlg* dlg) {
            const QString start = QString::fromLatin1(from);
            const QString end = QString::fromLatin1(to);
            // "0201" splits into month 02 and day 01; the year is fixed at 2005, that of the year
            // file.
            const QString values[][2] = {{"1096", "2005"}, {"1097", start.left(2)}, {"1098", start.mid(2)},
                                         {"1099", "2005"}, {"1100", end.left(2)},   {"1101", end.mid(2)}};
            for (const auto& v : values) {
                QLineEdit* edit = dlg->Edit(v[0].toInt());
                edit->clear();
                UiTest::Type(edit, v[1]);
            }
            // The check sees the dialog with the period typed in but not yet confirmed, the last
            // moment at which its other settings can be read.
            if (check)
                check(dlg);
            dlg->OkButton()->click();
        });
    }
    // The accounts tab's form list.
    CKvTemplateList* FormList()
    {
        // A failed cast at either step gives null, which the callers assert on.
        auto* module = dynamic_cast<CFormDataType*>(m_app->FindDataType(CChMDataType::kModuleId));
        return module ? dynamic_cast<CKvTemplateList*>(module->FormList()) : nullptr;
    }
    // Opens the entry of the template box as the user does: selects its
    // row and presses Enter.
    void OpenEntry(const QString& caption)
    {
        // An ASSERT in a helper leaves only the helper, not the test. The test still stops,
        // because OpenDoc then finds no document and returns null, which is asserted next.
        CKvTemplateList* list = FormList();
        ASSERT_NE(list, nullptr);
        // Column 3 holds the caption. If two rows had the same one, the later would be taken.
        int row = -1;
        for (int i = 0; i < list->ItemCount(); ++i)
            if (list->ItemText(i, 3) == caption)
                row = i;
        ASSERT_GE(row, 0) << caption.toStdString();
        list->ClearSelection();
        list->SelectRow(row);
        UiTest::Key(list->DetailsView(), Qt::Key_Return);
    }
    // Gives the last document of the template, which matters where a test opens one ledger after
    // another. Null when none is open or when it is not a Doc.
    template <class Doc>
    Doc* OpenDoc(int templateId)
    {
        for (const auto& t : KvDocTemplates().Templates())
            if (t->m_nTemplateId == templateId && !t->GetDocuments().isEmpty())
                return dynamic_cast<Doc*>(t->GetDocuments().last());
        return nullptr;
    }
    // Needs a document that has a frame, and a CFormChildFrm as the first one; the cast is not
    // checked.
    static CForthView* ViewOf(CKvDoc* doc)
    {
        return dynamic_cast<CFormChildFrm*>(doc->Frames().first())->View();
    }
    // Takes a column id and looks up where that column is shown. For a hidden column the position
    // is negative, and value() then gives an empty string for each row instead of failing.
    static QStringList Column(const CKvDoc* doc, int id)
    {
        QStringList out;
        const int p = doc->GetShownColumnIndex(id);
        for (const QStringList& row : doc->Rows())
            out << row.value(p);
        return out;
    }
    // Prints the view to a PDF file; the text of its pages.
    QStringList Print(CForthView* view)
    {
        const QString pdf = m_dir.file(QStringLiteral("out.pdf"));
        // The file name is set on the printer that EnsurePrinter provides, so it has to follow
        // that call and come before the print command. A failure on the way returns no pages,
        // which the callers notice when they compare the page count.
        AppPrinter().Reset();
        if (!AppPrinter().EnsurePrinter())
            return {};
        AppPrinter().Printer()->setOutputFileName(pdf);
        if (!view->RunCommand(CommandId::FilePrintDirect))
            return {};
        return PdfPageTexts(pdf);
    }

    // Created by Run once there is a frame, and released in TearDown before that frame goes.
    std::unique_ptr<CFormUiHost> m_host;
};

} // namespace

TEST_F(LedgerFormsTest, TheTemplateBoxListsTheLedgersByRight)
{
    ASSERT_TRUE(Run());
    CKvTemplateList* list = FormList();
    ASSERT_NE(list, nullptr);
    QStringList captions;
    // The captions are compared as one list, so a form that is added, missing or moved fails the
    // test as much as a renamed one.
    for (int i = 0; i < list->ItemCount(); ++i)
        captions << list->ItemText(i, 3);
    // The settlement bills first, then the ledgers, then the party browse
    // forms, one per party type.
    EXPECT_EQ(captions, (QStringList{"应付账款结算", "应收账款结算", "货款往来账", "应付账款余额及发生额表",
                                     "应收账款余额及发生额表", "货币资金账", "购货客户查询", "销货客户查询",
                                     "零售点查询", "存货领用单位查询"}));
}

TEST_F(LedgerFormsTest, AccountLedgerFromTheTemplateBoxPrints)
{
    ASSERT_TRUE(Run());
    bool picked = false;
    // The catalogue opens while OpenEntry is still handling the Enter key, so its answer must be
    // in place beforehand. The flag proves that it really came up.
    WhenModal<CCustomerCatalogDlg>([&picked](CCustomerCatalogDlg* dlg) {
        picked = true;
        EXPECT_EQ(dlg->TypeCombo()->currentText(), QStringLiteral("购货客户"));
        EXPECT_EQ(dlg->List()->ItemCount(), 1);
        EXPECT_EQ(dlg->List()->ItemText(0, 1), QStringLiteral("甲厂"));
        EXPECT_TRUE(dlg->StyleRadio(1)->isChecked());
        dlg->Button(1053)->click();
    });
    OpenEntry(QStringLiteral("货款往来账"));
    EXPECT_TRUE(picked);
    auto* doc = OpenDoc<CKvonDocMoneySheet>(ChMFormKinds::kAccountLedger);
    ASSERT_NE(doc, nullptr);
    // 1000 from the purchase, then 1000 - 400 = 600. Both rows carry GNo 000001, so the balance
    // per bill runs the same way here.
    EXPECT_EQ(Column(doc, CKvonDocMoneySheet::Balance), (QStringList{"1000", "600"}));
    EXPECT_EQ(Column(doc, CKvonDocMoneySheet::BillBalance), (QStringList{"1000", "600"}));

    // The skip comes after the checks of the rows, which are thus made on machines without
    // pdftotext too.
    if (!HasPdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    const QStringList pages = Print(ViewOf(doc));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("往来账"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("(1)甲厂"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("600.00"))) << pages[0].toStdString();
}

TEST_F(LedgerFormsTest, TheGoodsBillLinkOpensThePartysLedgerWithoutAsking)
{
    ASSERT_TRUE(Run());
    // No answer is registered for a catalogue, as this party exists and its ledger must open
    // directly.
    ASSERT_TRUE(AccountsForms::OpenPartyLedger(0, QStringLiteral("1")));
    auto* doc = OpenDoc<CKvonDocMoneySheet>(ChMFormKinds::kAccountLedger);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->ShownPartyName(), QStringLiteral("甲厂"));
    // A party that is not there: the catalogue asks, and its cancel opens nothing.
    WhenModal<CCustomerCatalogDlg>([](CCustomerCatalogDlg* dlg) { dlg->Button(1066)->click(); });
    EXPECT_FALSE(AccountsForms::OpenPartyLedger(0, QStringLiteral("9")));
    // Asked again, the party is picked with the chronological kind.
    WhenModal<CCustomerCatalogDlg>([](CCustomerCatalogDlg* dlg) {
        EXPECT_EQ(CatalogueUi::Selected(dlg->List()), QStringList{"1"});
        // Style 2 is the choice that arrives in the document as ByDate.
        dlg->StyleRadio(2)->click();
        UiTest::Key(dlg->List()->DetailsView(), Qt::Key_Return);
    });
    ASSERT_TRUE(AccountsForms::OpenPartyLedger(0, QStringLiteral("9")));
    doc = OpenDoc<CKvonDocMoneySheet>(ChMFormKinds::kAccountLedger);
    ASSERT_NE(doc, nullptr);
    // The ledger belongs to the party picked in the catalogue, not to the code 9 that was asked
    // for.
    EXPECT_EQ(doc->PartyCode(), QStringLiteral("1"));
    EXPECT_EQ(doc->GetLedgerKind(), CKvonDocMoneySheet::ByDate);
    EXPECT_EQ(Column(doc, CKvonDocMoneySheet::Balance), (QStringList{"1000", "600"}));
    // By date there is still a running balance, but the balance per bill stays empty in both rows.
    EXPECT_EQ(Column(doc, CKvonDocMoneySheet::BillBalance), (QStringList{"", ""}));
}

TEST_F(LedgerFormsTest, MoneyLedgerFromTheTemplateBoxPrints)
{
    // Operator 103 lacks "0802": the list picks but offers no maintenance.
    ASSERT_TRUE(Run("103"));
    bool picked = false;
    WhenModal<CMoneyAccountListDlg>([&picked](CMoneyAccountListDlg* dlg) {
        picked = true;
        EXPECT_TRUE(dlg->IsPicking());
        EXPECT_FALSE(dlg->List()->IsCommandAllowed(CommandId::New));
        EXPECT_FALSE(dlg->List()->IsCommandAllowed(CommandId::Delete));
        // Row 0 is the account 0001 stored by Run. Picking it works although adding and deleting
        // are not allowed.
        dlg->List()->SelectRow(0);
        dlg->accept();
    });
    OpenEntry(QStringLiteral("货币资金账"));
    EXPECT_TRUE(picked);
    auto* doc = OpenDoc<CKvonDocMoneyBook>(ChMFormKinds::kMoneyLedger);
    ASSERT_NE(doc, nullptr);
    // Only the payment names account 0001, so the purchase does not appear here. The 400 that
    // reduced the debt to the supplier is money leaving the account, hence a credit.
    EXPECT_EQ(Column(doc, CKvonDocMoneyBook::Party), QStringList{"(1)甲厂"});
    EXPECT_EQ(Column(doc, CKvonDocMoneyBook::Credit), QStringList{"400"});

    if (!HasPdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    const QStringList pages = Print(ViewOf(doc));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("货币资金账"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("(0001)现金"))) << pages[0].toStdString();
}

TEST_F(LedgerFormsTest, ReceivablesTableFromTheTemplateBoxMovesThroughTheGroupsAndPrints)
{
    ASSERT_TRUE(Run());
    // Also checks that the dialog starts with the next level only, on which the single row
    // expected below depends.
    AnswerPeriod("0201", "0228", [](CBalanceQueryDlg* dlg) { EXPECT_TRUE(dlg->NextLevelButton()->isChecked()); });
    OpenEntry(QStringLiteral("应收账款余额及发生额表"));
    auto* doc = OpenDoc<CYueFaDoc>(ChMFormKinds::kReceivables);
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CYueFaView*>(ViewOf(doc));
    ASSERT_NE(view, nullptr);
    // Only the group is listed at the top level, with the figures of its members: 500 from 01-1
    // and nothing from 01-2.
    EXPECT_EQ(Column(doc, CYueFaDoc::Code), QStringList{"01"});
    EXPECT_EQ(Column(doc, CYueFaDoc::Closing), QStringList{"500"});

    // The context menu: the table's commands in front of cut, refresh in
    // front of select all.
    QMenu* menu = view->ContextMenu();
    view->UpdateContextMenu();
    QStringList texts;
    // The text after the tab is the shortcut, cut off so that only the captions are compared.
    for (QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text().section(QLatin1Char('\t'), 0, 0));
    const qsizetype at = texts.indexOf(QStringLiteral("子目余额"));
    // indexOf gives -1 for a missing entry, and the slice taken next would then not start at the
    // table's commands.
    ASSERT_GE(at, 0);
    EXPECT_EQ(texts.mid(at, 9), (QStringList{"子目余额", "后退", "-", "下级同级账户", "所有下级账户", "-",
                                            "去掉零发生额的账户", "-", "剪切(&T)"}));
    // Two missing entries cannot pass as a match: -1 + 1 is 0, while the right side would be -1.
    EXPECT_EQ(texts.indexOf(QStringLiteral("刷新")) + 1, texts.indexOf(QStringLiteral("全选(&L)")));
    // On the top-level row: down yes, back no.
    EXPECT_FALSE(view->IsContextCommandEnabled(CommandId::LevelUp));
    ASSERT_TRUE(view->IsContextCommandEnabled(CommandId::LevelDown));

    // Ctrl+PageDown enters the group on the current row, so the document's party changes from none
    // to 01. Its members have nothing below them, which is why the command is off afterwards.
    UiTest::Key(view, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(doc->PartyCode(), QStringLiteral("01"));
    EXPECT_EQ(Column(doc, CYueFaDoc::Code), (QStringList{"01-1", "01-2"}));
    EXPECT_FALSE(view->IsContextCommandEnabled(CommandId::LevelDown));

    // 01-2 has no amounts at all and drops out, while 01-1 stays because of its sale in February,
    // inside the period.
    EXPECT_TRUE(view->RunCommand(CommandId::DropIdleAccounts));
    EXPECT_EQ(Column(doc, CYueFaDoc::Code), QStringList{"01-1"});
    EXPECT_TRUE(view->Commands().IsChecked(CommandId::DropIdleAccounts));

    // A condition and not GTEST_SKIP, because the way back up and the all-levels table still have
    // to be checked.
    if (HasPdfToText()) {
        const QStringList pages = Print(view);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages[0].contains(QStringLiteral("应收账款余额及发生额表"))) << pages[0].toStdString();
        EXPECT_TRUE(pages[0].contains(QStringLiteral("2005年02月01日至2005年02月28日"))) << pages[0].toStdString();
        EXPECT_TRUE(pages[0].contains(QStringLiteral("甲店"))) << pages[0].toStdString();
        // The row's debit and closing balance, and the same in the totals row.
        EXPECT_EQ(pages[0].count(QStringLiteral("500.00")), 4) << pages[0].toStdString();
        EXPECT_TRUE(pages[0].contains(QStringLiteral("合"))) << pages[0].toStdString();
    }

    // Ctrl+PageUp leaves the group again: an empty party code is the top level, and the cursor is
    // on row 0, where the group was entered.
    UiTest::Key(view, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(doc->PartyCode(), QString());
    EXPECT_EQ(view->CurrentRow(), 0);
    EXPECT_TRUE(view->RunCommand(CommandId::AllLevelAccounts));
    // With 01 listed beside 01-1 a column sum would take in the same 500 twice; this mode shows no
    // totals row.
    EXPECT_FALSE(doc->ShowsTotals());
}

TEST_F(LedgerFormsTest, TheQueryDialogRefusesAndBrowsesAtTheParentGroup)
{
    ASSERT_TRUE(Run());
    CRecordingSink sink;
    // Shown and not run modally, so the test itself can press OK, see the refusal and carry on
    // with the same dialog. The 1 and 0 after the code are the opposites of the values read back
    // at the end.
    CBalanceQueryDlg dlg(m_app->Session(), QStringLiteral("1"), QStringLiteral("20050201"), QStringLiteral("20050228"),
                         QStringLiteral("01-2"), 1, 0, m_frame.get());
    dlg.show();
    // 01-2 has nothing below it.
    dlg.OkButton()->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(sink.Last(), QStringLiteral("代码“01-2”不是一个客户组，请重输！"));
    EXPECT_EQ(sink.Messages().last().caption, QStringLiteral("朔禾岚软件"));
    // The refusal puts the focus on the code field, ready for another code to be typed.
    EXPECT_EQ(dlg.focusWidget(), dlg.Edit(1095));

    // "浏览..." opens the customers' catalogue on the group 01, the parent
    // of the typed code; opening the group takes it.
    bool browsed = false;
    WhenModal<CCustomerCatalogDlg>([&browsed](CCustomerCatalogDlg* d) {
        browsed = true;
        EXPECT_EQ(d->TypeCombo()->currentText(), QStringLiteral("销货客户"));
        EXPECT_FALSE(d->TypeCombo()->isEnabled());
        EXPECT_FALSE(d->StyleRadio(1)->isVisible());
        EXPECT_EQ(CatalogueUi::Selected(d->List()), QStringList{"01"});
        d->Button(1053)->click();
    });
    // The answer is registered above because the catalogue opens within this click. On return the
    // group's code has replaced 01-2 in the field.
    dlg.BrowseButton()->click();
    EXPECT_TRUE(browsed);
    EXPECT_EQ(dlg.Edit(1095)->text(), QStringLiteral("01"));
    dlg.AllLevelsButton()->setChecked(true);
    dlg.DropIdleBox()->setChecked(true);
    // Accepted this time, since 01 has 01-1 and 01-2 below it.
    dlg.OkButton()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Code(), QStringLiteral("01"));
    EXPECT_EQ(dlg.NextLevel(), 0);
    EXPECT_EQ(dlg.DropIdle(), 1);
}

TEST_F(LedgerFormsTest, ThePayablesTableShowsEachSuppliersNameTheCurrentRowsToo)
{
    ASSERT_TRUE(Run());
    // A second supplier makes a row that is not the current one, so both ways of drawing a row are
    // covered.
    Db()->Execute(QStringLiteral("Insert Into FRD (YW, KNO, NA, ISGOODS, CLAS) Values ('0', '2', '乙厂', '1', 1)"));
    // A purchase of 300 on 20 January with the same direction, -1, as the one stored by Run.
    Db()->Execute(QStringLiteral("Insert Into MoneySheet (Yw, JT, JTT, JNo, FNo, Op2, TT, Cer, Op3, KNo, PY, PTT, PT, "
                                 "GNo, F, MY) Values ('0', '20050120', '01', '', '2', '102', '', '', '', '', '2005', "
                                 "'01', '20050120', '000002', -1, 300)"));
    // The period starts in January, so it takes in the purchases of both suppliers and the payment
    // in February.
    AnswerPeriod("0101", "0228");
    OpenEntry(QStringLiteral("应付账款余额及发生额表"));
    auto* doc = OpenDoc<CYueFaDoc>(ChMFormKinds::kPayables);
    ASSERT_NE(doc, nullptr);
    CForthView* view = ViewOf(doc);
    // The name column is hidden: the code column shows the names, on the
    // current row (the first) as on the others.
    ASSERT_LT(doc->GetShownColumnIndex(CYueFaDoc::Name), 0);
    // The cell is later found by its shown position, which is not the column id.
    const int code = doc->GetShownColumnIndex(CYueFaDoc::Code);
    // The document's rows hold the codes 1 and 2; the names come in only when the cells are drawn,
    // which is why the drawing itself is examined below.
    ASSERT_EQ(Column(doc, CYueFaDoc::Code), (QStringList{"1", "2"}));
    ASSERT_EQ(view->CurrentRow(), 0);
    ASSERT_EQ(view->CurrentColumn(), code);
    CRecordingPaintDevice device(3000, 3000, 96);
    {
        // The painter lives in a block of its own, so painting has ended before the recorded page
        // is read.
        QPainter p(&device);
        view->DrawPage(&p, view->ScreenSurface());
    }
    const CRecordingPaintDevice::Page& page = device.PageAt(device.PageCount() - 1);
    const CGridGeometry& g = view->Geometry();
    // Exactly one text may lie in the cell. A code drawn along with the name, or in its place,
    // would fail on the current row as well as on the other.
    EXPECT_EQ(page.TextsIn(g.CellRect(0, code, FormArea::kText)), QStringList{"甲厂"});
    EXPECT_EQ(page.TextsIn(g.CellRect(1, code, FormArea::kText)), QStringList{"乙厂"});
}
