// What a new user meets on the first day in the running program: lists,
// labels, dialog positions, texts, the cost sheet, the view and window
// menus, the restore and the operators dialog, each driven as a user does.
#include "accounts/kvon_doc_money.h"
#include "accounts_ui/balance_query_dlg.h"
#include "accounts_ui/customer_catalog_dlg.h"
#include "accounts_ui/customer_edit_dlg.h"
#include "accounts_ui/kvon_view_money.h"
#include "accounts_ui/settlement_dir_dlg.h"
#include "admin_ui/backup_dlg.h"
#include "admin_ui/operator_dlg.h"
#include "admin_ui/operator_edit_dlg.h"
#include "admin_ui/operator_lists.h"
#include "core/app/message_sink.h"
#include "core/calendar/local_date.h"
#include "core/session/command_ids.h"
#include "first_day_program.h"
#include "forms/form_data_type.h"
#include "forms_ui/form_child_frm.h"
#include "forms_ui/template_list/kv_template_list.h"
#include "inventory/bills_ui/goods_bill_dir_dlg.h"
#include "inventory/bills_ui/goods_bill_dir_list.h"
#include "inventory/catalogue_ui/goods_catalog_dlg.h"
#include "inventory/catalogue_ui/goods_edit_dlg.h"
#include "inventory/catalogue_ui/warehouse_list.h"
#include "inventory/catalogue_ui/warehouse_list_dlg.h"
#include "main_menu.h"
#include "qstring_printer.h"
#include "screen_shot.h"
#include "ui/dialog/browse_folder_dlg.h"
#include "ui/edit/mask_edit.h"
#include "ui/frame/kv_template_box.h"
#include "ui/frame/mdi_client.h"
#include "ui/list/catalogue_browse_list.h"
#include "ui/sys/program_icon.h"
#include "ui_test_util.h"
#include "when_modal.h"
#include "widget_probes.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Adds nothing to its base. Inherited set-up gives a fresh home folder and fixes today at 15
// January 2026, so the January bills the tests insert lie in the current month.
class FirstDayTest : public FirstDayProgram
{};

} // namespace

// Measures the painted text of the selected first row in four lists, one in each of four dialogs.
// The dialog handlers just collect the figures; the checks come at the end, because an ASSERT
// inside a lambda would return from the lambda and not from the test.
TEST_F(FirstDayTest, ASelectedRowShowsItsTextInTheHighlightedTextColour)
{
    ASSERT_TRUE(StartWithAPurchaseAndASale());
    struct Probe
    {
        QString list;
        // Starts at -1, below the limit checked at the end, so a probe without a measurement
        // fails.
        int ink = -1;
    };
    QList<Probe> probes;
    // Clearing first leaves row 0 as the sole selected row. repaint() paints at once, where
    // update() would wait for the event loop, so the list is drawn in its selected state before
    // the ink is measured.
    const auto probe = [&probes](const QString& name, CKvListCtrl* list) {
        list->ClearSelection();
        list->SelectRow(0);
        list->DetailsView()->viewport()->repaint();
        probes << Probe{name, WidgetProbe::CellInk(list->DetailsView(), 0)};
    };
    // The handler is set before the menu choice because the dialog is modal: Choose comes back
    // after the handler has closed it with reject(). The other dialogs in these tests follow the
    // same order.
    WhenModal<CWarehouseListDlg>([&](CWarehouseListDlg* dlg) {
        probe(QStringLiteral("仓库"), dlg->List());
        dlg->reject();
    });
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("设置"), QStringLiteral("仓库")));
    WhenModal<CGoodsCatalogDlg>([&](CGoodsCatalogDlg* dlg) {
        probe(QStringLiteral("存货目录"), dlg->List());
        dlg->reject();
    });
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("设置"), QStringLiteral("存货目录设置")));
    // The customers' catalogue is chosen with the box on position 1, the module that SelectForm
    // calls 8. SelectForm, further down, switches back to position 0 for the purchase bill.
    m_frame->TemplateBox()->SelectModule(1);
    WhenModal<CCustomerCatalogDlg>([&](CCustomerCatalogDlg* dlg) {
        probe(QStringLiteral("往来客户"), dlg->List());
        dlg->reject();
    });
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("设置"), QStringLiteral("往来客户设置")));
    // The start-up data puts the purchase's line in P3 alone. The directory lists bills from
    // GDDIR, so without this row it would have no row 0 to select.
    Db()->Execute(QStringLiteral(
        "Insert Into GDDIR (YW, GNO, PTT, PT, FNO, OP0) Values ('0', '000001', '01', '20260105', '1', '102')"));
    WhenModal<CGoodsBillDirDlg>([&](CGoodsBillDirDlg* dlg) {
        probe(QStringLiteral("单据目录"), dlg->List());
        dlg->reject();
    });
    SelectForm(QStringLiteral("购货单"));
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("打开")));

    // A dialog that never opened would leave its probe out, and the loop below would pass without
    // having looked at that list.
    ASSERT_EQ(probes.size(), 4);
    for (const Probe& p : probes)
        EXPECT_GT(p.ink, 10) << p.list.toStdString();
}

TEST_F(FirstDayTest, LabelsShowTheirMnemonicsAndNoAmpersand)
{
    ASSERT_TRUE(StartWithAPurchaseAndASale());
    QStringList raw;
    QStringList seen;
    // One handler serves three dialog types, since it needs nothing beyond QDialog. It closes the
    // dialog itself, which lets the menu choice return.
    const auto look = [&](QDialog* dlg) {
        seen << dlg->windowTitle();
        raw << WidgetProbe::RawAmpersandLabels(dlg);
        dlg->reject();
    };
    WhenModal<CGoodsBillDirDlg>(look);
    SelectForm(QStringLiteral("购货单"));
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("打开")));
    WhenModal<CSettlementDirDlg>(look);
    SelectForm(QStringLiteral("应付账款结算单"), 8);
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("打开")));
    WhenModal<CBalanceQueryDlg>(look);
    SelectForm(QStringLiteral("应付账款余额及发生额表"), 8);
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("打开")));
    // Three titles prove that all three dialogs opened. Without this check, the empty list
    // expected next could also mean that no label was ever looked at.
    EXPECT_EQ(seen.size(), 3) << seen.join(u'|').toStdString();
    EXPECT_EQ(raw, QStringList());
}

// Positions are gathered inside nested modal handlers and compared after the dialogs have closed.
// The first half checks that a moved dialog is remembered, the second that an editor is placed by
// its own catalogue.
TEST_F(FirstDayTest, DialogsReopenWhereTheyWereLeftAndWhollyOnTheScreen)
{
    ASSERT_TRUE(StartWithAPurchaseAndASale());
    const QRect screen = m_frame->screen()->availableGeometry();
    // The item dialog opened three times from the catalogue, moved once and
    // closed each time with Cancel: it comes back where it was left.
    QList<QPoint> corners;
    WhenModal<CGoodsCatalogDlg>([&](CGoodsCatalogDlg* dlg) {
        for (int time = 0; time < 3; ++time) {
            // The move happens before the corner is noted, and on the first pass alone. If the
            // dialog opens at (300, 200), it is moved to (260, 170) and that is corners[0]; the
            // second and third openings must then show (260, 170) without being moved.
            WhenModal<CGoodsEditDlg>([&corners, time](CGoodsEditDlg* ed) {
                if (time == 0)
                    ed->move(ed->pos() + QPoint(-40, -30));
                corners << ed->frameGeometry().topLeft();
                ed->reject();
            });
            // Ctrl+N opens the item dialog modally, so this call returns once the inner handler
            // has rejected it. That is why a new handler is set on every pass.
            UiTest::Key(dlg->List()->DetailsView(), Qt::Key_N, Qt::ControlModifier);
        }
        dlg->reject();
    });
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("设置"), QStringLiteral("存货目录设置")));
    // Stops the test before the indexing below if one of the three openings did not happen.
    ASSERT_EQ(corners.size(), 3);
    EXPECT_EQ(corners[1], corners[0]);
    EXPECT_EQ(corners[2], corners[0]);

    // A new party's editor opens over its catalogue, wholly on the screen:
    // with the catalogue in the screen's upper left corner, far from the
    // main window's lower right one.
    m_frame->TemplateBox()->SelectModule(1);
    // Both start as null rectangles. QRect::contains is false for a null rectangle, so an editor
    // that never appeared fails the screen check below.
    QRect party, catalogue;
    WhenModal<CCustomerCatalogDlg>([&](CCustomerCatalogDlg* dlg) {
        dlg->move(screen.topLeft());
        // Taken after the move, so it is the place the editor should open over.
        catalogue = dlg->frameGeometry();
        WhenModal<CCustomerEditDlg>([&party](CCustomerEditDlg* ed) {
            KvScreenShot("new_party_over_its_catalogue");
            party = ed->frameGeometry();
            ed->reject();
        });
        // The editor runs inside this click, so the party's rectangle is filled in before the
        // catalogue is closed on the next line.
        dlg->Button(1008)->click();
        dlg->reject();
    });
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("设置"), QStringLiteral("往来客户设置")));
    EXPECT_TRUE(screen.contains(party)) << party.x() << "," << party.y() << " " << party.width() << "x"
                                        << party.height();
    // Just the centre has to lie over the catalogue: the editor may stick out past its edges,
    // provided it stays on the screen as checked above.
    EXPECT_TRUE(catalogue.contains(party.center()))
        << party.x() << "," << party.y() << " in " << catalogue.x() << "," << catalogue.y();
}

TEST_F(FirstDayTest, QtsDialogsAndTheStatusBarSpeakChinese)
{
    ASSERT_TRUE(StartWithAPurchaseAndASale());
    EXPECT_EQ(QLocale().name(), QStringLiteral("zh_CN"));
    // The file dialog's type column and dates.
    QDir().mkpath(m_dir.file(QStringLiteral("home/账套")));
    // The dialog is never shown. It is built to reach the file model behind it, which supplies the
    // type and date texts a user would read.
    QFileDialog files(m_frame.get(), QStringLiteral("打开"), m_dir.file(QStringLiteral("home")));
    // Qt builds its own widgets and file model for a non-native dialog; with the platform's dialog
    // there might be no model to find.
    files.setOption(QFileDialog::DontUseNativeDialog);
    auto* model = files.findChild<QFileSystemModel*>();
    ASSERT_TRUE(model);
    const QModelIndex folder = model->index(m_dir.file(QStringLiteral("home/账套")));
    EXPECT_EQ(model->type(folder), QStringLiteral("文件夹"));
    // Column 3 of QFileSystemModel is the date modified. Latin letters in it would mean an English
    // month name or AM/PM.
    const QString date = model->data(folder.siblingAtColumn(3)).toString();
    EXPECT_FALSE(date.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << date.toStdString();

    // A document window's status bar holds no English indicators.
    SelectForm(QStringLiteral("购货单"));
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("新建")));
    auto* child = dynamic_cast<CFormChildFrm*>(ActiveDocumentWindow());
    ASSERT_TRUE(child);
    QStringList panes;
    for (QLabel* l : child->StatusBar()->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            panes << l->text();
    // Empty labels were left out above, so exactly one pane may carry text. An added indicator
    // pane would raise the count and be named in the failure message.
    ASSERT_EQ(panes.size(), 1) << panes.join(u'|').toStdString();
    EXPECT_TRUE(panes[0].startsWith(QStringLiteral("操作：102,"))) << panes[0].toStdString();
}

TEST_F(FirstDayTest, AStoredCostSheetClosesWithoutAQuestion)
{
    ASSERT_TRUE(StartWithAPurchaseAndASale());
    SelectForm(QStringLiteral("出库成本计算表"));
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("新建")));
    ASSERT_TRUE(ActiveDocumentWindow());
    CRecordingSink sink;
    // Emptied before saving, so a success message found afterwards comes from this save and not
    // from an earlier step.
    m_host->InfoBoxList()->clear();
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("保存")));
    QStringList info;
    for (int i = 0; i < m_host->InfoBoxList()->count(); ++i)
        info << m_host->InfoBoxList()->item(i)->text();
    // The save has to be known to have worked: after a failed one, a question on closing would be
    // right, and the checks below would prove nothing.
    ASSERT_TRUE(info.contains(QStringLiteral("存盘成功！"))) << info.join(u'|').toStdString();
    // Cancel is queued as a trap. If the close did ask, the question would be recorded and the
    // answer would keep the sheet open, so both checks below would fail.
    sink.QueueAnswer(MsgAnswer::Cancel);
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("关闭")));
    EXPECT_EQ(sink.Texts(), QStringList());
    EXPECT_EQ(ActiveDocumentWindow(), nullptr);
}

TEST_F(FirstDayTest, TheViewMenuTicksTheBarsOnceAndTheWindowMenuListsTheDocuments)
{
    ASSERT_TRUE(StartWithAPurchaseAndASale());
    QMenu* view = MainMenu(*m_frame, QStringLiteral("查看"));
    ASSERT_TRUE(view);
    // Emitting aboutToShow lets the menu refresh itself as it does before opening, without a popup
    // that would hold the test. The lambda runs several times, so an item added again at each
    // refresh would show up as a duplicate in the list.
    const auto barItems = [view] {
        Q_EMIT view->aboutToShow();
        QStringList items;
        for (QAction* a : view->actions())
            if (MenuPlain(a->text()) == QStringLiteral("工具栏") || MenuPlain(a->text()) == QStringLiteral("状态栏"))
                items << MenuPlain(a->text()) + (a->isChecked() ? QStringLiteral(":ticked") : QString());
        return items;
    };
    EXPECT_EQ(barItems(), (QStringList{"工具栏:ticked", "状态栏:ticked"}));

    SelectForm(QStringLiteral("购货单"));
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("新建")));
    // The template box went with the first document: 查看 > 模板框 brings it back.
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("查看"), QStringLiteral("模板框")));
    SelectForm(QStringLiteral("销货单"));
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("新建")));
    ASSERT_EQ(m_frame->MdiClient()->subWindowList().size(), 2);
    auto* sale = dynamic_cast<CFormChildFrm*>(ActiveDocumentWindow());
    ASSERT_TRUE(sale);
    EXPECT_EQ(barItems(), (QStringList{"工具栏:ticked", "状态栏:ticked"}));
    // In a document window the items switch its own bars.
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("查看"), QStringLiteral("工具栏")));
    // isHidden() tells whether the bar itself was switched off. isVisible() would also be false if
    // a parent window were not showing.
    EXPECT_TRUE(sale->ToolBar()->isHidden());
    EXPECT_EQ(barItems(), (QStringList{"工具栏", "状态栏:ticked"}));

    // The window menu lists both documents; choosing the first activates it.
    QMenu* windows = MainMenu(*m_frame, QStringLiteral("窗口"));
    ASSERT_TRUE(windows);
    Q_EMIT windows->aboutToShow();
    QStringList all;
    for (QAction* a : windows->actions())
        all << a->text();
    QStringList listed;
    QAction* first = nullptr;
    // Document entries are recognised by 单, which both bill names contain. The first is kept to be
    // triggered later; the full list of texts serves the failure message if the count is not two.
    for (QAction* a : windows->actions())
        if (MenuPlain(a->text()).contains(QStringLiteral("单"))) {
            listed << MenuPlain(a->text()) + (a->isChecked() ? QStringLiteral(":ticked") : QString());
            if (!first)
                first = a;
        }
    ASSERT_EQ(listed.size(), 2) << all.join(u'|').toStdString();
    EXPECT_TRUE(listed[0].startsWith(QStringLiteral("1 购货单"))) << listed[0].toStdString();
    EXPECT_TRUE(listed[1].startsWith(QStringLiteral("2 销货单"))) << listed[1].toStdString();
    EXPECT_TRUE(listed[1].endsWith(QStringLiteral(":ticked")));
    first->trigger();
    EXPECT_TRUE(ActiveDocumentWindow()->windowTitle().startsWith(QStringLiteral("购货单")));

    // The maximised document shows the program's icon in the menu bar's
    // corner: a blue tile, no toolkit logo.
    QWidget* corner = m_frame->menuBar()->cornerWidget(Qt::TopLeftCorner);
    ASSERT_TRUE(corner);
    const QImage shown = corner->grab().toImage();
    int blue = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            blue += c.blue() > 140 && c.red() < 80 && c.green() < 130;
        }
    EXPECT_GT(blue, shown.width() * shown.height() / 4);
}

// Makes a backup in a chosen folder as one operator, then opens the restore as another without
// choosing a folder. The list can therefore be filled only from the folder remembered earlier.
TEST_F(FirstDayTest, TheRestoreListsTheBackupsOfTheFolderChosenBefore)
{
    ASSERT_TRUE(StartWithAPurchaseAndASale());
    const QString media = m_dir.file(QStringLiteral("media"));
    QDir().mkpath(media);
    // The dialog is worked in steps: OK, then the folder, then OK again for the backup, and
    // reject() to leave. The folder is created beforehand, and its path is typed into the browse
    // dialog instead of being picked from the tree.
    WhenModal<CBackupDlg>([&](CBackupDlg* dlg) {
        dlg->OkButton()->click();
        WhenModal<CBrowseFolderDlg>([media](CBrowseFolderDlg* browse) {
            browse->PathEdit()->setText(media);
            browse->accept();
        });
        dlg->BrowseButton()->click();
        dlg->OkButton()->click();
        dlg->reject();
    });
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("系统"), QStringLiteral("数据备份")));

    // The login is changed before 操作环境注册 is chosen, so that the program registers again as 101 and
    // the restore runs under that operator.
    m_login.operatorNo = QStringLiteral("101");
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("系统"), QStringLiteral("操作环境注册")));
    CRecordingSink sink;
    // Starts at -1 so that a dialog that never opened can be told from one with an empty list,
    // which would give 0.
    int listed = -1;
    QString header, after;
    WhenModal<CBackupDlg>([&](CBackupDlg* dlg) {
        listed = dlg->BackupList()->count();
        header = dlg->InstructionsEdit()->toPlainText();
        // The instructions are read on both sides of this first OK, as the text changes with the
        // step. The second OK ends the dialog, which is why this handler has no reject().
        dlg->OkButton()->click();
        after = dlg->InstructionsEdit()->toPlainText();
        dlg->OkButton()->click();
    });
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("系统"), QStringLiteral("数据恢复")));
    EXPECT_EQ(listed, 1);
    // Takes what follows the label up to the end of its line: from "备份时间：2026年1月15日9时5分" it leaves
    // "2026年1月15日9时5分". If the label is absent, the result is empty and the pattern below fails.
    const QString time = header.section(QStringLiteral("备份时间："), 1).section(u'\n', 0, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+年\\d+月\\d+日\\d+时\\d+分$")).match(time).hasMatch())
        << time.toStdString();
    EXPECT_TRUE(after.contains(m_login.file + QStringLiteral(".before-restore"))) << after.toStdString();
}

TEST_F(FirstDayTest, TheRightsCaptionFollowsARenamedOperator)
{
    ASSERT_TRUE(Start(QStringLiteral("101")));
    QString caption;
    WhenModal<COperatorDlg>([&caption](COperatorDlg* dlg) {
        COperatorList* list = dlg->Operators();
        // The operator is found by number in column 0, so the test does not depend on the order of
        // the list.
        int clerk = -1;
        for (int r = 0; r < list->ItemCount(); ++r)
            if (list->ItemText(r, 0) == QStringLiteral("201"))
                clerk = r;
        ASSERT_GE(clerk, 0);
        list->ClearSelection();
        list->SelectRow(clerk);
        WhenModal<COperatorEditDlg>([](COperatorEditDlg* ed) {
            // Cleared first, since typing into the field would otherwise add to the old name
            // instead of replacing it.
            ed->NameEdit()->clear();
            UiTest::Type(ed->NameEdit(), QStringLiteral("王会计"));
            ed->OkButton()->click();
        });
        // The editor runs modally inside this command, so the caption read on the next line is the
        // one after the rename. It is read while the rights dialog is still open.
        list->RunCommand(CommandId::Modify);
        caption = dlg->RightsCaption()->text();
        dlg->reject();
    });
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("系统"), QStringLiteral("操作员及操作权限")));
    EXPECT_EQ(caption, QStringLiteral("“201王会计”的操作权限："));
}

// Works on one new bill in two stages. First a typed account code must bring in its name; then the
// row is blanked again, and the generated lines must start in it instead of below it.
TEST_F(FirstDayTest, ASettlementBillNamesATypedAccountAndItsGeneratedLinesFillTheBlankRow)
{
    ASSERT_TRUE(StartWithAPurchaseAndASale());
    // Gives the code 0001 an account to be found under; the name expected below comes from this
    // row.
    Db()->Execute(QStringLiteral("Insert Into MONEYDIR (KNO, NA, MNO) Values ('0001', '现金', '')"));
    SelectForm(QStringLiteral("应付账款结算单"), 8);
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("新建")));
    QMdiSubWindow* sub = ActiveDocumentWindow();
    auto* view = sub ? sub->findChild<CKvonViewMoney*>() : nullptr;
    ASSERT_TRUE(view);
    using M = CKvonDocMoney;
    M* doc = view->Doc();
    // The typed account code, left with Enter, names its account.
    view->MoveToCell(0, doc->GetShownColumnIndex(M::kAccountCode), 0, FormArea::kText, 0, 0, true);
    UiTest::Type(view, QStringLiteral("0001"));
    UiTest::Key(view, Qt::Key_Return);
    const int name = doc->GetShownColumnIndex(M::kAccountName);
    // When the name is not a shown column, it is read from the first value behind the shown ones:
    // with 8 shown columns at indexes 0 to 7, that is index 8. value() gives an empty string, not
    // a crash, when the row or column does not exist.
    const QString shown =
        name >= 0 ? doc->Rows().value(0).value(name) : doc->Rows().value(0).value(doc->Columns().ShownCount());
    EXPECT_EQ(shown.trimmed(), QStringLiteral("现金"));

    EXPECT_EQ(doc->Rows().value(0).value(doc->GetShownColumnIndex(M::kAccountCode)).trimmed(), QStringLiteral("0001"));

    // The supplier's purchase generated into the bill takes its blank first
    // line: no stray line holding only the default year stays.
    Db()->Execute(QStringLiteral("Insert Into MoneySheet (Yw, JT, JNo, FNo, PY, PTT, PT, GNo, F, My) Values "
                                 "(0, '20260105', '', '1', '2026', '01', '20260105', '000001', -1, 25)"));
    view->MoveToCell(0, doc->GetShownColumnIndex(M::kAccountCode), 0, FormArea::kText, 0, 0, true);
    // Four presses take out the four characters of 0001, so the row no longer holds a typed code
    // when the lines are generated.
    for (int i = 0; i < 4; ++i)
        UiTest::Key(view, Qt::Key_Delete);
    int noteRow = 0, position = 0;
    bool tail = false;
    // The party field belongs to the form's notes and not to its columns, so its place is looked
    // up. The flag tells whether it stands in the foot or in the head, which decides the area for
    // the move below.
    ASSERT_TRUE(doc->FindNoteField(doc->PartyFieldName(), noteRow, position, tail));
    view->MoveToCell(noteRow, position, 0, tail ? FormArea::kFoot : FormArea::kHead, 0, 0, true);
    // The same number as FNo in the MoneySheet row inserted above, so that purchase belongs to
    // this party.
    UiTest::Type(view, QStringLiteral("1"));
    // Moving into the table leaves the party field with its number entered. The context menu is
    // updated after that, not before.
    view->MoveToCell(0, doc->GetShownColumnIndex(M::kGoodsNo), 0, FormArea::kText, 0, 0, true);
    view->UpdateContextMenu();
    bool generated = false;
    // The command has to be enabled as well as present. If it is missing or greyed, the flag stays
    // false and the test stops at the assertion.
    for (QAction* a : view->ContextMenu()->actions())
        if (a->text() == QStringLiteral("自动产生结算记录") && a->isEnabled()) {
            a->trigger();
            generated = true;
        }
    ASSERT_TRUE(generated);
    // Every row is written as year|bill number, so the one expected entry checks content and row
    // count together. A leftover row with just the default year would add "2026|" to the list.
    QStringList lines;
    for (int r = 0; r < doc->GetRowCount(); ++r)
        lines << doc->Rows().value(r).value(doc->GetShownColumnIndex(M::kGoodsYear)).trimmed() + u'|'
                     + doc->Rows().value(r).value(doc->GetShownColumnIndex(M::kGoodsNo)).trimmed();
    EXPECT_EQ(lines, QStringList{QStringLiteral("2026|000001")});
}

// Goes through four states of the list: at opening, after one filter, after the other, and after
// the second is chosen again. Each state pairs the rows shown with the ticks in the menu, so a
// tick that disagrees with the list is caught.
TEST_F(FirstDayTest, TheBillDirectorysShowCommandsTickWhatTheListShows)
{
    ASSERT_TRUE(StartWithAPurchaseAndASale());
    // Two purchases, the second received by the keeper.
    Db()->Execute(QStringLiteral("Insert Into GDDIR (YW, GNO, PTT, PT, FNO, OP0, OP1) Values "
                                 "('0', '000001', '01', '20260105', '1', '102', ''), "
                                 "('0', '000002', '01', '20260106', '1', '102', '102')"));
    QStringList seen;
    WhenModal<CGoodsBillDirDlg>([&seen](CGoodsBillDirDlg* dlg) {
        CGoodsBillDirList* list = dlg->List();
        // What the list shows and which of the two commands its menu ticks.
        const auto state = [list] {
            QStringList rows;
            for (int r = 0; r < list->ItemCount(); ++r)
                rows << list->ItemText(r, 0);
            // One character for each matching command in menu order, x for ticked and - for not.
            // "000002|x-" means that bill 000002 alone is shown and the first command is ticked.
            QString ticks;
            for (QAction* a : list->PrepareContextMenu()->actions())
                if (a->text().startsWith(QStringLiteral("显示")) && a->text().contains(QStringLiteral("收发手续")))
                    ticks += a->isChecked() ? u'x' : u'-';
            return rows.join(u',') + u'|' + ticks;
        };
        // A command chosen in the list's context menu: the menu ticks or
        // unticks the item as it closes, then the list runs the command.
        const auto choose = [list](const QString& text) {
            // A disabled or missing command is passed over in silence; the state recorded next
            // would then be unchanged and fail the final comparison.
            for (QAction* a : list->PrepareContextMenu()->actions())
                if (a->text() == text && a->isEnabled()) {
                    a->trigger();
                    list->RunCommand(a->data().toInt());
                }
        };
        seen << state();
        choose(QStringLiteral("显示已办理收发手续的单据"));
        seen << state();
        choose(QStringLiteral("显示未办理收发手续的单据"));
        seen << state();
        choose(QStringLiteral("显示未办理收发手续的单据"));
        seen << state();
        dlg->reject();
    });
    SelectForm(QStringLiteral("购货单"));
    ASSERT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("打开")));
    // OP1 is filled for 000002 and empty for 000001, so the first command leaves 000002. The
    // second replaces that filter instead of adding to it, leaving 000001 and moving the tick.
    // Choosing it again switches it off, and both bills return with no tick.
    EXPECT_EQ(seen, (QStringList{"000001,000002|--", "000002|x-", "000001|-x", "000001,000002|--"}));
}
