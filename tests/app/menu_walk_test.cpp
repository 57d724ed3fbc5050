#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "forms/form_data_type.h"
#include "forms_ui/template_list/kv_template_list.h"
#include "running_program.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_template_box.h"
#include "ui/frame/mdi_client.h"
#include "when_modal.h"
#include "widget_probes.h"

#include <QAction>
#include <QDialog>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTimer>
#include <QWhatsThis>

#include <gtest/gtest.h>

namespace {

QString Plain(QString text)
{
    text = text.section(QLatin1Char('\t'), 0, 0);
    return text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&"))).trimmed();
}

QString Describe(QWidget* w)
{
    return QStringLiteral("%1 “%2”").arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle());
}

QSet<QWidget*> VisibleWindows()
{
    QSet<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu*>(w))
            out.insert(w);
    return out;
}

// Walks every menu of the main window, runs each enabled command and notes
// what it did: a modal window (closed at once), a new window (closed after),
// a message, a checked state or the "what's this" mode; greyed commands are
// noted as such. Questions are answered with Cancel so nothing is changed.
class MenuWalker
{
public:
    MenuWalker(CKvMainFrm& frame, const LoginAs& login, std::function<void()> closeDocuments)
        : m_frame(frame), m_login(login), m_closeDocuments(std::move(closeDocuments))
    {
    }

    // Every module's tab in turn, as its settings menu changes with it.
    QStringList Walk()
    {
        QStringList lines;
        CKvTemplateBox* box = m_frame.TemplateBox();
        for (int tab = 0; tab < box->TabCount(); ++tab) {
            box->SelectModule(tab);
            QStringList walked;
            for (QAction* top : m_frame.menuBar()->actions())
                if (QMenu* menu = top->menu())
                    WalkMenu(menu, Plain(top->text()), walked);
            for (const QString& line : walked)
                if (!lines.contains(line))
                    lines << line;
        }
        box->SelectModule(0);
        return lines;
    }

private:
    void WalkMenu(QMenu* menu, const QString& path, QStringList& lines)
    {
        Q_EMIT menu->aboutToShow();
        const QList<QAction*> actions = menu->actions();
        for (QAction* a : actions) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QString name = path + QStringLiteral(" > ") + Plain(a->text());
            if (QMenu* sub = a->menu()) {
                WalkMenu(sub, name, lines);
                continue;
            }
            Q_EMIT menu->aboutToShow();
            lines << name + QStringLiteral(": ") + (a->isEnabled() ? Run(a) : QStringLiteral("greyed"));
        }
    }

    QString Run(QAction* a)
    {
        CRecordingSink sink;
        for (int i = 0; i < 8; ++i)
            sink.QueueAnswer(MsgAnswer::Cancel);
        const QSet<QWidget*> before = VisibleWindows();
        const int documents = int(m_frame.MdiClient()->subWindowList().size());
        const bool checked = a->isChecked();
        const int logins = m_login.shown;
        QStringList did;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [this, &did] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            if (QWidget* modal = QApplication::activeModalWidget()) {
                did << QStringLiteral("modal ") + Describe(modal);
                m_rawAmpersands << WidgetProbe::RawAmpersandLabels(modal);
                if (auto* dlg = qobject_cast<QDialog*>(modal))
                    dlg->reject();
                else
                    modal->close();
            }
        });
        closer.start();
        a->trigger();
        QApplication::processEvents();
        closer.stop();

        for (const KvMessage& m : sink.Messages())
            did << QStringLiteral("message “%1”").arg(m.text);
        for (QWidget* w : VisibleWindows())
            if (!before.contains(w)) {
                did << QStringLiteral("window ") + Describe(w);
                w->close();
            }
        if (m_frame.MdiClient()->subWindowList().size() > documents) {
            for (QMdiSubWindow* sub : m_frame.MdiClient()->subWindowList())
                did << QStringLiteral("document ") + Describe(sub);
            m_closeDocuments();
        }
        if (m_frame.MdiClient()->subWindowList().size() < documents)
            did << QStringLiteral("closed a document window");
        if (m_login.shown > logins)
            did << QStringLiteral("login form");
        if (a->isCheckable() && a->isChecked() != checked) {
            did << QStringLiteral("toggled");
            a->trigger();
        }
        if (QWhatsThis::inWhatsThisMode()) {
            did << QStringLiteral("what's-this mode");
            QWhatsThis::leaveWhatsThisMode();
        }
        QApplication::processEvents();
        return did.isEmpty() ? QStringLiteral("NOTHING") : did.join(QStringLiteral("; "));
    }

public:
    // Labels of the dialogs opened that show an "&" as it stands.
    QStringList m_rawAmpersands;

private:
    CKvMainFrm& m_frame;
    const LoginAs& m_login;
    std::function<void()> m_closeDocuments;
};

class MenuWalkTest : public RunningProgram
{
protected:
    QStringList WalkAs(const QString& operatorNo)
    {
        CKvMainFrm* frame = Start(operatorNo);
        if (!frame)
            return {};
        MenuWalker walker(*frame, m_login, [this] { CloseDocuments(); });
        QStringList lines = walker.Walk();
        EXPECT_EQ(walker.m_rawAmpersands, QStringList()) << operatorNo.toStdString();
        std::printf("Menus as operator %s:\n%s\n", qPrintable(operatorNo), qPrintable(lines.join(QLatin1Char('\n'))));
        return lines;
    }
};

} // namespace

TEST_F(MenuWalkTest, EveryEnabledCommandDoesSomethingForTheAdministratorAndAClerk)
{
    for (const QString& op : {QStringLiteral("101"), Clerk()}) {
        const QStringList lines = WalkAs(op);
        ASSERT_GT(lines.size(), 20) << op.toStdString();
        for (const QString& line : lines)
            EXPECT_FALSE(line.endsWith(QStringLiteral(": NOTHING"))) << op.toStdString() << " " << line.toStdString();
    }
}

TEST_F(MenuWalkTest, NewAndOpenFollowTheFormSelectedInTheTemplateBox)
{
    CKvMainFrm* frame = Start(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    auto* inventory = dynamic_cast<CFormDataType*>(m_app->FindDataType(7));
    ASSERT_NE(inventory, nullptr);
    auto* list = dynamic_cast<CKvTemplateList*>(inventory->FormList());
    ASSERT_NE(list, nullptr);
    QAction* open = frame->Commands().Action(CommandId::FileOpen);
    QAction* create = frame->Commands().Action(CommandId::FileNew);
    EXPECT_FALSE(open->isEnabled());
    EXPECT_FALSE(create->isEnabled());

    // Selecting the item ledger enables the tool-bar buttons at once.
    int ledger = 0;
    while (ledger < list->ItemCount() && list->ItemText(ledger, 0) != QStringLiteral("存货明细账"))
        ++ledger;
    ASSERT_LT(ledger, list->ItemCount());
    list->SelectRow(ledger);
    EXPECT_TRUE(open->isEnabled());
    QString asked;
    WhenModal<QDialog>([&asked](QDialog* dlg) {
        asked = dlg->windowTitle();
        dlg->reject();
    });
    open->trigger();
    // The ledger asks first for its item.
    EXPECT_EQ(asked, QStringLiteral("存货目录..."));

    // The template box hidden: both bring it back.
    frame->TemplateBox()->hide();
    list->ClearSelection();
    frame->Commands().Refresh();
    EXPECT_TRUE(create->isEnabled());
    create->trigger();
    EXPECT_TRUE(frame->IsTemplateBarVisible());
    EXPECT_FALSE(create->isEnabled());
}
