/*
 * Creates the dialog's buttons and ties them to the list's commands. A button's id, written as
 * text, is its object name, and Button finds it again by that name; so the column has to be made
 * before ConnectListButton is called for an id in it.
 */
#include "ui/list/catalogue_browse_dlg.h"

#include "core/session/command_ids.h"
#include "ui/list/catalogue_browse_list.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPushButton* MakeButton(QWidget* parent, int id, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::number(id));
    // Push buttons in a QDialog are auto-default: one with the focus would take Enter from the
    // open button.
    b->setAutoDefault(false);
    return b;
}
} // namespace

QPushButton* CCatalogBrowseDlg::Button(int id) const
{
    return findChild<QPushButton*>(QString::number(id));
}

QVBoxLayout* CCatalogBrowseDlg::MakeButtonColumn(int openId, const QString& openText,
                                                 const QList<std::pair<int, QString>>& others)
{
    auto* buttons = new QVBoxLayout;
    QPushButton* open = MakeButton(this, openId, openText);
    open->setDefault(true);
    SetOkButton(open);
    buttons->addWidget(open);
    for (const auto& [id, text] : others)
        buttons->addWidget(MakeButton(this, id, text));
    buttons->addStretch(1);
    connect(open, &QPushButton::clicked, this, &CCatalogBrowseDlg::accept);
    return buttons;
}

void CCatalogBrowseDlg::ConnectListButton(int id, int command, std::function<void()> run)
{
    connect(Button(id), &QPushButton::clicked, this, [this, command, run = std::move(run)] {
        // Asked at each click, so the button follows the list's state of that moment and does
        // nothing while the command is disabled.
        if (List()->IsCommandEnabled(command))
            run();
    });
}

void CCatalogBrowseDlg::InsertAddLeafAction(QMenu* menu, const QString& text)
{
    const auto actions = menu->actions();
    for (QAction* a : actions) {
        // A menu without the "new" command is left unchanged.
        if (a->data().toInt() != CommandId::New)
            continue;
        a->setText(QStringLiteral("增类组(&Z)"));
        auto* leaf = new QAction(text, menu);
        leaf->setData(CommandId::AddLeafEntry);
        menu->insertAction(a, leaf);
        break;
    }
}
