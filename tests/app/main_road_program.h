#pragma once

// The running program as the main road drives it: helpers that fill the
// settings, enter bills and read the ledgers through menus, dialogs, keys
// and typed text.
#include "accounts/ch_m_data_type.h"
#include "accounts/kvon_doc_money.h"
#include "accounts_ui/balance_query_dlg.h"
#include "accounts_ui/customer_catalog_dlg.h"
#include "accounts_ui/customer_edit_dlg.h"
#include "accounts_ui/kvon_view_money.h"
#include "accounts_ui/money_account_edit_dlg.h"
#include "accounts_ui/money_account_list.h"
#include "accounts_ui/money_account_list_dlg.h"
#include "admin_ui/backup_dlg.h"
#include "admin_ui/year_end_dlg.h"
#include "admin_ui/year_end_item_list.h"
#include "admin_ui/year_file_info_dlg.h"
#include "core/app/message_sink.h"
#include "core/calendar/local_date.h"
#include "core/db/kv_dbset.h"
#include "forms/form_data_type.h"
#include "forms_ui/template_list/kv_template_list.h"
#include "inventory/bills/kvon_doc_ben.h"
#include "inventory/bills/kvon_doc_dj.h"
#include "inventory/bills/kvon_goods_doc.h"
#include "inventory/bills/ledger_kinds.h"
#include "inventory/bills_ui/ch_report_query_dlg.h"
#include "inventory/bills_ui/cost_sheet_dlg.h"
#include "inventory/bills_ui/cost_sheet_list.h"
#include "inventory/bills_ui/goods_bill_dir_dlg.h"
#include "inventory/bills_ui/goods_bill_dir_list.h"
#include "inventory/bills_ui/kvon_view_dj.h"
#include "inventory/catalogue_ui/code_query_dlg.h"
#include "inventory/catalogue_ui/goods_catalog_dlg.h"
#include "inventory/catalogue_ui/goods_edit_dlg.h"
#include "inventory/catalogue_ui/price_limit_dlg.h"
#include "inventory/catalogue_ui/price_limit_edit_dlg.h"
#include "inventory/catalogue_ui/price_limit_lists.h"
#include "inventory/catalogue_ui/warehouse_edit_dlg.h"
#include "inventory/catalogue_ui/warehouse_list.h"
#include "inventory/catalogue_ui/warehouse_list_dlg.h"
#include "main_menu.h"
#include "qstring_printer.h"
#include "running_program.h"
#include "ui/dialog/browse_folder_dlg.h"
#include "ui/edit/mask_edit.h"
#include "ui/frame/kv_template_box.h"
#include "ui/frame/mdi_client.h"
#include "ui/list/catalogue_browse_list.h"
#include "ui/login/new_year_file_dlg.h"
#include "ui/login/open_data_file_dlg.h"
#include "ui_test_util.h"
#include "when_modal.h"
#include <QApplication>
#include <QInputMethodEvent>
#include <QMdiSubWindow>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QTreeView>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>


namespace MainRoadSteps {


inline QStringList Rows(CWarehouseList* list)
{
    QStringList rows;
    for (int i = 0; i < list->ItemCount(); ++i)
        rows << list->ItemText(i, 0) + QLatin1Char('|') + list->ItemText(i, 1);
    return rows;
}

// Code, name and the given further columns of every row of a list.
inline QStringList Rows(CKvListCtrl* list, QList<int> more)
{
    QStringList rows;
    for (int i = 0; i < list->ItemCount(); ++i) {
        QStringList cells{list->ItemText(i, 0), list->ItemText(i, 1)};
        for (int c : more)
            cells << list->ItemText(i, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Types into an editor field and leaves it.
inline void Fill(CMaskEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    edit->del();
    UiTest::Type(edit, text);
    Q_EMIT edit->editingFinished();
}

// Answers the item editor with the fields (by control id) and OK; the
// editor that comes back for the next new entry is cancelled.
inline void FillEditor(const QList<QPair<int, QString>>& fields, bool comesBack)
{
    WhenModal<CGoodsEditDlg>([fields, comesBack](CGoodsEditDlg* ed) {
        for (const auto& [id, text] : fields)
            Fill(ed->Edit(id), text);
        if (comesBack)
            WhenModal<CGoodsEditDlg>([](CGoodsEditDlg* again) { again->reject(); });
        ed->OkButton()->click();
    });
}

} // namespace MainRoadSteps

class MainRoadProgram : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        m_home = qgetenv("HOME");
        qputenv("HOME", m_dir.file(QStringLiteral("home")).toLocal8Bit());
        // New bills are dated in January, the month costed below.
        m_clock = SetKvToday([] { return QDate(2026, 1, 15); });
    }
    void TearDown() override
    {
        RunningProgram::TearDown();
        SetKvToday(m_clock);
        qputenv("HOME", m_home);
    }
    // Starts the program afresh through its login form on an empty data
    // folder: a new account set with a year file for the year, then 101
    // logs in. Later logins answer for that year file.
    void StartInNewAccountSet(const QString& folder, const QString& year)
    {
        QDir().mkpath(folder);
        bool loggedIn = false;
        WhenModal<COpenDataFileDlg>([&](COpenDataFileDlg* form) {
            WhenModal<CBrowseFolderDlg>([folder](CBrowseFolderDlg* browse) {
                browse->PathEdit()->setText(folder);
                browse->accept();
            });
            form->findChild<QPushButton*>(QStringLiteral("1303"))->click();
            EXPECT_EQ(form->AccountSetList()->ItemCount(), 0);
            WhenModal<CNewYearFileDlg>([year](CNewYearFileDlg* create) {
                UiTest::Type(create->YearEdit(), year);
                create->NewButton()->click();
                EXPECT_EQ(create->YearList()->count(), 1);
                create->reject();
            });
            form->NewButton()->click();
            ASSERT_EQ(form->AccountSetList()->ItemCount(), 1);
            form->AccountSetList()->SelectRow(0);
            const int admin = form->OperatorBox()->findText(QStringLiteral("101 管理员"));
            ASSERT_GE(admin, 0);
            form->OperatorBox()->setCurrentIndex(admin);
            form->OkButton()->click();
            loggedIn = true;
        });
        ASSERT_TRUE(Start(QStringLiteral("101"), true));
        ASSERT_TRUE(loggedIn);
        m_login.file = m_app->GetEnv().GetFilePath();
    }
    // 系统 > 操作环境注册 as another operator.
    void LogInAs(const QString& operatorNo)
    {
        m_login.operatorNo = operatorNo;
        ASSERT_TRUE(Choose(*m_frame, QStringLiteral("系统"), QStringLiteral("操作环境注册")));
        ASSERT_EQ(m_app->GetEnv().GetOperatorNo(), operatorNo);
    }
    // The warehouses as 设置 > 仓库 lists them; adds the given ones first
    // through Ctrl+N, typed code and name, and OK.
    QStringList Warehouses(const QList<QPair<QString, QString>>& add = {})
    {
        QStringList rows;
        WhenModal<CWarehouseListDlg>([&](CWarehouseListDlg* dlg) {
            for (const auto& [code, name] : add) {
                WhenModal<CWarehouseEditDlg>([code = code, name = name](CWarehouseEditDlg* ed) {
                    ed->CodeEdit()->clear();
                    UiTest::Type(ed->CodeEdit(), code);
                    UiTest::Type(ed->NameEdit(), name);
                    ed->OkButton()->click();
                });
                UiTest::Key(dlg->List()->DetailsView(), Qt::Key_N, Qt::ControlModifier);
            }
            rows = MainRoadSteps::Rows(dlg->List());
            dlg->reject();
        });
        EXPECT_TRUE(Choose(*m_frame, QStringLiteral("设置"), QStringLiteral("仓库")));
        return rows;
    }
    void ChooseFolder(CBackupDlg* dlg, const QString& folder)
    {
        WhenModal<CBrowseFolderDlg>([folder](CBrowseFolderDlg* browse) {
            browse->PathEdit()->setText(folder);
            browse->accept();
        });
        dlg->BrowseButton()->click();
    }

    // The items and their opening balances in the first warehouse as
    // 设置 > 存货年初余额 shows them inside the first class; opens the given
    // rows' balance fields first.
    QStringList OpeningBalances(const QList<QPair<int, QList<QPair<int, QString>>>>& enter = {})
    {
        QStringList rows;
        WhenModal<CGoodsCatalogDlg>([&](CGoodsCatalogDlg* dlg) {
            QWidget* view = dlg->List()->DetailsView();
            UiTest::Key(view, Qt::Key_Return);
            for (const auto& [row, fields] : enter) {
                dlg->List()->ClearSelection();
                dlg->List()->SelectRow(row);
                MainRoadSteps::FillEditor(fields, false);
                UiTest::Key(view, Qt::Key_Return);
            }
            rows = MainRoadSteps::Rows(dlg->List(), {2, 3, 4});
            dlg->reject();
        });
        EXPECT_TRUE(Choose(*m_frame, QStringLiteral("设置"), QStringLiteral("存货年初余额")));
        return rows;
    }

    // Selects the form in a module's list of the template box (7 the
    // inventory, 8 the current accounts).
    void SelectForm(const QString& name, int module = 7)
    {
        auto* inventory = dynamic_cast<CFormDataType*>(m_app->FindDataType(module));
        auto* list = inventory ? dynamic_cast<CKvTemplateList*>(inventory->FormList()) : nullptr;
        ASSERT_TRUE(list);
        list->ClearSelection();
        for (int row = 0; row < list->ItemCount(); ++row)
            if (list->ItemText(row, 0) == name)
                list->SelectRow(row);
    }
    // The goods bill in the active document window.
    CKvonViewDj* BillView()
    {
        QMdiSubWindow* sub = m_frame->MdiClient()->activeSubWindow();
        return sub ? sub->findChild<CKvonViewDj*>() : nullptr;
    }
    // Types each line's cells (the cell is clicked, then the text typed);
    // Down leaves the line.
    void TypeLines(CKvonViewDj* view, const QList<QList<QPair<int, QString>>>& lines)
    {
        for (int row = 0; row < lines.size(); ++row) {
            for (const auto& [id, text] : lines[row]) {
                const int column = view->Bill()->GetShownColumnIndex(id);
                ASSERT_GE(column, 0) << id;
                view->MoveToCell(row, column, 0, FormArea::kText, 0, 0, true);
                UiTest::Type(view, text);
            }
            UiTest::Key(view, Qt::Key_Down);
        }
    }

    // "存货明细账" chosen in the template box and opened for the item over
    // the year; the rows as "abstract|balance quantity|balance amount".
    // The ledgers of the items of the first class, in their order.
    void ExpectItemLedgers(const QList<QStringList>& byItem)
    {
        for (int item = 0; item < byItem.size(); ++item)
            EXPECT_EQ(ItemLedger(QStringLiteral("1"), item), byItem[item]) << item;
    }

    QStringList ItemLedger(const QString& classRow, int itemRow)
    {
        auto* inventory = dynamic_cast<CFormDataType*>(m_app->FindDataType(7));
        auto* list = inventory ? dynamic_cast<CKvTemplateList*>(inventory->FormList()) : nullptr;
        if (!list)
            return {QStringLiteral("no form list")};
        list->ClearSelection();
        for (int row = 0; row < list->ItemCount(); ++row)
            if (list->ItemText(row, 0) == QStringLiteral("存货明细账"))
                list->SelectRow(row);
        WhenModal<CGoodsCatalogDlg>([classRow, itemRow](CGoodsCatalogDlg* dlg) {
            QWidget* view = dlg->List()->DetailsView();
            for (int row = 0; row < dlg->List()->ItemCount(); ++row)
                if (dlg->List()->ItemText(row, 0) == classRow) {
                    dlg->List()->ClearSelection();
                    dlg->List()->SelectRow(row);
                }
            UiTest::Key(view, Qt::Key_Return);
            dlg->List()->ClearSelection();
            dlg->List()->SelectRow(itemRow);
            dlg->FromEdit()->setText(QStringLiteral("1"));
            dlg->ToEdit()->setText(QStringLiteral("12"));
            dlg->Button(1005)->click();
        });
        EXPECT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("打开")));
        CKvDoc* doc = nullptr;
        for (const auto& t : KvDocTemplates().Templates())
            for (CKvDoc* d : t->GetDocuments())
                if (dynamic_cast<CKvonGoodsDoc*>(d))
                    doc = d;
        if (!doc)
            return {QStringLiteral("no ledger")};
        auto cell = [doc](int row, int id) {
            const int p = doc->GetShownColumnIndex(id);
            return p < 0 ? QString() : doc->Rows().value(row).value(p).trimmed();
        };
        QStringList rows;
        for (int r = 0; r < doc->GetRowCount(); ++r)
            rows << cell(r, CKvonGoodsDoc::Abstract) + QLatin1Char('|') + cell(r, CKvonGoodsDoc::BalanceQuantity)
                        + QLatin1Char('|') + cell(r, CKvonGoodsDoc::BalanceAmount);
        CloseDocuments();
        return rows;
    }

    // Selects the bill in the template box, 新建, types the party code
    // and the lines, and 保存; the information box's lines.
    QStringList EnterBill(const QString& form, const QString& party,
                          const QList<QList<QPair<int, QString>>>& lines)
    {
        SelectForm(form);
        EXPECT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("新建")));
        CKvonViewDj* view = BillView();
        if (!view)
            return {QStringLiteral("no bill")};
        if (!party.isEmpty())
            UiTest::Type(view, party);
        TypeLines(view, lines);
        m_host->InfoBoxList()->clear();
        EXPECT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("保存")));
        QStringList info;
        for (int i = 0; i < m_host->InfoBoxList()->count(); ++i)
            info << m_host->InfoBoxList()->item(i)->text();
        CloseDocuments();
        return info;
    }

    // The rows of the open document of the form kind, its shown cells
    // joined; the document is closed.
    QStringList ShownRows(int templateId)
    {
        QStringList rows;
        for (const auto& t : KvDocTemplates().Templates())
            if (t->m_nTemplateId == templateId)
                for (CKvDoc* doc : t->GetDocuments())
                    for (int r = 0; r < doc->GetRowCount(); ++r) {
                        QStringList cells;
                        for (int c = 0; c < doc->Columns().ShownCount(); ++c)
                            cells << doc->Rows().row(r).value(c).trimmed();
                        rows << cells.join(QLatin1Char('|'));
                    }
        CloseDocuments();
        return rows;
    }

    // The costed months as the list of 出库成本计算表's 文件 > 打开 shows
    // them; the selected (last) month's sheet is deleted first when asked.
    QStringList CostedMonths(bool deleteLast = false)
    {
        QStringList months;
        WhenModal<CCostSheetDlg>([&months, deleteLast](CCostSheetDlg* dlg) {
            if (deleteLast)
                UiTest::Key(dlg->List()->DetailsView(), Qt::Key_Delete);
            for (int r = 0; r < dlg->List()->ItemCount(); ++r)
                months << dlg->List()->ItemText(r, 0).simplified() + QLatin1Char('|') + dlg->List()->ItemText(r, 1);
            dlg->reject();
        });
        SelectForm(QStringLiteral("出库成本计算表"));
        EXPECT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("打开")));
        CloseDocuments();
        return months;
    }
    // The first stored 货物领用单 opened through its bill directory; the
    // window is left open.
    CKvonViewDj* OpenRequisition()
    {
        WhenModal<CGoodsBillDirDlg>([](CGoodsBillDirDlg* dlg) {
            dlg->List()->ClearSelection();
            dlg->List()->SelectRow(0);
            dlg->OkButton()->click();
        });
        SelectForm(QStringLiteral("货物领用单"));
        EXPECT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("打开")));
        return BillView();
    }
    // The bill's first line as "item code|quantity".
    static QString FirstLine(CKvonViewDj* view)
    {
        if (!view)
            return QStringLiteral("no bill");
        CKvonDocDj* bill = view->Bill();
        const auto cell = [bill](int id) {
            return bill->Rows().value(0).value(bill->GetShownColumnIndex(id)).trimmed();
        };
        return cell(CKvonDocDj::Column::kItemCode) + QLatin1Char('|') + cell(CKvonDocDj::Column::kQuantity);
    }

    // 设置 > 往来客户设置 (the current-accounts tab chosen): the suppliers
    // 东方 and 西山, the customers 南湖 and 北岭; the rows as "type:code|name".
    QStringList AddParties()
    {
        QStringList parties;
        WhenModal<CCustomerCatalogDlg>([&parties](CCustomerCatalogDlg* dlg) {
            for (const auto& [type, names] : {std::pair{0, QStringList{"东方", "西山"}},
                                              std::pair{1, QStringList{"南湖", "北岭"}}}) {
                dlg->TypeCombo()->setCurrentIndex(type);
                Q_EMIT dlg->TypeCombo()->activated(type);
                WhenModal<CCustomerEditDlg>([names = names](CCustomerEditDlg* ed) {
                    // The first name comes in as the input method's commit string.
                    QInputMethodEvent commit;
                    commit.setCommitString(names[0]);
                    QApplication::sendEvent(ed->Edit(1003), &commit);
                    WhenModal<CCustomerEditDlg>([names](CCustomerEditDlg* again) {
                        // The next party's editor keeps the name typed before.
                        MainRoadSteps::Fill(again->Edit(1003), names[1]);
                        WhenModal<CCustomerEditDlg>([](CCustomerEditDlg* last) { last->reject(); });
                        again->OkButton()->click();
                    });
                    ed->OkButton()->click();
                });
                dlg->Button(1008)->click();
                for (const QString& row : MainRoadSteps::Rows(dlg->List(), {}))
                    parties << dlg->TypeCombo()->currentText() + QLatin1Char(':') + row;
            }
            dlg->reject();
        });
        EXPECT_TRUE(Choose(*m_frame, QStringLiteral("设置"), QStringLiteral("往来客户设置")));
        return parties;
    }

    // 设置 > 存货目录设置: the class 水果 with the item 苹果 (tax 17 %, a
    // reference cost of 2.50) and a pasted copy of it; the items' rows.
    QStringList AddItems()
    {
        QStringList rows;
        WhenModal<CGoodsCatalogDlg>([&rows](CGoodsCatalogDlg* dlg) {
            QWidget* view = dlg->List()->DetailsView();
            MainRoadSteps::FillEditor({{1003, QStringLiteral("水果")}}, true);
            UiTest::Key(view, Qt::Key_N, Qt::ControlModifier);
            UiTest::Key(view, Qt::Key_Return);
            // The item's tax rate 17 % goes with the pasted copy too.
            MainRoadSteps::FillEditor({{1001, QStringLiteral("1")}, {1003, QStringLiteral("苹果")}, {1094, QStringLiteral("17")},
                        {1026, QStringLiteral("2.5")}},
                       true);
            dlg->Button(1008)->click();
            dlg->List()->ClearSelection();
            dlg->List()->SelectRow(0);
            UiTest::Key(view, Qt::Key_C, Qt::ControlModifier);
            UiTest::Key(view, Qt::Key_V, Qt::ControlModifier);
            rows = MainRoadSteps::Rows(dlg->List(), {2, 3});
            dlg->reject();
        });
        EXPECT_TRUE(Choose(*m_frame, QStringLiteral("设置"), QStringLiteral("存货目录设置")));
        return rows;
    }

    // A new 出库成本计算表 for the month, saved; its rows as "warehouse|item|
    // quantity|unit cost|amount|issued quantity|issue unit cost|issue
    // amount", the information box's lines into info.
    QStringList CostMonth(int month, QStringList* info)
    {
        SelectForm(QStringLiteral("出库成本计算表"));
        EXPECT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("新建")));
        CKvonDocBen* sheet = nullptr;
        for (const auto& t : KvDocTemplates().Templates())
            for (CKvDoc* d : t->GetDocuments())
                if (auto* ben = dynamic_cast<CKvonDocBen*>(d))
                    sheet = ben;
        if (!sheet)
            return {QStringLiteral("no cost sheet")};
        EXPECT_EQ(sheet->Month(), month);
        using Col = CKvonDocBen::Column;
        QStringList rows;
        for (int r = 0; r < sheet->GetRowCount(); ++r) {
            QStringList cells;
            for (int id : {Col::kWarehouse, Col::kItemCode, Col::kQuantity, Col::kUnitCost, Col::kAmount,
                           Col::kIssueQuantity, Col::kIssueUnitCost, Col::kIssueAmount})
                cells << sheet->ShownCell(r, id).trimmed();
            rows << cells.join(QLatin1Char('|'));
        }
        m_host->InfoBoxList()->clear();
        EXPECT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("保存")));
        for (int i = 0; i < m_host->InfoBoxList()->count(); ++i)
            *info << m_host->InfoBoxList()->item(i)->text();
        CloseDocuments();
        return rows;
    }

    QByteArray m_home;
    std::function<QDate()> m_clock;
};
