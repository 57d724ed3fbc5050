// The main road through the running program, driven only as a user drives
// it: menus, dialogs, keys and typed text. Each step checks what the user
// reads against a small table of expected figures; a failure names its step.
#include "main_road_program.h"

#include <gtest/gtest.h>

namespace {

using namespace MainRoadSteps;
using MainRoadTest = MainRoadProgram;

} // namespace

// The steps form one test because they work on one set of data files: a step reads what the
// earlier ones stored, so neither the order nor the figures can change alone. ASSERT stands mostly
// where the rest needs the result, EXPECT where a wrong figure need not stop the run. A WhenModal
// handler is registered before the click, key or menu choice that opens its dialog, and locals it
// captures by reference are read after that call.
TEST_F(MainRoadTest, FromAnEmptyFileThroughSettingsAPurchaseBackupRestoreAndTheNextYear)
{
    {
        SCOPED_TRACE("step 1: an empty data folder; an account set with a 2026 year file through the login form; 101");
        const QString books = m_dir.file(QStringLiteral("books"));
        StartInNewAccountSet(books, QStringLiteral("2026"));
        // An ASSERT inside StartInNewAccountSet returns from that helper alone, not from the test.
        // Without this check the steps below would go on after a failed login.
        if (HasFatalFailure())
            return;
        const struct { QString what, expected; } session[] = {
            {m_app->GetEnv().GetFilePath(), books + QStringLiteral("/2026.chd")},
            {m_app->GetEnv().GetOperatorNo(), QStringLiteral("101")},
            {QString::number(m_app->GetEnv().GetYear()), QStringLiteral("2026")},
        };
        for (const auto& s : session)
            EXPECT_EQ(s.what, s.expected);
    }

    {
        SCOPED_TRACE("step 1b: the unit name through 年度文件信息");
        // The same pattern comes back in the later steps: the handler that answers the dialog is
        // set up first, then Choose opens the dialog and the checks follow.
        WhenModal<CYearFileInfoDlg>([](CYearFileInfoDlg* dlg) {
            dlg->UnitEdit()->clear();
            UiTest::Type(dlg->UnitEdit(), QStringLiteral("朔禾商贸"));
            static_cast<QPushButton*>(dlg->OkButton())->click();
        });
        ASSERT_TRUE(Choose(*m_frame, QStringLiteral("系统"), QStringLiteral("年度文件信息")));
        // The name is checked in the environment and in the window title. From the title the first
        // section call takes what follows the full-width colon, the second what stands before the
        // next "(", so a title ending in "：朔禾商贸(…" gives 朔禾商贸.
        const struct { QString what, expected; } shown[] = {
            {m_app->GetEnv().GetUnitName(), QStringLiteral("朔禾商贸")},
            {m_frame->windowTitle().section(QStringLiteral("："), 1).section(QLatin1Char('('), 0, 0),
             QStringLiteral("朔禾商贸")},
        };
        for (const auto& s : shown)
            EXPECT_EQ(s.what, s.expected);
    }

    {
        SCOPED_TRACE("step 2: two warehouses as the clerk who keeps the settings");
        // Operator 102 stays logged in until the restore in step 3. The bill directory in step 3d
        // and the list of costed months therefore expect 102.
        LogInAs(QStringLiteral("102"));
        // The first row is there without being entered. The second is typed with code 2 and listed
        // as 02, the form in which the move bill later names its target warehouse.
        EXPECT_EQ(Warehouses({{QStringLiteral("2"), QStringLiteral("东库")}}),
                  (QStringList{"01|仓库(一)", "02|东库"}));
    }

    {
        SCOPED_TRACE("step 2b: a class and two items, the second a pasted copy; opening balances");
        const QStringList rows = AddItems();
        // The copy takes the next code in the class, 1-2, puts 复件： before the name and keeps the
        // reference cost, typed as 2.5 and listed as 2.50. The bills below refer to the items by
        // these codes.
        EXPECT_EQ(rows, (QStringList{"1-1|苹果|存货|2.50", "1-2|复件：苹果|存货|2.50"}));

        // The two rows are filled in different ways. The first gets quantity and amount, which
        // gives the unit cost 25 / 10 = 2.50; the second gets quantity and unit cost, which gives
        // the amount 4 × 3 = 12.00.
        EXPECT_EQ(OpeningBalances({{0, {{1057, QStringLiteral("10")}, {1059, QStringLiteral("25")}}},
                                   {1, {{1057, QStringLiteral("4")}, {1058, QStringLiteral("3")}}}}),
                  (QStringList{"1-1|苹果|10|2.50|25.00", "1-2|复件：苹果|4|3.00|12.00"}));
    }

    {
        SCOPED_TRACE("step 2c: the item ledger of the first item");
        // The outer list runs in the order of the items in class 1, so its index is the row
        // ItemLedger selects. The cells are the shown text, in which 25.00 appears as 25.
        ExpectItemLedgers({
            {"期 初 余 额|10|25"},
            {"期 初 余 额|4|12"},
        });
    }

    {
        SCOPED_TRACE("step 2d: two suppliers, two customers and a money account under the current-accounts tab");
        m_frame->TemplateBox()->SelectModule(1);
        const QStringList parties = AddParties();
        // Codes start at 1 again for the other party type, so code 1 is both the supplier 东方 and
        // the customer 南湖. The form of a bill decides which one is meant: the purchase ledger line
        // reads 从东方购进, the sale line 销往南湖.
        EXPECT_EQ(parties, (QStringList{"购货客户:1|东方", "购货客户:2|西山", "销货客户:1|南湖", "销货客户:2|北岭"}));

        QStringList accounts;
        WhenModal<CMoneyAccountListDlg>([&accounts](CMoneyAccountListDlg* dlg) {
            WhenModal<CMoneyAccountEditDlg>([](CMoneyAccountEditDlg* ed) {
                // This handler must be in place before OK is clicked, because OK brings up a new
                // editor for the next entry. Rejecting that one lets the first click return and
                // keeps a second account from being added.
                WhenModal<CMoneyAccountEditDlg>([](CMoneyAccountEditDlg* again) { again->reject(); });
                ed->CodeEdit()->clear();
                UiTest::Type(ed->CodeEdit(), QStringLiteral("1"));
                UiTest::Type(ed->NameEdit(), QStringLiteral("现金"));
                ed->OkButton()->click();
            });
            UiTest::Key(dlg->List()->DetailsView(), Qt::Key_N, Qt::ControlModifier);
            accounts = Rows(dlg->List(), {});
            dlg->reject();
        });
        ASSERT_TRUE(Choose(*m_frame, QStringLiteral("设置"), QStringLiteral("货币资金帐户设置")));
        // The code typed as 1 is listed as 0001. A single row also shows that the editor which
        // came back added nothing.
        EXPECT_EQ(accounts, QStringList{"0001|现金"});
        // Back to the first tab for the inventory bills that follow. SelectForm marks a row in a
        // form list but does not switch the tab, so the tab has to be set separately.
        m_frame->TemplateBox()->SelectModule(0);
    }

    {
        SCOPED_TRACE("step 3a: a purchase bill of two lines entered and saved");
        SelectForm(QStringLiteral("购货单"));
        ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("新建")));
        CKvonViewDj* view = BillView();
        ASSERT_TRUE(view);
        using Col = CKvonDocDj::Column;
        // The party code is typed without a MoveToCell, as in EnterBill: a new bill is expected to
        // take its first keys in the party field.
        UiTest::Type(view, QStringLiteral("1"));
        TypeLines(view, {{{Col::kWarehouse, QStringLiteral("01")}, {Col::kItemCode, QStringLiteral("1-1")}, {Col::kQuantity, QStringLiteral("20")},
                          {Col::kPrice, QStringLiteral("2.6")}}});
        // The second line's item is picked from the catalogue that F2 opens
        // on the item code: class 1, then its second item.
        const auto moveTo = [view](int row, int id) {
            // MoveToCell wants the position among the shown columns, not the column id, so the id
            // is converted at each move.
            view->MoveToCell(row, view->Bill()->GetShownColumnIndex(id), 0, FormArea::kText, 0, 0, true);
        };
        // The second line is filled cell by cell, not through TypeLines, because F2 has to be
        // pressed while the cursor stands on the item code.
        moveTo(1, Col::kWarehouse);
        UiTest::Type(view, QStringLiteral("01"));
        moveTo(1, Col::kItemCode);
        bool picked = false;
        WhenModal<CGoodsCatalogDlg>([&picked](CGoodsCatalogDlg* dlg) {
            // Selects the row whose first column equals the text and tells whether there was one.
            // The old selection is cleared first, so a failed search leaves nothing selected and
            // cannot pass off an earlier row as the result.
            const auto select = [dlg](const QString& text) {
                dlg->List()->ClearSelection();
                for (int row = 0; row < dlg->List()->ItemCount(); ++row)
                    if (dlg->List()->ItemText(row, 0) == text) {
                        dlg->List()->SelectRow(row);
                        return true;
                    }
                return false;
            };
            // Return opens the class, after which the same list shows its items and the second
            // search can find 1-2. If the class is missing, that search fails too, and picked
            // reports it once the dialog is done.
            if (select(QStringLiteral("1")))
                UiTest::Key(dlg->List()->DetailsView(), Qt::Key_Return);
            picked = select(QStringLiteral("1-2"));
            dlg->Button(1005)->click();
        });
        UiTest::Key(view, Qt::Key_F2);
        EXPECT_TRUE(picked);
        moveTo(1, Col::kQuantity);
        UiTest::Type(view, QStringLiteral("5"));
        moveTo(1, Col::kPrice);
        UiTest::Type(view, QStringLiteral("3"));
        // Down leaves the line, as TypeLines does after its lines, so the amounts and taxes read
        // next are those of a finished line.
        UiTest::Key(view, Qt::Key_Down);
        // Tax on, at the items' rate of 17 % inside the cost (the year file's
        // options: cost and payables include tax, tax per bill): 52.00 * 17 /
        // 117 = 7.56 and 15.00 * 17 / 117 = 2.18; the amounts stay the cost,
        // so the ledgers, the costing and the payable below are unchanged.
        {
            CKvonDocDj* bill = view->Bill();
            const auto cell = [bill](int row, int id) {
                return bill->Rows().value(row).value(bill->GetShownColumnIndex(id)).trimmed();
            };
            QStringList lines;
            for (int row = 0; row < 2; ++row)
                lines << cell(row, Col::kItemCode) + QLatin1Char('|') + cell(row, Col::kItemName) + QLatin1Char('|')
                             + cell(row, Col::kAmount) + QLatin1Char('|') + cell(row, Col::kTax);
            EXPECT_EQ(lines, (QStringList{"1-1|苹果|52|7.56", "1-2|复件：苹果|15|2.18"}));
        }
        ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("保存")));
        QStringList info;
        for (int i = 0; i < m_host->InfoBoxList()->count(); ++i)
            info << m_host->InfoBoxList()->item(i)->text();
        // contains compares whole lines, so a message that merely includes these words does not
        // pass. On failure the lines of the information box are printed to show what the program
        // said instead.
        EXPECT_TRUE(info.contains(QStringLiteral("存盘成功！"))) << info.join(QLatin1Char('|')).toStdString();
        CloseDocuments();
        // By hand: 10 at 2.50 and 20 at 2.60 make 30 worth 77.00; 4 at 3.00
        // and 5 at 3.00 make 9 worth 27.00.
        ExpectItemLedgers({
            {"期 初 余 额|10|25", "从东方购进|30|77", "本 年 累 计|30|77"},
            {"期 初 余 额|4|12", "从东方购进|9|27", "本 年 累 计|9|27"},
        });
    }

    {
        SCOPED_TRACE("step 3b: a sale bill of one line entered and saved");
        using Col = CKvonDocDj::Column;
        // Party 1 is the customer 南湖 here. The price of 4 is the selling price and does not reach
        // the stock ledger, whose balance amount is 77 before and after the sale.
        const QStringList info = EnterBill(QStringLiteral("销货单"), QStringLiteral("1"),
                                           {{{Col::kWarehouse, QStringLiteral("01")}, {Col::kItemCode, QStringLiteral("1-1")},
                                             {Col::kQuantity, QStringLiteral("12")}, {Col::kPrice, QStringLiteral("4")}}});
        EXPECT_TRUE(info.contains(QStringLiteral("存盘成功！"))) << info.join(QLatin1Char('|')).toStdString();
        // Not costed yet: the sale moves the quantity only (30 - 12 = 18).
        EXPECT_EQ(ItemLedger(QStringLiteral("1"), 0),
                  (QStringList{"期 初 余 额|10|25", "从东方购进|30|77", "销往南湖|18|77", "本 月 合 计|18|77",
                               "本 年 累 计|18|77"}));
    }

    {
        SCOPED_TRACE("step 3c: a requisition, a move to the east warehouse and a loss");
        using Col = CKvonDocDj::Column;
        // The forms have no party, and an empty one makes EnterBill go straight to the cells. The
        // requisition and the move carry no price, as their cost comes from the costing in step
        // 3e; the loss is a negative quantity with its own cost.
        const struct {
            QString form, party;
            QList<QPair<int, QString>> line;
        } bills[] = {
            {QStringLiteral("货物领用单"), QString(),
             {{Col::kWarehouse, QStringLiteral("01")}, {Col::kItemCode, QStringLiteral("1-1")}, {Col::kQuantity, QStringLiteral("3")}}},
            {QStringLiteral("移库单"), QString(),
             {{Col::kWarehouse, QStringLiteral("01")}, {Col::kTargetWarehouse, QStringLiteral("02")},
              {Col::kItemCode, QStringLiteral("1-2")}, {Col::kQuantity, QStringLiteral("4")}}},
            {QStringLiteral("存货损溢单"), QString(),
             {{Col::kWarehouse, QStringLiteral("01")}, {Col::kItemCode, QStringLiteral("1-2")}, {Col::kQuantity, QStringLiteral("-1")},
              {Col::kPrice, QStringLiteral("3")}}},
        };
        for (const auto& b : bills) {
            const QStringList info = EnterBill(b.form, b.party, {b.line});
            EXPECT_TRUE(info.contains(QStringLiteral("存盘成功！"))) << b.form.toStdString() << ": " << info.join(QLatin1Char('|')).toStdString();
        }
        // Still not costed: 18 - 3 = 15 of the first item; the move is in
        // and out of the same item (9 + 4 - 4), the loss takes one at the
        // typed cost (8 worth 27.00 - 3.00 = 24.00).
        ExpectItemLedgers({
            {"期 初 余 额|10|25", "从东方购进|30|77", "销往南湖|18|77", "领出|15|77", "本 月 合 计|15|77",
                 "本 年 累 计|15|77"},
            {"期 初 余 额|4|12", "从东方购进|9|27", "从仓库(一)移入|13|27", "移至东库|9|27", "|8|24",
                 "本 月 合 计|8|24", "本 年 累 计|8|24"},
        });
    }

    {
        SCOPED_TRACE("step 3d: the keeper confirms the receipts in the bill directory");
        // The requisition is not confirmed here. Step 3 has to change it after the backup, which
        // needs a bill without a keeper.
        for (const QString& form : {QStringLiteral("购货单"), QStringLiteral("销货单")}) {
            QStringList before, after;
            WhenModal<CGoodsBillDirDlg>([&](CGoodsBillDirDlg* dlg) {
                CGoodsBillDirList* list = dlg->List();
                // Reads the rows with their columns joined. It is called before and after the
                // command in the same open dialog, so the list must show the new keeper without
                // being reopened.
                const auto rows = [list] {
                    QStringList out;
                    for (int r = 0; r < list->ItemCount(); ++r) {
                        QStringList cells;
                        for (int c = 0; c < list->ColumnCount(); ++c)
                            cells << list->ItemText(r, c);
                        out << cells.join(QLatin1Char('|'));
                    }
                    return out;
                };
                before = rows();
                list->SelectRow(0);
                // The context menu's command, as the list runs the chosen one.
                bool ran = false;
                // The command is found by its text and must be enabled, so a greyed one counts as
                // missing and ran stays false. The action's data carries the number that
                // RunCommand takes.
                for (QAction* a : list->PrepareContextMenu()->actions())
                    if (a->text() == QStringLiteral("收发手续的确认与取消") && a->isEnabled()) {
                        list->RunCommand(a->data().toInt());
                        ran = true;
                    }
                EXPECT_TRUE(ran) << form.toStdString();
                after = rows();
                dlg->reject();
            });
            SelectForm(form);
            ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("打开")));
            // Number, date, party, biller, keeper and voucher: the keeper is 102.
            EXPECT_EQ(before, QStringList{"000001|2026_01_15|1|102||"}) << form.toStdString();
            // The fifth column alone has changed. Both forms have a bill 000001, since the
            // purchase and the sale are numbered separately, and the date comes from the clock
            // that SetUp fixes at 15 January 2026.
            EXPECT_EQ(after, QStringList{"000001|2026_01_15|1|102|102|"}) << form.toStdString();
        }
    }

    {
        SCOPED_TRACE("step 3e: January costed through a new 出库成本计算表, saved");
        QStringList info;
        // The 1 is not typed anywhere: CostMonth checks that the new sheet proposes January by
        // itself. It reads the rows before saving, and the ledgers below take up the issue costs
        // after the save.
        const QStringList rows = CostMonth(1, &info);
        // By hand, one average per item over both warehouses: the first item
        // has 30 worth 77.00 (2.566667) and issues 12 + 3 = 15 worth 38.50;
        // the second has 9 worth 27.00 less the loss of 1 at 3.00, so 8 worth
        // 24.00 (3.00), and issues the 4 moved, worth 12.00.
        EXPECT_EQ(rows, (QStringList{"|1-1|30.0000|2.566667|77.00|15.0000|2.566667|38.50",
                                     "|1-2|8.0000|3.000000|24.00|4.0000|3.000000|12.00"}));
        EXPECT_TRUE(info.contains(QStringLiteral("存盘成功！"))) << info.join(QLatin1Char('|')).toStdString();
        // The sale takes 12 × 2.566667 = 30.80 (77.00 - 30.80 = 46.20), the
        // requisition 3 × 2.566667 = 7.70 (38.50); both lines of the move
        // carry 4 × 3.00 = 12.00.
        ExpectItemLedgers({
            {"期 初 余 额|10|25", "从东方购进|30|77", "销往南湖|18|46.2", "领出|15|38.5", "本 月 合 计|15|38.5",
                 "本 年 累 计|15|38.5"},
            {"期 初 余 额|4|12", "从东方购进|9|27", "从仓库(一)移入|13|39", "移至东库|9|27", "|8|24",
                 "本 月 合 计|8|24", "本 年 累 计|8|24"},
        });
    }

    {
        SCOPED_TRACE("step 3f: the classified table over the year; stock limits and the stock status table");
        WhenModal<CChReportQueryDlg>([](CChReportQueryDlg* dlg) {
            dlg->TypeList()->setCurrentIndex(0);
            // The range runs from 1 January to 31 December 2026; the year is typed once, and the
            // end gets a month and a day. The ids are object names, hence strings.
            const struct { const char* id; const char* text; } dates[] = {
                {"1076", "2026"}, {"1077", "01"}, {"1078", "01"}, {"1080", "12"}, {"1081", "31"}};
            for (const auto& d : dates) {
                QLineEdit* edit = dlg->findChild<QLineEdit*>(QString::fromLatin1(d.id));
                edit->clear();
                UiTest::Type(edit, QString::fromLatin1(d.text));
            }
            dlg->findChild<QRadioButton*>(QStringLiteral("1089"))->setChecked(true);
            dlg->findChild<QPushButton*>(QStringLiteral("ok"))->click();
        });
        SelectForm(QStringLiteral("分类报表"));
        ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("打开")));
        // Per item: opening, receipts, issues and closing amounts. The first
        // item: 25.00 + 52.00 (20 × 2.60) - 38.50 = 38.50; the second:
        // 12.00 + 15.00 bought + 12.00 moved in - (12.00 moved out + 3.00
        // lost) = 24.00.
        EXPECT_EQ(ShownRows(TEMPLATE_CLASSIFIED_TABLE), (QStringList{"1-1|25|52|38.5|38.5", "1-2|12|27|15|24"}));

        // Stock limits through 储量设置, then the stock status of every item.
        WhenModal<CPriceLimitDlg>([](CPriceLimitDlg* dlg) {
            CPriceCatalogList* catalogue = dlg->Catalogue();
            UiTest::Key(catalogue->DetailsView(), Qt::Key_Return);
            // Low and high limit for the two items, chosen to give both outcomes: the stock of 15
            // lies under 20 and is reported as 偏低, the stock of 8 lies over 5 and is reported as
            // 偏高.
            const QStringList limits[] = {{"20", "40"}, {"1", "5"}};
            for (int item = 0; item < 2; ++item) {
                catalogue->ClearSelection();
                catalogue->SelectRow(item);
                WhenModal<CPriceLimitEditDlg>([values = limits[item]](CPriceLimitEditDlg* ed) {
                    WhenModal<CPriceLimitEditDlg>([](CPriceLimitEditDlg* again) { again->reject(); });
                    const QStringList day{"2026", "1", "1"};
                    const QList<CMaskEdit*> edits{ed->YearEdit(), ed->MonthEdit(), ed->DayEdit(), ed->ValueEdit(0),
                                                  ed->ValueEdit(1)};
                    // The two lists run in step, so the order of the edits must match the date
                    // followed by the limits. For the first item the values are 2026, 1, 1, 20 and
                    // 40.
                    for (int i = 0; i < edits.size(); ++i)
                        Fill(edits[i], (day + values).at(i));
                    ed->OkButton()->click();
                });
                dlg->Button(1071)->click();
            }
            dlg->Button(2)->click();
        });
        ASSERT_TRUE(Choose(*m_frame, QStringLiteral("设置"), QStringLiteral("储量设置")));
        // The query is accepted as it comes up, without typed codes, so that the table covers both
        // items.
        WhenModal<CCodeQueryDlg>([](CCodeQueryDlg* dlg) { dlg->findChild<QPushButton*>(QStringLiteral("ok"))->click(); });
        SelectForm(QStringLiteral("存货储量状态"));
        ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("打开")));
        // Code, name, low, high, stock over both warehouses, status and
        // reference cost: 15 is below 20; 8 (4 + 4 moved east) above 5.
        QStringList status;
        // Keeps the first seven columns, 0 to 6, up to the reference cost; what follows them is
        // not compared.
        for (const QString& row : ShownRows(TEMPLATE_STOCK_STATUS))
            status << row.section(QLatin1Char('|'), 0, 6);
        EXPECT_EQ(status, (QStringList{"1-1|苹果|20|40|15|偏低|2.5", "1-2|复件：苹果|1|5|8|偏高|2.5"}));
    }

    {
        SCOPED_TRACE("step 3g: the supplier paid through a generated settlement bill; its ledger and the payables table");
        m_frame->TemplateBox()->SelectModule(1);
        SelectForm(QStringLiteral("应付账款结算单"), 8);
        ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("新建")));
        // BillView looks for the goods bill view, so the settlement bill's view has to be found in
        // the active window here.
        QMdiSubWindow* sub = m_frame->MdiClient()->activeSubWindow();
        auto* view = sub ? sub->findChild<CKvonViewMoney*>() : nullptr;
        ASSERT_TRUE(view);
        using M = CKvonDocMoney;
        const auto goTo = [view](int row, int id) {
            view->MoveToCell(row, view->Doc()->GetShownColumnIndex(id), 0, FormArea::kText, 0, 0, true);
        };
        UiTest::Type(view, QStringLiteral("1"));
        goTo(0, M::kAccountCode);
        // The menu is refreshed after the supplier is typed and the cursor stands on the first
        // line, so that the enabled state read below belongs to that situation.
        view->UpdateContextMenu();
        bool generated = false;
        for (QAction* a : view->ContextMenu()->actions())
            if (a->text() == QStringLiteral("自动产生结算记录") && a->isEnabled()) {
                a->trigger();
                generated = true;
            }
        ASSERT_TRUE(generated);
        M* doc = view->Doc();
        QStringList lines;
        for (int r = 0; r < doc->GetRowCount(); ++r)
            lines << doc->Rows().value(r).value(doc->GetShownColumnIndex(M::kGoodsNo)).trimmed() + QLatin1Char('|')
                         + doc->Rows().value(r).value(doc->GetShownColumnIndex(M::kPaidNow)).trimmed();
        // The purchase bill, in the new bill's blank first line: 20 × 2.60 + 5 × 3.00 = 67.00.
        EXPECT_EQ(lines, (QStringList{"000001|67.00"}));
        // The generated lines bring the bill number and the amount, and the money account is typed
        // in by hand. Code 1 is the account 现金 from step 2d, listed there as 0001.
        for (int r = 0; r < doc->GetRowCount(); ++r) {
            goTo(r, M::kAccountCode);
            UiTest::Type(view, QStringLiteral("1"));
        }
        // Moves off the account code typed last before the bill is saved, so that no cell is still
        // being edited on that column.
        goTo(0, M::kGoodsNo);
        // Cleared right before saving, so the success line found below can only come from this
        // save and not from an earlier bill.
        m_host->InfoBoxList()->clear();
        ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("保存")));
        QStringList info;
        for (int i = 0; i < m_host->InfoBoxList()->count(); ++i)
            info << m_host->InfoBoxList()->item(i)->text();
        EXPECT_TRUE(info.contains(QStringLiteral("存盘成功！"))) << info.join(QLatin1Char('|')).toStdString();
        CloseDocuments();

        // The supplier's account-current ledger, chosen from the parties.
        WhenModal<CCustomerCatalogDlg>([](CCustomerCatalogDlg* dlg) {
            dlg->List()->ClearSelection();
            dlg->List()->SelectRow(0);
            dlg->Button(1053)->click();
        });
        SelectForm(QStringLiteral("往来账"), 8);
        ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("打开")));
        // Month, day, goods bill, settlement bill, paid, due, balance, bill
        // balance: 67.00 owed by the purchase, then paid; a zero shows blank.
        EXPECT_EQ(ShownRows(ChMFormKinds::kAccountLedger),
                  (QStringList{"01|15|(2026)000001|||67|67|67", "01|15|(2026)000001|000001|67|||"}));

        // The payables table over the year.
        WhenModal<CBalanceQueryDlg>([](CBalanceQueryDlg* dlg) {
            // Here both ends of the range have their own year, unlike the classified table. The
            // ids are kept as text beside the values and turned into numbers for Edit.
            const char* const values[][2] = {{"1096", "2026"}, {"1097", "01"}, {"1098", "01"},
                                             {"1099", "2026"}, {"1100", "12"}, {"1101", "31"}};
            for (const auto& v : values) {
                QLineEdit* edit = dlg->Edit(QString::fromLatin1(v[0]).toInt());
                edit->clear();
                UiTest::Type(edit, QString::fromLatin1(v[1]));
            }
            dlg->OkButton()->click();
        });
        SelectForm(QStringLiteral("应付账款余额及发生额表"), 8);
        ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("打开")));
        // Code, opening side and amount, debit (paid), credit (owed), closing
        // side and amount: the first supplier is owed 67.00 and paid 67.00,
        // so both ends are even.
        EXPECT_EQ(ShownRows(ChMFormKinds::kPayables), (QStringList{"1|平||67|67|平|", "2|平||||平|"}));
        m_frame->TemplateBox()->SelectModule(0);
    }

    const QString media = m_dir.file(QStringLiteral("media"));
    QDir().mkpath(media);
    {
        SCOPED_TRACE("step 3: back up, change the requisition, restore and read it as before");
        // Created before the dialogs open and kept to the end of the step, so that the restore can
        // read the program's last message from it.
        CRecordingSink sink;
        QString target;
        WhenModal<CBackupDlg>([&](CBackupDlg* dlg) {
            // This first OK comes before a folder is chosen, and the one after ChooseFolder runs
            // the backup. The target path is read between them, as the file is looked for on disk
            // once the dialog has closed.
            dlg->OkButton()->click();
            ChooseFolder(dlg, media);
            target = dlg->TargetEdit()->text();
            dlg->OkButton()->click();
            EXPECT_TRUE(dlg->InstructionsEdit()->toPlainText().contains(QStringLiteral("备份成功")));
            dlg->CancelButton()->click();
        });
        ASSERT_TRUE(Choose(*m_frame, QStringLiteral("系统"), QStringLiteral("数据备份")));
        ASSERT_TRUE(QFile::exists(target)) << target.toStdString();

        // January's cost sheet, the last costed month and 102's own, is
        // deleted in its list, so the requisition (not confirmed by a keeper)
        // can change: its 3 become 5.
        EXPECT_EQ(CostedMonths(true), QStringList{});
        {
            CKvonViewDj* view = OpenRequisition();
            ASSERT_TRUE(view);
            view->MoveToCell(0, view->Bill()->GetShownColumnIndex(CKvonDocDj::Column::kQuantity), 0, FormArea::kText,
                             0, 0, true);
            // More Deletes than the quantity has digits, so the 5 replaces the 3 instead of
            // joining it as 53.
            for (int i = 0; i < 4; ++i)
                UiTest::Key(view, Qt::Key_Delete);
            UiTest::Type(view, QStringLiteral("5"));
            UiTest::Key(view, Qt::Key_Down);
            m_host->InfoBoxList()->clear();
            ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("保存")));
            QStringList info;
            for (int i = 0; i < m_host->InfoBoxList()->count(); ++i)
                info << m_host->InfoBoxList()->item(i)->text();
            EXPECT_TRUE(info.contains(QStringLiteral("存盘成功！"))) << info.join(QLatin1Char('|')).toStdString();
            CloseDocuments();
        }
        // The bill is opened again from its directory, so the line read is the stored one and not
        // what the editing window still showed. OpenRequisition leaves its window open, hence the
        // CloseDocuments after it.
        QStringList changed{FirstLine(OpenRequisition())};
        CloseDocuments();
        changed << CostedMonths();

        LogInAs(QStringLiteral("101"));
        // This must come after LogInAs, which writes the same field and would overwrite it.
        // Nothing logs in at this point; the value waits for the login form that the restore leads
        // to.
        m_login.operatorNo = QStringLiteral("102"); // the login after the restore
        WhenModal<CBackupDlg>([&](CBackupDlg* dlg) {
            ChooseFolder(dlg, media);
            ASSERT_EQ(dlg->BackupList()->count(), 1);
            // The first OK restores the data, as the message checked next confirms. The second
            // leads on to the new login, which the operator check after the menu choice expects to
            // be answered by 102.
            dlg->OkButton()->click();
            EXPECT_EQ(sink.Last(), QStringLiteral("数据恢复成功！\n  请退出重新注册。"));
            dlg->OkButton()->click();
        });
        ASSERT_TRUE(Choose(*m_frame, QStringLiteral("系统"), QStringLiteral("数据恢复")));
        ASSERT_EQ(m_app->GetEnv().GetOperatorNo(), QStringLiteral("102"));
        QStringList restored{FirstLine(OpenRequisition())};
        CloseDocuments();
        restored << CostedMonths();
        // The requisition's first line, then the costed months with their
        // operator: after the change, and after the restore as before it.
        EXPECT_EQ((QList<QStringList>{changed, restored}),
                  (QList<QStringList>{{"1-1|5"}, {"1-1|3", "1 月|102"}}));
    }

    {
        SCOPED_TRACE("step 4: a 2027 year file, the year carried forward into it");
        LogInAs(QStringLiteral("101"));
        WhenModal<CNewYearFileDlg>([](CNewYearFileDlg* dlg) {
            UiTest::Type(dlg->YearEdit(), QStringLiteral("2027"));
            dlg->NewButton()->click();
            EXPECT_EQ(dlg->YearList()->count(), 2);
            dlg->reject();
        });
        ASSERT_TRUE(Choose(*m_frame, QStringLiteral("系统"), QStringLiteral("建立新年度数据文件")));
        // LogInAs changes the operator but not the file, so the login form would be answered with
        // 2026.chd again. The path is therefore moved to the new file in the same folder, after it
        // has been created and before the next login.
        m_login.file = QFileInfo(m_login.file).dir().filePath(QStringLiteral("2027.chd"));
        ASSERT_TRUE(QFile::exists(m_login.file));
        LogInAs(QStringLiteral("101"));
        ASSERT_EQ(m_app->GetEnv().GetYear(), 2027);

        QStringList carried;
        WhenModal<CYearEndDlg>([&carried](CYearEndDlg* dlg) {
            EXPECT_EQ(dlg->PreviousYearLabel()->text().contains(QStringLiteral("2026")), true);
            // The items are found by name, and their index serves as the row in the list. The
            // selection is not cleared in between, so the three stay selected together; a name
            // that is missing shows up when carried is compared.
            for (int row = 0; row < dlg->Items().size(); ++row)
                if (QStringList{"仓库目录", "存货目录", "存货明细账"}.contains(dlg->Items()[row].name)) {
                    dlg->List()->SelectRow(row);
                    carried << dlg->Items()[row].name;
                }
            static_cast<QPushButton*>(dlg->OkButton())->click();
            dlg->reject();
        });
        ASSERT_TRUE(Choose(*m_frame, QStringLiteral("系统"), QStringLiteral("年末转账")));
        EXPECT_EQ(carried, (QStringList{"仓库目录", "存货目录", "存货明细账"}));
        LogInAs(QStringLiteral("102"));
        // Called without arguments, Warehouses enters nothing and just reads the list, so both
        // rows must have come from the 2026 file.
        EXPECT_EQ(Warehouses(), (QStringList{"01|仓库(一)", "02|东库"}));
        // The costed closing balances of 2026 in the first warehouse: 15 of
        // the first item worth 38.50; of the second 9 - 4 - 1 = 4 worth
        // 27.00 - 12.00 - 3.00 = 12.00. Its ledger counts both warehouses.
        EXPECT_EQ(OpeningBalances(), (QStringList{"1-1|苹果|15|2.5667|38.50", "1-2|复件：苹果|4|3.00|12.00"}));
        // The 8 are the 4 left in the first warehouse and the 4 moved east, 12.00 each and so 24
        // together. No bill has been entered in 2027, which leaves the opening balance as the
        // single row.
        EXPECT_EQ(ItemLedger(QStringLiteral("1"), 1), (QStringList{"期 初 余 额|8|24"}));
    }
}
