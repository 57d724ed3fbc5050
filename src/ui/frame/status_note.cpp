#include "ui/frame/status_note.h"

#include "ui/frame/main_window_ref.h"

#include <QMainWindow>
#include <QStatusBar>

namespace {

const int kNoteMilliseconds = 5000;

QStatusBar* ShownStatusBar(QWidget* w)
{
    auto* window = qobject_cast<QMainWindow*>(w);
    if (!window)
        return nullptr;
    // Only a bar the window has (asking the window for one would make one)
    // and the user did not hide.
    QStatusBar* bar = window->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    return bar && !bar->isHidden() ? bar : nullptr;
}

} // namespace

void KvShowStatusNote(QWidget* from, const QString& text)
{
    QStatusBar* bar = nullptr;
    for (QWidget* w = from; w && !bar; w = w->parentWidget())
        bar = ShownStatusBar(w);
    if (!bar)
        bar = ShownStatusBar(KvMainWindow());
    if (bar)
        bar->showMessage(text, kNoteMilliseconds);
}
