/*
 * Shows which years a folder already has, creates the file of a further year and, where allowed,
 * deletes one. A change of folder goes through OnFolderChange, which rescans the folder, and then
 * OnYearChange, which enables m_new for a year that can be created. OK leads through CheckInput to
 * OnCreate and leaves the dialog open, so callers have to look at CreatedPath() instead of the
 * result of exec().
 */
#include "ui/login/new_year_file_dlg.h"

#include "core/app/identity.h"
#include "core/app/kv_app.h"
#include "core/login/new_year_file.h"
#include "core/login/year_file_scan.h"
#include "ui/dialog/browse_folder_dlg.h"
#include "ui/edit/mask_edit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The list widget is the only store of the known years; the checks before a creation read them
// from here.
QStringList ListedYears(const QListWidget* list)
{
    QStringList titles;
    for (int i = 0; i < list->count(); ++i)
        titles.append(list->item(i)->text());
    return titles;
}

} // namespace

CNewYearFileDlg::CNewYearFileDlg(CKvApp& app, const QString& folder, QWidget* parent)
    : CKvDlg(813, parent)
    , m_app(app)
    , m_ext(app.m_sDataExt.isEmpty() ? KvIdentity::DataExt : app.m_sDataExt)
{
    setObjectName(QStringLiteral("813"));
    setWindowTitle(QStringLiteral("建立新年度数据文件"));

    m_folder = new CMaskEdit(this);
    m_folder->setObjectName(QStringLiteral("1155"));
    m_folder->SetMask(QStringLiteral("MDBSTRING"), 260);
    m_folder->setText(folder);
    auto* browse = new QPushButton(QStringLiteral("&B"), this);
    browse->setObjectName(QStringLiteral("1074"));
    browse->setAutoDefault(false);
    m_year = new CMaskEdit(this);
    m_year->setObjectName(QStringLiteral("1105"));
    m_year->SetMask(QStringLiteral("STRING DIGIT"), 4);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("1157"));
    // Rows are ordered by text, not by insertion, so a new year is later found by its text and not
    // by a row number.
    m_list->setSortingEnabled(true);
    // Key presses meant for the list pass through eventFilter first, which is how the Delete key
    // gets to OnDeleteSelected.
    m_list->installEventFilter(this);
    m_new = new QPushButton(QStringLiteral("&N.新建"), this);
    m_new->setDefault(true);
    SetOkButton(m_new);
    auto* close = new QPushButton(QStringLiteral("&X.关闭"), this);
    close->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("路径:"), this), 0, 0);
    grid->addWidget(m_folder, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("输入新建年度:"), this), 1, 0);
    grid->addWidget(m_year, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("已有年度文件->"), this), 2, 0);
    grid->addWidget(m_list, 2, 1, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("删除: Delete"), this), 3, 0);
    auto* note = new QLabel(QStringLiteral("    注意：当建立了新年\n度文件后，请使用年末转\n账功能转账。\n"
                                           "    删除年度文件之前请\n做好备份。"),
                            this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_new);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, &CNewYearFileDlg::OnBrowse);
    // textEdited reports typing but not setText, so code that sets the folder calls OnFolderChange
    // itself and the folder is scanned once. The year uses textChanged, so that clearing it by
    // code also updates the button.
    connect(m_folder, &QLineEdit::textEdited, this, &CNewYearFileDlg::OnFolderChange);
    connect(m_year, &QLineEdit::textChanged, this, &CNewYearFileDlg::OnYearChange);
    connect(m_new, &QPushButton::clicked, this, &CNewYearFileDlg::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    OnFolderChange();
}

QString CNewYearFileDlg::CreatedPath() const
{
    if (m_createdYear.isEmpty())
        return QString();
    // The folder already ends with "/": "/d/", "2024" and "chd" give "/d/2024.chd".
    return m_createdFolder + m_createdYear + QLatin1Char('.') + m_ext;
}

void CNewYearFileDlg::OnFolderChange()
{
    m_year->clear();
    m_list->clear();
    m_list->addItems(KvYearFileScan::ListYearTitles(m_folder->text().trimmed(), m_ext));
    // Clearing the year above may have run this already, but against the old list, and an empty
    // year box sends no signal at all. The button is settled here, once the new list is complete.
    OnYearChange();
}

void CNewYearFileDlg::OnYearChange()
{
    m_new->setEnabled(CNewYearFile::CanCreate(m_year->text(), ListedYears(m_list)));
}

void CNewYearFileDlg::OnBrowse()
{
    CBrowseFolderDlg dlg(m_folder->text(), this);
    if (dlg.exec() != QDialog::Accepted || dlg.GetFolder().isEmpty())
        return;
    m_folder->setText(dlg.GetFolder());
    OnFolderChange();
}

bool CNewYearFileDlg::CheckInput()
{
    OnCreate();
    return false;
}

void CNewYearFileDlg::OnCreate()
{
    // Copied because OnFolderChange empties m_year before the new year is looked up in the list
    // below.
    const QString year = m_year->text();
    const QStringList titles = ListedYears(m_list);
    // Checked here too, since OnCreate is public and can be called while the button is disabled.
    if (!CNewYearFile::CanCreate(year, titles))
        return;
    CNewYearFile maker(m_app, m_ext);
    // On failure the list and the created folder and year stay as they were, so CreatedPath()
    // still names an earlier file if there was one.
    if (!maker.Create(m_folder->text().trimmed(), year, titles)) {
        m_year->setFocus();
        return;
    }
    m_createdFolder = maker.CreatedFolder();
    m_createdYear = maker.CreatedYear();
    // Shows the folder as the maker reports it. Setting the text starts no scan, hence the direct
    // call that follows.
    m_folder->setText(m_createdFolder);
    OnFolderChange();
    const QList<QListWidgetItem*> items = m_list->findItems(year, Qt::MatchExactly);
    if (!items.isEmpty())
        m_list->setCurrentItem(items.first());
    m_year->setFocus();
}

void CNewYearFileDlg::OnDeleteSelected()
{
    QListWidgetItem* item = m_list->currentItem();
    // Deleting is off unless the caller switched it on with SetDeleteAllowed. The item is null
    // when no row is current.
    if (!m_deleteAllowed || !item)
        return;
    CNewYearFile maker(m_app, m_ext);
    // The path of the open file goes along so that it can be told from the one to delete. takeItem
    // hands the item over to the caller, so it is deleted here; after a failure the row stays.
    if (maker.DeleteYearFile(m_folder->text().trimmed(), item->text(), m_app.GetEnv().GetFilePath()))
        delete m_list->takeItem(m_list->row(item));
    // The deleted year may be the one typed in, which can now be created again.
    OnYearChange();
}

bool CNewYearFileDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
        OnDeleteSelected();
    // The key press is not swallowed; the list still receives it unless the base class stops it.
    return QDialog::eventFilter(watched, event);
}
