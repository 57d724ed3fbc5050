#pragma once

#include "core/calendar/local_date.h"
#include "forms/form_data_type.h"
#include "forms_ui/form_child_frm.h"
#include "forms_ui/forth_view.h"
#include "forms_ui/template_list/kv_template_list.h"
#include "inventory/catalogue_ui/goods_catalog_dlg.h"
#include "main_menu.h"
#include "running_program.h"
#include "ui/frame/kv_template_box.h"
#include "ui/frame/mdi_client.h"
#include "ui/list/catalogue_browse_list.h"
#include "when_modal.h"

#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include <gtest/gtest.h>

// The running program on a new user's first day: a home folder of its own,
// today 15 January 2026, and the clerk's first data.
class FirstDayProgram : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        m_home = qgetenv("HOME");
        qputenv("HOME", m_dir.file(QStringLiteral("home")).toLocal8Bit());
        QDir().mkpath(m_dir.file(QStringLiteral("home")));
        m_clock = SetKvToday([] { return QDate(2026, 1, 15); });
    }
    void TearDown() override
    {
        RunningProgram::TearDown();
        SetKvToday(m_clock);
        qputenv("HOME", m_home);
    }
    // The clerk 102 (every business right) with one item, one supplier and
    // a purchase and a sale of the item in January.
    CKvMainFrm* StartWithAPurchaseAndASale()
    {
        CKvMainFrm* frame = Start(QStringLiteral("102"));
        if (!frame)
            return nullptr;
        Db()->Execute(QStringLiteral("Insert Into CH (KNO, NA, ISGOODS, CLAS, BEN) Values ('1', '螺钉', '1', 1, 2.5)"));
        Db()->Execute(QStringLiteral("Insert Into FRD (YW, KNO, NA, ISGOODS, CLAS) Values ('0', '1', '甲厂', '1', 1)"));
        Db()->Execute(QStringLiteral("Insert Into P3 (YW, GNO, PTT, PT, CNO, KNO, Rn, F, NU, MY) Values "
                                     "('0', '000001', '01', '20260105', '01', '1', 1, 1, 10, 25), "
                                     "('1', '000001', '01', '20260110', '01', '1', 1, -1, 4, 0)"));
        frame->resize(1200, 800);
        return frame;
    }
    // Selects the form in a module's list of the template box (7 the
    // inventory, 8 the current accounts), bringing the box back first.
    void SelectForm(const QString& name, int module = 7)
    {
        auto* type = dynamic_cast<CFormDataType*>(m_app->FindDataType(module));
        auto* list = type ? dynamic_cast<CKvTemplateList*>(type->FormList()) : nullptr;
        ASSERT_TRUE(list);
        if (!m_frame->IsTemplateBarVisible())
            m_frame->ShowTemplateBar(true);
        m_frame->TemplateBox()->SelectModule(module == 7 ? 0 : 1);
        list->ClearSelection();
        for (int row = 0; row < list->ItemCount(); ++row)
            if (list->ItemText(row, 0) == name)
                list->SelectRow(row);
        ASSERT_EQ(list->SelectedCount(), 1) << name.toStdString();
    }
    QMdiSubWindow* ActiveDocumentWindow() const { return m_frame->MdiClient()->activeSubWindow(); }
    CForthView* ActiveView() const
    {
        auto* frame = dynamic_cast<CFormChildFrm*>(ActiveDocumentWindow());
        return frame ? frame->View() : nullptr;
    }
    // The item's ledger over the year, opened from the template box through
    // its query.
    CForthView* OpenTheItemsLedger()
    {
        SelectForm(QStringLiteral("存货明细账"));
        WhenModal<CGoodsCatalogDlg>([](CGoodsCatalogDlg* dlg) {
            dlg->List()->ClearSelection();
            dlg->List()->SelectRow(0);
            dlg->FromEdit()->setText(QStringLiteral("1"));
            dlg->ToEdit()->setText(QStringLiteral("12"));
            dlg->Button(1005)->click();
        });
        if (!Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("打开")))
            return nullptr;
        return ActiveView();
    }

    QByteArray m_home;
    std::function<QDate()> m_clock;
};
