/*
 * Shows the inventory catalogue above the settings of the item selected in it, for either sale
 * prices or stock limits. A selection or level change in the catalogue hands the item to the
 * settings list and refreshes it. The settings list does the adding, changing and deleting itself;
 * this dialog connects the buttons to it and keeps their enabled state in line with both
 * selections.
 */
#include "inventory/catalogue_ui/price_limit_dlg.h"

#include "core/app/message_sink.h"
#include "inventory/catalogue/price_limit.h"
#include "inventory/catalogue_ui/price_limit_lists.h"
#include "ui/frame/wait_popup.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

CPriceLimitDlg::CPriceLimitDlg(CDaoDatabase* db, int kind, QWidget* parent)
    : CKvDlg(928, parent)
    , m_pDb(db)
    , m_nKind(kind)
    , m_pCatalogue(new CPriceCatalogList(db, this))
    , m_pSettings(new CPriceSettingList(db, kind, this))
{
    setWindowTitle(kind == kStockLimits ? QStringLiteral("存货储量设置") : QStringLiteral("存货销售价格设置"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const struct
    {
        int id;
        const char* text;
    } defs[] = {{1071, "&A.新增"}, {1072, "&M.修改"}, {1073, "&D.删除"}, {2, "&X.关闭"}};
    for (const auto& d : defs) {
        auto* b = new QPushButton(QString::fromUtf8(d.text), this);
        b->setObjectName(QString::number(d.id));
        // Push buttons in a dialog are auto-default in Qt; turning that off keeps Enter in a list
        // from pressing one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pCatalogue, 3);
    layout->addWidget(m_pSettings, 2);
    layout->addLayout(buttons);
    resize(640, 480);

    connect(Button(1071), &QPushButton::clicked, m_pSettings, &CPriceSettingList::OnNew);
    connect(Button(1072), &QPushButton::clicked, m_pSettings, &CPriceSettingList::OnModify);
    connect(Button(1073), &QPushButton::clicked, m_pSettings, &CPriceSettingList::OnDelete);
    connect(Button(2), &QPushButton::clicked, this, &CPriceLimitDlg::reject);
    // This binds to the selection model the view has now. Giving the view another model later
    // would replace it and silently end these updates, so both lists must have their models by
    // this point.
    connect(m_pCatalogue->DetailsView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CPriceLimitDlg::OnCatalogueSelection);
    connect(m_pCatalogue, &CPriceCatalogList::levelChanged, this, &CPriceLimitDlg::OnCatalogueSelection);
    connect(m_pSettings->DetailsView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CPriceLimitDlg::OnSettingsSelection);
    connect(m_pSettings, &CPriceSettingList::refreshed, this, [this] {
        const bool any = m_pSettings->ItemCount() > 0;
        Button(1072)->setEnabled(any);
        Button(1073)->setEnabled(any);
    });
}

QPushButton* CPriceLimitDlg::Button(int id) const
{
    return findChild<QPushButton*>(QString::number(id));
}

void CPriceLimitDlg::OnInitDialog()
{
    CKvDlg::OnInitDialog();
    CWaitPopup wait;
    m_pCatalogue->LoadLevel();
    if (m_pCatalogue->ItemCount() == 0) {
        // The popup would otherwise still be in scope while the message box waits for an answer.
        wait.Hide();
        KvMessageBox(QStringLiteral("尚未设置存货目录，不能进行本项设置!"), MsgIcon::Warning);
        // The reject is queued for the event loop, so that initialization returns before the
        // dialog closes.
        QTimer::singleShot(0, this, &CPriceLimitDlg::reject);
        return;
    }
    m_pCatalogue->SelectOnly(0);
    OnCatalogueSelection();
    m_pCatalogue->setFocus();
}

void CPriceLimitDlg::OnCatalogueSelection()
{
    const QString item = m_pCatalogue->SelectedItem();
    m_pSettings->SetItem(item);
    m_pSettings->Refresh();
    Button(1071)->setEnabled(!item.isEmpty());
    // These come after Refresh() so that they override what the refreshed handler may have
    // enabled: a newly shown item has no setting chosen yet.
    Button(1072)->setEnabled(false);
    Button(1073)->setEnabled(false);
}

void CPriceLimitDlg::OnSettingsSelection()
{
    const int selected = m_pSettings->SelectedCount();
    // Several settings can be deleted together, but only one can be changed at a time: with three
    // selected, delete is enabled and modify is not.
    Button(1073)->setEnabled(selected >= 1);
    Button(1072)->setEnabled(selected == 1);
}
