/*
 * Carries chosen items from the previous year's file into the open one and reports the progress in
 * the dialog. Prepare must succeed before the dialog is shown, since it opens the previous year
 * and fills the list. The button and the list's own request both end in CheckInput, which runs the
 * carry on the calling thread while OnProgress keeps the window painted. Rows and m_items share
 * one order, and both are rebuilt after each carry.
 */
#include "admin_ui/year_end_dlg.h"

#include "admin/admin_wait.h"
#include "admin_ui/admin_step.h"
#include "admin_ui/year_end_item_list.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"

#include <QApplication>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The bar shows movement and not the share done: from 1 it climbs by 3 to 100, and as 103 would
// pass the maximum it starts again at 1.
constexpr int kBarStep = 3;
// Warnings are told from ordinary progress texts by this prefix alone, so it must match the start
// of the texts the carry sends.
const QString kWarningMark = QStringLiteral("警告：");
} // namespace

CYearEndDlg::CYearEndDlg(CKvApp& app, QWidget* parent)
    : CPlacedDlg(kDialogId, parent)
    , m_app(app)
    , m_carry(app)
    , m_pList(new CYearEndItemList(this))
    , m_pUnit(new QLabel(this))
    , m_pStatus(new QLabel(this))
    , m_pPrevious(new QLabel(this))
    , m_pArrow(new QLabel(QStringLiteral("==========>>"), this))
    , m_pProgress(new QProgressBar(this))
    , m_pCurrent(new QLabel(this))
    , m_pWarnings(new QPlainTextEdit(this))
    , m_pOk(new QPushButton(QStringLiteral("结转(&S)"), this))
{
    setWindowTitle(QStringLiteral("年末转账"));
    m_pUnit->setObjectName(QStringLiteral("1089"));
    m_pStatus->setObjectName(QStringLiteral("1092"));
    m_pPrevious->setObjectName(QStringLiteral("1090"));
    m_pArrow->setObjectName(QStringLiteral("1062"));
    m_pArrow->setAlignment(Qt::AlignCenter);
    m_pProgress->setObjectName(QStringLiteral("1101"));
    m_pProgress->setRange(1, 100);
    m_pProgress->setValue(1);
    m_pProgress->setTextVisible(false);
    m_pProgress->hide();
    m_pCurrent->setObjectName(QStringLiteral("1091"));
    m_pWarnings->setObjectName(QStringLiteral("warnings"));
    m_pWarnings->setReadOnly(true);
    m_pWarnings->setPlaceholderText(QStringLiteral("结转中未能结转的余额在此列出"));
    m_pWarnings->setMaximumHeight(80);
    SetOkButton(m_pOk);
    m_pOk->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("关闭(&X)"), this);
    close->setAutoDefault(false);

    auto* unitRow = new QHBoxLayout;
    unitRow->addWidget(new QLabel(QStringLiteral("账   套:"), this));
    unitRow->addWidget(m_pUnit, 1);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(m_pPrevious);
    yearRow->addWidget(m_pArrow, 1);
    yearRow->addWidget(m_pProgress, 1);
    yearRow->addWidget(m_pCurrent);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(unitRow);
    layout->addWidget(m_pList, 1);
    layout->addWidget(m_pStatus);
    layout->addWidget(m_pWarnings);
    layout->addLayout(yearRow);
    layout->addLayout(buttons);
    resize(520, 420);

    connect(m_pOk, &QPushButton::clicked, this, &CYearEndDlg::accept);
    connect(close, &QPushButton::clicked, this, &CYearEndDlg::reject);
    connect(m_pList, &CYearEndItemList::CarryRequested, this, &CYearEndDlg::accept);
}

bool CYearEndDlg::Prepare()
{
    CKvEnv& env = m_app.GetEnv();
    m_pUnit->setText(env.GetUnitName());
    m_pCurrent->setText(QString::number(env.GetYear()));
    bool found = false;
    // Two different failures end here: a step that did not complete returns without a further
    // message, while a completed search that found no file gets the message below.
    if (!RunAdminStep([&] { found = m_carry.OpenPreviousYear(); }))
        return false;
    if (!found) {
        KvMessageBox(QStringLiteral("无最近十年内的年度数据文件，无法结转!"), MsgIcon::Error);
        return false;
    }
    m_pPrevious->setText(QString::number(m_carry.PreviousYear()));
    return RunAdminStep([this] { ListItems(); });
}

void CYearEndDlg::ListItems()
{
    m_pList->DeleteAllItems();
    // Rows are added in the order of m_items because CheckInput uses the row number as index. The
    // second argument of AddItem is true once the item's tables in the open year's database hold
    // rows.
    m_items = m_carry.ListItems();
    CDaoDatabase* current = m_app.GetEnv().GetDatabase();
    for (const CYearEndItem& item : m_items)
        m_pList->AddItem(item.name, !CYearEndCarry::TablesEmpty(current, item.tables));
}

void CYearEndDlg::OnProgress(const QString& text)
{
    m_pStatus->setText(text);
    // The status label is overwritten by the next text, so warnings are also kept in the list
    // below.
    if (text.startsWith(kWarningMark))
        m_pWarnings->appendPlainText(text);
    const int next = m_pProgress->value() + kBarStep;
    m_pProgress->setValue(next > m_pProgress->maximum() ? m_pProgress->minimum() : next);
    // The carry occupies this thread, so painting needs this call. Leaving out user input keeps a
    // click from closing the dialog or starting a second carry in the middle of the first.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool CYearEndDlg::CheckInput()
{
    QList<int> rows = m_pList->GetSelectedIndexes();
    // The carry gets the items in list order whatever order the selection comes in: rows 4, 1
    // become 1, 4.
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty()) {
        KvMessageBox(QStringLiteral("未选择结转项目！"), MsgIcon::Information);
        return false;
    }
    QList<CYearEndItem> chosen;
    // Copies of the items, so ListItems can replace m_items below while chosen is still needed for
    // the count.
    for (int row : rows)
        chosen << m_items.value(row);

    QStringList failed;
    {
        // The inner block ends the wait object before the message boxes appear.
        CAdminWait wait;
        m_pOk->setEnabled(false);
        m_pArrow->hide();
        m_pProgress->setValue(m_pProgress->minimum());
        m_pProgress->show();
        m_pWarnings->clear();
        failed = m_carry.Carry(chosen, [this](const QString& text) { OnProgress(text); });
        // Runs after the carry, also after a partly failed one, so that the icons show which
        // tables now hold rows.
        RunAdminStep([this] { ListItems(); });
        m_pStatus->clear();
        m_pProgress->hide();
        m_pArrow->show();
    }
    if (!failed.isEmpty())
        KvMessageBox(QStringLiteral("下列项目未能结转，本年度数据未改变：\n") + failed.join(QLatin1Char('\n')),
                     MsgIcon::Error);
    // Both messages can appear: with 3 items chosen and 1 failed the error comes first, then the
    // completion; with all 3 failed only the error is shown.
    if (failed.size() < chosen.size())
        KvMessageBox(QStringLiteral("结转完毕！"), MsgIcon::Information);
    m_pOk->setEnabled(true);
    return false;
}
