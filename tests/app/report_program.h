#pragma once

#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"
#include "report/engine/kvar_data.h"
#include "report/engine/report_tables.h"
#include "report/engine_ui/kvar_tree.h"
#include "running_program.h"
#include "ui/frame/kv_template_box.h"

#include <QAction>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTabWidget>

#include <functional>

// The template box's report tab and its tree "我的报表", as any test of
// the running program reaches them.
namespace ReportTabSteps {

// The template box's report tab, or -1.
inline int ReportTab(CKvMainFrm* frame)
{
    QTabWidget* tabs = frame->TemplateBox()->Tabs();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("报表"))
            return i;
    return -1;
}
inline CKvarTree* Tree(CKvMainFrm* frame)
{
    CKvTemplateBox* box = frame->TemplateBox();
    for (int i = 0; i < box->TabCount(); ++i)
        if (auto* tree = box->TabPage(i)->findChild<CKvarTree*>())
            return tree;
    return nullptr;
}
// Chooses the command from the tree's menu as the user does.
inline void Choose(CKvarTree* tree, const QString& text)
{
    for (QAction* a : tree->PrepareContextMenu()->actions())
        if (a->text() == text) {
            ASSERT_TRUE(a->isEnabled()) << qPrintable(text);
            tree->RunCommand(a->data().toInt());
            return;
        }
    ADD_FAILURE() << "no menu item " << qPrintable(text);
}

} // namespace ReportTabSteps

// The running program on a year file holding report 5 "资产负债表"
// (3 rows, 4 columns).
class ReportProgram : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        CDaoDatabase db;
        db.Open(m_login.file);
        ReportTables::CreateReportTables(&db);
        ASSERT_TRUE(Report5().SaveAllToDatabase(5, QString(), false, &db));
    }

    // Report 5 as the fixture stores it: "资产负债表", 3 rows, 4 empty columns.
    static CKvarData Report5()
    {
        CKvarData sheet;
        sheet.nRowNum = 3;
        sheet.nColNum = 4;
        sheet.FitArraysToCounts();
        sheet.sCopyRight = CKvarData::Magic();
        sheet.sNa = sheet.sTitle = QStringLiteral("资产负债表");
        return sheet;
    }

    // Changes report 5 as stored in the year file.
    void ChangeReport5(const std::function<void(CKvarData&)>& change)
    {
        CDaoDatabase db;
        db.Open(m_login.file);
        CKvarData sheet;
        ASSERT_TRUE(sheet.LoadFromDatabase(5, QString(), false, &db));
        change(sheet);
        ASSERT_TRUE(sheet.SaveAllToDatabase(5, QString(), false, &db));
    }
    // The program started and shown on the report tab, report 5 given its
    // month sub-tables from the tree's menu; null when it did not start.
    CKvarTree* ShowMonthSubTables()
    {
        if (!Start(QStringLiteral("102")))
            return nullptr;
        m_frame->show();
        m_frame->activateWindow();
        QApplication::processEvents();
        m_frame->TemplateBox()->SelectModule(ReportTab(m_frame.get()));
        CKvarTree* tree = Tree(m_frame.get());
        tree->setCurrentItem(tree->Root()->child(0));
        Choose(tree, QStringLiteral("产生当前报表的月子表"));
        return tree;
    }

    static int ReportTab(CKvMainFrm* frame) { return ReportTabSteps::ReportTab(frame); }
    static CKvarTree* Tree(CKvMainFrm* frame) { return ReportTabSteps::Tree(frame); }
    static void Choose(CKvarTree* tree, const QString& text) { ReportTabSteps::Choose(tree, text); }

    // Report 5 opened from the tree, the program started first when it is
    // not running.
    CKvarChildFrm* OpenReport()
    {
        if (!m_frame && !Start(QStringLiteral("102")))
            return nullptr;
        m_frame->TemplateBox()->SelectModule(ReportTab(m_frame.get()));
        CKvarTree* tree = Tree(m_frame.get());
        tree->SetPath(5, QString());
        tree->Fill();
        tree->OnOpen();
        QApplication::processEvents();
        return qobject_cast<CKvarChildFrm*>(m_frame->MdiClient()->activeSubWindow());
    }
    // Text typed into the window's current cell.
    static void Type(CKvarChildFrm* w, const QString& text)
    {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(w->FocusPane(), &commit);
        QApplication::processEvents();
    }
};
