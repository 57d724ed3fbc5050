/*
 * Builds the window menu and keeps its list of MDI document windows current. The list is not
 * updated as windows come and go: a handler on the menu's aboutToShow removes the entries of the
 * last opening and adds new ones from the MDI area. Merging the menu into the menu bar also
 * installs that handler.
 */
#include "ui/frame/window_menu.h"

#include <QAction>
#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {
// Marks the actions the list has added, the separator included, so that the next opening removes
// those and leaves cascade and tile alone.
const char* const kWindowItem = "kvDocumentWindowItem";
} // namespace

void KvListDocumentWindows(QMenu* menu, QMainWindow* main)
{
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, main] {
        // actions() returns a list of its own, so removing actions from the menu does not disturb
        // the loop.
        for (QAction* a : menu->actions())
            if (a->property(kWindowItem).toBool()) {
                menu->removeAction(a);
                delete a;
            }
        auto* area = qobject_cast<QMdiArea*>(main->centralWidget());
        if (!area)
            area = main->findChild<QMdiArea*>();
        if (!area)
            return;
        const QList<QMdiSubWindow*> windows = area->subWindowList();
        QStringList titles;
        for (QMdiSubWindow* w : windows)
            titles.append(w->windowTitle());
        titles = KvWindowMenuTitles(titles);
        int number = 0;
        for (QMdiSubWindow* w : windows) {
            if (number == 0) {
                QAction* separator = menu->addSeparator();
                separator->setProperty(kWindowItem, true);
            }
            // A single & in a menu text marks the shortcut letter; doubled, it is shown as it is:
            // "A&B" becomes "A&&B".
            const QString title = QString(titles[number]).replace(QLatin1Char('&'), QStringLiteral("&&"));
            ++number;
            // The number is already advanced, so the first window is 1. Windows 1 to 9 get their
            // digit as shortcut key; from 10 on there is none.
            QAction* a = menu->addAction(number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                                                     : QStringLiteral("%1 %2").arg(number).arg(title));
            a->setProperty(kWindowItem, true);
            a->setCheckable(true);
            a->setChecked(w == area->activeSubWindow());
            // The action outlives this handler, and its window may be destroyed before it is
            // chosen; the QPointer is null then.
            QObject::connect(a, &QAction::triggered, area, [area, window = QPointer<QMdiSubWindow>(w)] {
                if (window) {
                    area->setActiveSubWindow(window);
                    window->setFocus();
                }
            });
        }
    });
}

QStringList KvWindowMenuTitles(const QStringList& titles)
{
    QStringList shown = titles;
    QHash<QString, int> seen;
    for (int i = 0; i < titles.size(); ++i) {
        // Titles A, B, A become "A 1", B, "A 2": the count decides whether to number, the hash
        // holds the last rank given.
        if (titles.count(titles[i]) > 1)
            shown[i] = QStringLiteral("%1 %2").arg(titles[i]).arg(++seen[titles[i]]);
    }
    return shown;
}

void KvMergeWindowMenu(QMainWindow* main)
{
    if (!main)
        return;
    QMenuBar* bar = main->menuBar();
    QAction* help = nullptr;
    for (QAction* a : bar->actions()) {
        if (a->menu() && a->text() == QStringLiteral("窗口(&W)"))
            return;
        if (a->text() == QStringLiteral("帮助(&H)"))
            help = a;
    }
    auto* window = new QMenu(QStringLiteral("窗口(&W)"), bar);
    // Without a help menu, help is null and insertMenu appends the window menu at the end.
    bar->insertMenu(help, window);
    QObject::connect(window->addAction(QStringLiteral("层叠(&C)")), &QAction::triggered, main, [main] {
        for (QMdiArea* area : main->findChildren<QMdiArea*>())
            area->cascadeSubWindows();
    });
    QObject::connect(window->addAction(QStringLiteral("平铺(&T)")), &QAction::triggered, main, [main] {
        for (QMdiArea* area : main->findChildren<QMdiArea*>())
            area->tileSubWindows();
    });
    KvListDocumentWindows(window, main);
}
