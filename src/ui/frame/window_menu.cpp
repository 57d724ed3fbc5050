#include "ui/frame/window_menu.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace {
const char* const kWindowItem = "kvDocumentWindowItem";
} // namespace

void KvListDocumentWindows(QMenu* menu, QMainWindow* main)
{
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, main] {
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
        int number = 0;
        for (QMdiSubWindow* w : windows) {
            if (number == 0) {
                QAction* separator = menu->addSeparator();
                separator->setProperty(kWindowItem, true);
            }
            ++number;
            const QString title = w->windowTitle().replace(QLatin1Char('&'), QStringLiteral("&&"));
            QAction* a = menu->addAction(number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                                                     : QStringLiteral("%1 %2").arg(number).arg(title));
            a->setProperty(kWindowItem, true);
            a->setCheckable(true);
            a->setChecked(w == area->activeSubWindow());
            QObject::connect(a, &QAction::triggered, area, [area, window = QPointer<QMdiSubWindow>(w)] {
                if (window) {
                    area->setActiveSubWindow(window);
                    window->setFocus();
                }
            });
        }
    });
}
