/*
 * Triggers menu commands one after another and turns the visible effects of each into a line of
 * text. Walk selects each module tab and goes through the menu bar, WalkMenu descends into
 * sub-menus, and enabled items end up in Run. Run records the program's state, triggers the action
 * while a timer dismisses modal windows, then compares the state and undoes much of what changed,
 * so that the next command starts from a similar place. The "; " between effects and the ": "
 * after the path are what WalkSummary splits on.
 */
#include "menu_walker.h"

#include "core/app/message_sink.h"
#include "ui/frame/kv_template_box.h"
#include "ui/frame/mdi_client.h"
#include "widget_probes.h"

#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QMap>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTimer>

namespace {

QString Describe(QWidget* w)
{
    return QStringLiteral("%1 “%2”").arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle());
}

// Run takes this set before and after a command and treats the difference as new windows; menus
// are left out so that an open one is not counted.
QSet<QWidget*> VisibleWindows()
{
    QSet<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu*>(w))
            out.insert(w);
    return out;
}

// Sent to the focus widget first, as a typed key would be; a widget that ignores it passes it on
// to its parents.
void PressEscape(QWidget* window)
{
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

} // namespace

MenuWalker::MenuWalker(CKvMainFrm& frame, const LoginAs& login, std::function<void()> closeDocuments)
    : m_frame(frame), m_login(login), m_closeDocuments(std::move(closeDocuments))
{
}

// Cuts the shortcut after the tab, then the mnemonic: "打开(&O)...\tCtrl+O" becomes "打开...", and
// "&Save" becomes "Save".
QString MenuWalker::Plain(QString text)
{
    text = text.section(QLatin1Char('\t'), 0, 0);
    return text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&"))).trimmed();
}

QStringList MenuWalker::Walk()
{
    QStringList lines;
    CKvTemplateBox* box = m_frame.TemplateBox();
    for (int tab = 0; tab < box->TabCount(); ++tab) {
        box->SelectModule(tab);
        // Duplicates are judged by the whole line, effect included, so a command that acts
        // differently on another tab is listed again.
        for (const QString& line : WalkMenuBar())
            if (!lines.contains(line))
                lines << line;
    }
    box->SelectModule(0);
    return lines;
}

QStringList MenuWalker::WalkMenuBar()
{
    QStringList lines;
    for (QAction* top : m_frame.menuBar()->actions())
        if (QMenu* menu = top->menu(); menu && top->isVisible())
            WalkMenu(menu, Plain(top->text()), lines);
    return lines;
}

void MenuWalker::WalkMenu(QMenu* menu, const QString& path, QStringList& lines)
{
    // The menu is filled again as it shows (the window list): each item is
    // taken afresh.
    const QPointer<QMenu> alive(menu);
    Q_EMIT menu->aboutToShow();
    // The count is fixed before any command runs, so items added meanwhile do not lengthen the
    // walk; a menu that shrinks or is deleted ends it early.
    const qsizetype count = menu->actions().size();
    for (qsizetype i = 0; i < count && alive; ++i) {
        Q_EMIT menu->aboutToShow();
        const QList<QAction*> actions = menu->actions();
        if (i >= actions.size())
            break;
        QAction* a = actions[i];
        if (a->isSeparator() || !a->isVisible())
            continue;
        const QString name = path + QStringLiteral(" > ") + Plain(a->text());
        if (QMenu* sub = a->menu()) {
            WalkMenu(sub, name, lines);
            continue;
        }
        lines << name + QStringLiteral(": ") + (a->isEnabled() ? Run(a) : QStringLiteral("greyed"));
    }
}

void MenuWalker::WalkItems(const QString& path, int count, const std::function<QAction*(int)>& at,
                           QStringList& lines)
{
    for (int i = 0; i < count; ++i) {
        // Fetched anew on each pass, because the command run before may have replaced the item's
        // window.
        QAction* a = at(i);
        // The format bar's boxes are no commands.
        if (!a || a->isSeparator() || !a->isVisible() || a->menu() || (a->text().isEmpty() && a->iconText().isEmpty()))
            continue;
        const QString text = a->iconText().isEmpty() ? a->text() : a->iconText();
        lines << path + QStringLiteral(" > ") + Plain(text) + QStringLiteral(": ")
                     + (a->isEnabled() ? Run(a) : QStringLiteral("greyed"));
    }
}

QString MenuWalker::Run(QAction* a)
{
    // Comes before the state is recorded, so that what it changes is not taken for an effect of
    // the command.
    if (m_before)
        m_before();
    const auto places = [this] {
        QList<QRect> out;
        for (QMdiSubWindow* sub : m_frame.MdiClient()->subWindowList())
            out << sub->geometry();
        return out;
    };
    const QList<QRect> placesBefore = places();
    const bool boxShown = m_frame.IsTemplateBarVisible();
    const QString clipboard = QApplication::clipboard()->text();
    // Eight Cancels are queued so that a command asking several questions in a row has an answer
    // for each, up to that number.
    CRecordingSink sink;
    for (int i = 0; i < 8; ++i)
        sink.QueueAnswer(MsgAnswer::Cancel);
    const QSet<QWidget*> before = VisibleWindows();
    const int documents = int(m_frame.MdiClient()->subWindowList().size());
    const bool checked = a->isChecked();
    const bool checkable = a->isCheckable();
    const int logins = m_login.shown;
    QStringList did;
    QList<QPointer<QWidget>> escaped;
    QTimer closer;
    closer.setInterval(20);
    // Fires inside the event loop of a modal window while trigger() is still waiting. The first
    // tick that sees a window notes it and sends Escape; if a later tick finds it still modal, it
    // is noted as ignoring Escape and is rejected or closed, so the walk cannot hang on it. The
    // guarded pointers turn null when a window is destroyed, so a new one at the same address is
    // not mistaken for it.
    QObject::connect(&closer, &QTimer::timeout, [this, &did, &escaped] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (!escaped.contains(modal)) {
            did << QStringLiteral("modal ") + Describe(modal);
            m_rawAmpersands << WidgetProbe::RawAmpersandLabels(modal);
            escaped << modal;
            PressEscape(modal);
            return;
        }
        did << QStringLiteral("Escape ignored by ") + Describe(modal);
        if (auto* dlg = qobject_cast<QDialog*>(modal))
            dlg->reject();
        else
            modal->close();
    });
    closer.start();
    // The command may destroy its own action, so later uses test this pointer, and the checked
    // state was read beforehand.
    const QPointer<QAction> action(a);
    a->trigger();
    // Work the command posted runs while the closer is still active, so a modal window opened late
    // is dismissed too.
    QApplication::processEvents();
    closer.stop();

    for (const KvMessage& m : sink.Messages())
        did << (m.buttons == MsgButtons::Ok ? QStringLiteral("message “%1”") : QStringLiteral("question “%1”"))
                   .arg(m.text);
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
    if (QApplication::clipboard()->text() != clipboard)
        did << QStringLiteral("copied “%1”").arg(QApplication::clipboard()->text().simplified());
    // Compared only when the number of windows is unchanged, as opening or closing one alters the
    // list of places by itself.
    if (m_frame.MdiClient()->subWindowList().size() == documents && places() != placesBefore)
        did << QStringLiteral("arranged the document windows");
    // A checkable command that switches the box is reported as toggled and undone by a second
    // trigger below, so only other commands are handled here.
    if (!checkable && m_frame.IsTemplateBarVisible() != boxShown) {
        did << (boxShown ? QStringLiteral("template box hidden") : QStringLiteral("template box shown"));
        m_frame.ShowTemplateBar(boxShown);
    }
    QApplication::processEvents();
    // Choosing an item that stays checked, as in an exclusive group, changes nothing; it is noted
    // as already checked rather than as NOTHING.
    const bool toggled = action && checkable && action->isChecked() != checked;
    if (toggled)
        did << QStringLiteral("toggled");
    else if (action && checkable && checked && did.isEmpty())
        did << QStringLiteral("already checked");
    // The window's own notes; one that made it start afresh wants nothing
    // switched back.
    const QStringList own = m_check ? m_check(did) : QStringList();
    did << own;
    if (toggled && own.isEmpty() && action)
        action->trigger();
    return did.isEmpty() ? QStringLiteral("NOTHING") : did.join(QStringLiteral("; "));
}

QString WalkSummary(const QStringList& lines)
{
    QMap<QString, int> counts;
    for (const QString& line : lines) {
        const QString did = line.section(QStringLiteral(": "), 1);
        // Each effect counts under its first word: "文件 > 打开: modal QDialog “A”; toggled" adds one
        // to "modal" and one to "toggled". The second cut serves a word followed directly by a
        // quotation mark.
        for (const QString& part : did.split(QStringLiteral("; ")))
            ++counts[part.section(QLatin1Char(' '), 0, 0).section(QStringLiteral("“"), 0, 0)];
    }
    QStringList out;
    // QMap iterates in key order, so the summary lists the kinds sorted, whatever the order of the
    // lines.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        out << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    return QStringLiteral("%1 commands: %2").arg(lines.size()).arg(out.join(QStringLiteral(", ")));
}
