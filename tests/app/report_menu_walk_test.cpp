// The menu walk through an open report window: every command of its menus,
// both bars and the right-button menu, as the administrator and as a clerk,
// on an editable sub-table and on a report opened read-only.
#include "core/app/message_sink.h"
#include "core/session/operator.h"
#include "menu_walker.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"
#include "report/engine/bb_data_type.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_cell_text.h"
#include "report/engine/report_tree_model.h"
#include "report_program.h"
#include "when_modal.h"

#include <QClipboard>
#include <QMouseEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QToolBar>

#include <algorithm>
#include <memory>

namespace {

// Report 7 is edited in its sub-table (1); report 6 asks a modify password:
// opened without it, it is read-only.
constexpr int kReport = 7;
constexpr int kLockedReport = 6;

bool SameSheet(const CKvarData& a, const CKvarData& b)
{
    return a.IsSameInfo(b) && a.IsSamePageSetup(b) && a.IsSamePageBreaks(b) && a.IsSameSizes(b)
           && a.IsSameFormats(b) && a.IsSameTexts(b) && a.IsSameVars(b);
}

class ReportMenuWalkTest : public ReportProgram
{
protected:
    // A sheet of 6 rows and 5 columns with texts, sizes and lines of
    // every style mixed (so that each line preset changes some).
    static CKvarData Sheet(const QString& name)
    {
        CKvarData sheet;
        sheet.nRowNum = 6;
        sheet.nColNum = 5;
        sheet.FitArraysToCounts();
        sheet.sNa = sheet.sTitle = name;
        sheet.arColWidth.fill(250);
        sheet.arRowHeight.fill(70);
        for (int i = 0; i < sheet.arLineStyle.size(); ++i)
            sheet.arLineStyle[i] = {i % 3, (i + 1) % 3};
        const char* const texts[] = {"项目", "本月", "", "", "", "收入", "10", "", "", "", "发出", "20"};
        for (int i = 0; i < int(std::size(texts)); ++i)
            sheet.arText[i] = QString::fromUtf8(texts[i]);
        return sheet;
    }

    void SetUp() override
    {
        ReportProgram::SetUp();
        CDaoDatabase db;
        db.Open(m_login.file);
        ASSERT_TRUE(Sheet(QStringLiteral("存货月报")).SaveAllToDatabase(kReport, QString(), false, &db));
        ASSERT_TRUE(ReportTree::Generate(&db, ReportTree::Kind::Months, kReport, QString()));
        // Values in the cells the walk selects.
        CKvarData values;
        ASSERT_TRUE(values.LoadFromDatabase(kReport, QStringLiteral("1"), false, &db));
        for (int cell : {0, 1, 5, 6})
            ReportCellText::SetCellPart(values.arText[cell], QString::number(cell + 1), ReportCellText::ChildValue);
        ASSERT_TRUE(values.SaveAllToDatabase(kReport, QStringLiteral("1"), true, &db));
        CKvarData locked = Sheet(QStringLiteral("利润表"));
        locked.sWritePsd = QStringLiteral("abc");
        ASSERT_TRUE(locked.SaveAllToDatabase(kLockedReport, QString(), false, &db));
    }

    CKvarChildFrm* Window() const
    {
        return m_frame ? qobject_cast<CKvarChildFrm*>(m_frame->MdiClient()->activeSubWindow()) : nullptr;
    }

    // Opens the report as its operator can: a clerk from the tree; the
    // administrator, whom the tree refuses, through the report template.
    // The locked report's password is cancelled and it opens read-only.
    // The first two rows and columns are selected with the mouse.
    CKvarChildFrm* Open(int nNo, const QString& sub)
    {
        CRecordingSink sink;
        if (nNo == kLockedReport) {
            WhenModal<QDialog>([](QDialog* dlg) { dlg->reject(); });
            sink.QueueAnswer(MsgAnswer::Yes); // 你想以只读方式打开此报表吗？
        }
        if (m_login.operatorNo == COperator::kAdministrator) {
            dynamic_cast<CBbDataType&>(*m_app->FindDataType(CBbDataType::kModuleId))
                .OpenReportDocument(QString(), true, nNo, sub, false);
        } else {
            m_frame->TemplateBox()->SelectModule(ReportTab(m_frame.get()));
            CKvarTree* tree = Tree(m_frame.get());
            tree->SetPath(nNo, sub);
            tree->Fill();
            tree->OnOpen();
        }
        QApplication::processEvents();
        CKvarChildFrm* w = Window();
        if (!w)
            return nullptr;
        CKvarView* pane = w->FocusPane();
        const CKvarPaneGeometry g = pane->Geometry();
        const auto mouse = [pane, &g](QEvent::Type type, int cell) {
            const QPointF at = g.ToClient(g.CellRect(cell, cell)).center();
            QMouseEvent e(type, at, pane->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(pane->viewport(), &e);
        };
        mouse(QEvent::MouseButtonPress, 0);
        mouse(QEvent::MouseMove, 1);
        mouse(QEvent::MouseButtonRelease, 1);
        QApplication::processEvents();
        EXPECT_EQ(w->Doc().Sheet().nSelMode, 2);
        m_sheet.CopyFrom(w->Doc().Sheet());
        m_sheet.vars = w->Doc().Sheet().vars;
        m_state = w->Doc().EditState();
        m_databaseFormat = w->Doc().IsDatabaseFormat();
        return w;
    }

    // After each command: what it changed of the window's report; a window
    // gone or changed is thrown away and the report opened again.
    QStringList Check(const QStringList& did, int nNo, const QString& sub)
    {
        QStringList notes;
        if (!(Db()->ChangeStamp() == m_stamp))
            notes << QStringLiteral("wrote the year file");
        CKvarChildFrm* w = Window();
        bool reopen = !w || m_frame->MdiClient()->subWindowList().size() != 1;
        if (w) {
            const CKvarDoc& doc = w->Doc();
            if (!SameSheet(doc.Sheet(), m_sheet) || doc.IsModified()) {
                notes << QStringLiteral("changed the sheet");
                const bool cancelled = std::any_of(did.begin(), did.end(), [](const QString& d) {
                    return d.startsWith(QStringLiteral("modal ")) || d.startsWith(QStringLiteral("question "));
                });
                if (cancelled)
                    notes << QStringLiteral("CHANGED ON CANCEL");
                reopen = true;
            }
            if (doc.Sheet().nSelMode != 2) {
                notes << QStringLiteral("selection ended");
                reopen = true;
            }
            if (doc.EditState() != m_state) {
                notes << QStringLiteral("edit state %1").arg(doc.EditState());
                reopen = true;
            }
            if (doc.IsDatabaseFormat() != m_databaseFormat) {
                notes << (doc.IsDatabaseFormat() ? QStringLiteral("kept in the year file")
                                                 : QStringLiteral("kept in files"));
                reopen = true;
            }
        }
        if (reopen) {
            CloseDocuments();
            EXPECT_NE(Open(nNo, sub), nullptr) << "reopening " << nNo;
        }
        return notes;
    }

    // The walk of one report's window: its menus in the menu bar, the tool
    // bar, the format bar and the right-button menu.
    QStringList WalkReport(const QString& operatorNo, int nNo, const QString& sub)
    {
        CKvMainFrm* frame = Start(operatorNo);
        if (!frame || !Open(nNo, sub)) {
            ADD_FAILURE() << "no report window for " << qPrintable(operatorNo);
            return {};
        }
        MenuWalker walker(*frame, m_login, [this] { CloseDocuments(); });
        // Each command starts with a text on the clipboard.
        walker.SetBefore([this] {
            QApplication::clipboard()->setText(QStringLiteral("粘贴"));
            m_stamp = Db()->ChangeStamp();
        });
        walker.SetCheck([this, nNo, sub](const QStringList& did) { return Check(did, nNo, sub); });
        QStringList lines = walker.WalkMenuBar();
        const auto bar = [this](QToolBar* (CKvarChildFrm::*which)() const) {
            return [this, which](int i) -> QAction* {
                CKvarChildFrm* w = Window();
                const QList<QAction*> actions = w ? (w->*which)()->actions() : QList<QAction*>();
                return i < actions.size() ? actions[i] : nullptr;
            };
        };
        walker.WalkItems(QStringLiteral("工具栏"), int(Window()->ToolBar()->actions().size()),
                         bar(&CKvarChildFrm::ToolBar), lines);
        walker.WalkItems(QStringLiteral("对话栏"), int(Window()->FormatBar()->actions().size()),
                         bar(&CKvarChildFrm::FormatBar), lines);
        // The right-button menu is made afresh each time it opens (on the
        // pane, which goes when the report is opened again).
        QPointer<QMenu> context;
        const auto contextItem = [this, &context](int i) -> QAction* {
            delete context.data();
            CKvarChildFrm* w = Window();
            if (!w)
                return nullptr;
            context = w->FocusPane()->MakeContextMenu();
            const QList<QAction*> actions = context->actions();
            return i < actions.size() ? actions[i] : nullptr;
        };
        contextItem(0);
        walker.WalkItems(QStringLiteral("右键菜单"), int(context->actions().size()), contextItem, lines);
        delete context.data();
        EXPECT_EQ(walker.m_rawAmpersands, QStringList()) << qPrintable(operatorNo);
        std::printf("Report %d%s as operator %s: %s\n%s\n", nNo, qPrintable(sub.isEmpty() ? sub : "\\" + sub),
                    qPrintable(operatorNo), qPrintable(WalkSummary(lines)), qPrintable(lines.join(QLatin1Char('\n'))));
        return lines;
    }

    CKvarData m_sheet;
    int m_state = 0;
    bool m_databaseFormat = true;
    DaoChangeStamp m_stamp;
};

// The line of an item, or "" when the walk did not list it.
QString LineOf(const QStringList& lines, const QString& item)
{
    for (const QString& line : lines)
        if (line.startsWith(item + QStringLiteral(": ")))
            return line.mid(item.size() + 2);
    return QString();
}

} // namespace

TEST_F(ReportMenuWalkTest, EveryCommandOfTheReportWindowRunsOrIsGreyedAndCancelChangesNothing)
{
    struct Case
    {
        QString operatorNo;
        int nNo;
        QString sub;
    };
    const Case cases[] = {
        {QStringLiteral("101"), kReport, QStringLiteral("1")},
        {Clerk(), kReport, QStringLiteral("1")},
        {QStringLiteral("101"), kLockedReport, QString()},
        {Clerk(), kLockedReport, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(QStringLiteral("operator %1, report %2").arg(c.operatorNo).arg(c.nNo)));
        const QStringList lines = WalkReport(c.operatorNo, c.nNo, c.sub);
        ASSERT_GT(lines.size(), 100);
        for (const QString& line : lines) {
            EXPECT_FALSE(line.endsWith(QStringLiteral(": NOTHING"))) << qPrintable(line);
            EXPECT_FALSE(line.contains(QStringLiteral("CHANGED ON CANCEL"))) << qPrintable(line);
            EXPECT_FALSE(line.contains(QStringLiteral("Escape ignored"))) << qPrintable(line);
        }
        const bool readOnly = c.nNo == kLockedReport;
        // What the rules grey on a read-only report and what a sub-table
        // runs.
        for (const QString& item : {QStringLiteral("文件 > 保存"), QStringLiteral("格式 > 增加行、栏 ..."),
                                    QStringLiteral("右键菜单 > 字体"), QStringLiteral("工具栏 > 报表计算")})
            EXPECT_EQ(LineOf(lines, item) == QStringLiteral("greyed"), readOnly) << qPrintable(item);
        EXPECT_TRUE(LineOf(lines, QStringLiteral("报表 > 报表计算...")).startsWith(readOnly ? "greyed" : "modal"));
        // The tool bar's new runs the main window's command (it was never
        // enabled); the right-button menu's dialogs follow their rules.
        EXPECT_EQ(LineOf(lines, QStringLiteral("工具栏 > 新建")), LineOf(lines, QStringLiteral("文件 > 新建")));
        EXPECT_TRUE(LineOf(lines, QStringLiteral("工具栏 > 新建")).contains(QStringLiteral("template box shown")));
        EXPECT_EQ(LineOf(lines, QStringLiteral("工具栏 > 打开")), LineOf(lines, QStringLiteral("文件 > 打开...")));
    }
}
