/*
 * Searches a place for folders with year files and turns a chosen folder and year into one file
 * path. OnSearch fills m_folders; when a row there becomes current, OnFolderSelected fills
 * m_years, and CheckInput builds m_result from both selections. The search is called straight from
 * OnSearch, so its progress callback has to keep the window painted. m_place holds the typed place
 * at first and the selected folder later, which is what Folder() returns.
 */
#include "ui/login/find_account_set_dlg.h"

#include "core/login/account_set_search.h"
#include "ui/dialog/browse_folder_dlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {
// The pictures of the search animation, one after the other.
const QString kFrames[] = {QStringLiteral("◐"), QStringLiteral("◓"), QStringLiteral("◑")};
} // namespace

CFindAccountSetDlg::CFindAccountSetDlg(const QString& ext, const QString& openFolder, const QString& openYear,
                                       QWidget* parent)
    : CKvDlg(808, parent), m_ext(ext), m_openFolder(openFolder), m_openYear(openYear)
{
    setObjectName(QStringLiteral("808"));
    setWindowTitle(QStringLiteral("建立新账套"));

    m_placeEdit = new CMaskEdit(this);
    m_placeEdit->setObjectName(QStringLiteral("1105"));
    // The place is a path: only the characters no file name may hold are kept out.
    m_placeEdit->SetMask(QStringLiteral("STRING NOT *?\"<>|"), 260);
    auto* label = new QLabel(QStringLiteral("&N.搜索位置："), this);
    label->setBuddy(m_placeEdit);
    auto* browse = new QPushButton(QStringLiteral("浏览..."), this);
    browse->setObjectName(QStringLiteral("1048"));
    // Push buttons in a QDialog are auto-default. With that off, Enter still goes to m_open when
    // this button has the focus.
    browse->setAutoDefault(false);
    m_folders = new QListWidget(this);
    m_folders->setObjectName(QStringLiteral("1159"));
    m_years = new QListWidget(this);
    m_years->setObjectName(QStringLiteral("1162"));
    m_search = new QPushButton(QStringLiteral("搜索"), this);
    m_search->setObjectName(QStringLiteral("1160"));
    m_search->setAutoDefault(false);
    m_open = new QPushButton(QStringLiteral("打开"), this);
    m_open->setObjectName(QStringLiteral("1009"));
    m_open->setDefault(true);
    SetOkButton(m_open);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setAutoDefault(false);
    m_animation = new QLabel(this);
    m_animation->setFixedSize(47, 47);
    m_animation->setAlignment(Qt::AlignCenter);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_placeEdit, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(m_folders, 1, 0, 1, 2);
    grid->addWidget(m_years, 1, 2);
    grid->addWidget(m_animation, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_search);
    buttons->addWidget(m_open);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 3, 0, 1, 3);

    m_timer = new QTimer(this);
    m_timer->setInterval(5000);
    connect(m_timer, &QTimer::timeout, this, &CFindAccountSetDlg::Tick);
    connect(browse, &QPushButton::clicked, this, &CFindAccountSetDlg::OnBrowse);
    connect(m_search, &QPushButton::clicked, this, &CFindAccountSetDlg::OnSearch);
    connect(m_open, &QPushButton::clicked, this, &CFindAccountSetDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Fires for rows set by code as well as by the user; OnSearch relies on that to get the year
    // list filled.
    connect(m_folders, &QListWidget::currentRowChanged, this, &CFindAccountSetDlg::OnFolderSelected);
}

void CFindAccountSetDlg::Tick()
{
    // The picture changes on every fifth call: m_tick 0, 5 and 10 show frames 0, 1 and 2, and 15
    // starts again with frame 0. The wrap at 100 is a multiple of 5, so the rhythm does not jump
    // there.
    if (m_tick % 5 == 0) {
        m_animation->setText(kFrames[m_frame % 3]);
        ++m_frame;
    }
    m_tick = (m_tick + 1) % 100;
    // repaint() draws at once, whereas update() would wait for the event loop, which does not run
    // normally during a search.
    m_animation->repaint();
}

void CFindAccountSetDlg::OnSearch()
{
    m_place = m_placeEdit->text().trimmed();
    // The progress callback overwrites m_placeEdit with the folder being searched, so the typed
    // place is kept here and put back afterwards.
    const QString place = m_place;
    m_search->setEnabled(false);
    m_open->setEnabled(false);
    m_cancel->setEnabled(false);
    m_placeEdit->setReadOnly(true);
    m_timer->start();
    m_folders->clear();
    m_years->clear();

    CAccountSetSearch search(m_ext);
    search.SetProgress([this](const QString& folder) {
        m_placeEdit->setText(folder);
        Tick();
        // Lets paint and timer events through while the search occupies this thread. User input
        // stays queued, so no click or key press is handled in the middle of the search.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    const QStringList found = search.Search(place);

    m_placeEdit->setText(place);
    m_folders->addItems(found);
    m_search->setEnabled(true);
    m_open->setEnabled(true);
    m_cancel->setEnabled(true);
    m_placeEdit->setReadOnly(false);
    m_timer->stop();

    const int open = CAccountSetSearch::FindOpenFolder(found, m_openFolder);
    if (open >= 0) {
        // Runs OnFolderSelected before it returns, which sets m_place and fills m_years. The
        // lookup of the open year must therefore come after it. If that year is not listed, the
        // last year, chosen by OnFolderSelected, stays selected.
        m_folders->setCurrentRow(open);
        const QList<QListWidgetItem*> years = m_years->findItems(m_openYear, Qt::MatchExactly);
        if (!years.isEmpty())
            m_years->setCurrentItem(years.first());
    }
}

void CFindAccountSetDlg::OnFolderSelected()
{
    QListWidgetItem* item = m_folders->currentItem();
    // There is no current item after OnSearch clears the list; the place and its edit box are then
    // left alone.
    if (!item)
        return;
    m_place = item->text();
    m_placeEdit->setText(m_place);
    m_years->clear();
    m_years->addItems(CAccountSetSearch(m_ext).ListYears(m_place));
    // Preselects the last year: with three years listed, row 2.
    if (m_years->count() > 0)
        m_years->setCurrentRow(m_years->count() - 1);
}

void CFindAccountSetDlg::OnBrowse()
{
    // Changes the text of the edit box and nothing else; the lists keep their content until the
    // user starts a search.
    CBrowseFolderDlg dlg(m_placeEdit->text(), this);
    if (dlg.exec() == QDialog::Accepted && !dlg.GetFolder().isEmpty())
        m_placeEdit->setText(dlg.GetFolder());
}

bool CFindAccountSetDlg::CheckInput()
{
    QListWidgetItem* folder = m_folders->currentItem();
    QListWidgetItem* year = m_years->currentItem();
    // Without a folder or a year the result becomes empty, so an earlier path cannot survive a
    // failed check. An empty path from ResultPath also counts as a failure.
    m_result = folder && year ? CAccountSetSearch(m_ext).ResultPath(folder->text(), year->text()) : QString();
    if (m_result.isEmpty())
        return false;
    // Keeps Folder() in step with the path just built.
    m_place = folder->text();
    return true;
}
