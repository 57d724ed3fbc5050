/*
 * Gives dialogs an area painted by a function, an edit with two spin arrows, and the beep or
 * message for refused input. Controls are found by object name, which is the control number as
 * text, so EnableSpinEdit and Accept reach only widgets named that way, as AddSpinEdit names them.
 */
#include "report/editor_ui/bb_dlg_widgets.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

CBbPaintArea::CBbPaintArea(int id, QSize size, Painter painter, QWidget* parent)
    : QWidget(parent), m_painter(std::move(painter))
{
    setObjectName(QString::number(id));
    setMinimumSize(size);
}

void CBbPaintArea::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    m_painter(p, rect());
}

namespace BbDlgWidgets {

QLineEdit* AddSpinEdit(QWidget* dlg, QGridLayout* grid, int row, int column, int editId, int spinId,
                       std::function<void(bool up)> step)
{
    auto* edit = new QLineEdit(dlg);
    edit->setObjectName(QString::number(editId));
    grid->addWidget(edit, row, column);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    for (const bool up : {true, false}) {
        auto* b = new QToolButton(dlg);
        b->setObjectName(QString::number(spinId) + (up ? QStringLiteral("up") : QStringLiteral("down")));
        b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        // A click on an arrow leaves the keyboard focus where it is, so stepping does not count as
        // leaving an edit.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
        // While an arrow is held down, clicked is emitted repeatedly and step runs each time.
        b->setAutoRepeat(true);
        QObject::connect(b, &QToolButton::clicked, dlg, [step, up] { step(up); });
        arrows->addWidget(b);
    }
    grid->addLayout(arrows, row, column + 1);
    return edit;
}

void EnableSpinEdit(QWidget* dlg, int editId, int spinId, bool on)
{
    const QString spin = QString::number(spinId);
    // For editId 1045 and spinId 1049 the names are 1045, 1049up and 1049down; a name that finds
    // no widget is skipped.
    for (const QString& name : {QString::number(editId), spin + QStringLiteral("up"), spin + QStringLiteral("down")})
        if (auto* w = dlg->findChild<QWidget*>(name))
            w->setEnabled(on);
}

void BeepUnless(bool stepped)
{
    if (!stepped)
        QApplication::beep();
}

bool Accept(QWidget* dlg, const QString& message, int focusId, const QString& caption, MsgIcon icon)
{
    // An empty message means that the check passed.
    if (message.isEmpty())
        return true;
    KvMessage m;
    m.text = message;
    m.icon = icon;
    m.caption = caption;
    KvMessageBox(m);
    if (auto* w = dlg->findChild<QWidget*>(QString::number(focusId))) {
        w->setFocus();
        // The whole text is selected, so typing replaces the refused value.
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->selectAll();
    }
    return false;
}

} // namespace BbDlgWidgets
