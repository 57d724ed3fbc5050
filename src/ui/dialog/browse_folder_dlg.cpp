/*
 * Lets the user name a folder by typing a path or by picking it in a tree over the file system.
 * Data flows one way, from tree to edit: OnSelectionChanged() copies the picked folder into the
 * edit, while typed text does not move the tree. CheckInput() takes the edit's text as the final
 * answer and can create a missing folder. The constructor relies on its order: the tree opens at
 * the start folder before the selection signal is connected.
 */
#include "ui/dialog/browse_folder_dlg.h"

#include "core/app/message_sink.h"
#include "core/path/file_name_check.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

CBrowseFolderDlg::CBrowseFolderDlg(const QString& folder, QWidget* parent)
    : CKvDlg(804, parent, 128), m_sFolder(folder)
{
    setWindowTitle(QStringLiteral("文件夹浏览"));
    SetEnterMovesFocus(false);

    m_pPath = new QLineEdit(this);
    m_pPath->setObjectName(QStringLiteral("path"));

    m_pModel = new QFileSystemModel(this);
    m_pModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::Drives);
    m_pModel->setRootPath(QString());
    m_pTree = new QTreeView(this);
    m_pTree->setObjectName(QStringLiteral("folders"));
    m_pTree->setModel(m_pModel);
    // Leaves only column 0, the folder's name.
    for (int column = 1; column < m_pModel->columnCount(); ++column)
        m_pTree->hideColumn(column);
    m_pTree->setHeaderHidden(true);
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The first level under the root is open from the start.
    m_pTree->expand(m_pModel->index(QDir::rootPath()));
    // Runs before currentChanged is connected; otherwise opening at an existing parent folder
    // would replace the given path in m_sFolder.
    OpenAt(folder);
    connect(m_pTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { OnSelectionChanged(); });

    auto* ok = new QPushButton(QStringLiteral("&S.确认"), this);
    ok->setObjectName(QStringLiteral("ok"));
    auto* cancel = new QPushButton(QStringLiteral("&X.取消"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    SetOkButton(ok);
    connect(ok, &QPushButton::clicked, this, &CBrowseFolderDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CBrowseFolderDlg::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pPath);
    layout->addWidget(m_pTree, 1);
    layout->addLayout(buttons);
    resize(360, 420);

    // The given path stays in the edit whatever the tree selects first.
    m_pPath->setText(m_sFolder);
}

void CBrowseFolderDlg::OpenAt(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return;
    // A relative path is resolved against the current directory, so that the climb below has a
    // root to end at.
    QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Climbs to the nearest existing folder: if only /a exists, /a/b/c goes to /a/b and then to
    // /a. A path that is its own parent ends the search, so a missing root cannot loop forever.
    while (!QFileInfo(path).isDir()) {
        const QString up = QFileInfo(path).path();
        if (up == path)
            return;
        path = up;
    }
    const QModelIndex index = m_pModel->index(path);
    if (!index.isValid())
        return;
    // An expanded folder stays hidden while one above it is closed, so each level up to the top is
    // opened as well.
    for (QModelIndex level = index.parent(); level.isValid(); level = level.parent())
        m_pTree->expand(level);
    m_pTree->expand(index);
    m_pTree->setCurrentIndex(index);
    m_pTree->scrollTo(index, QAbstractItemView::PositionAtCenter);
    // The levels above fill in and sort in the background: the folder is
    // kept in sight as its neighbours arrive, until the user moves in the
    // tree (picks, opens or closes a folder, scrolls).
    const QPersistentModelIndex opened(index);
    // The list is shared because stop is copied into connections before the list is complete;
    // through the pointer each copy reaches them all. The connections are made only after the
    // expand and setCurrentIndex calls above, whose signals would otherwise trigger stop at once.
    auto keep = std::make_shared<QList<QMetaObject::Connection>>();
    const auto inSight = [this, opened] {
        // The persistent index follows the folder as rows are inserted and sorted, and turns
        // invalid if the folder disappears.
        if (opened.isValid())
            m_pTree->scrollTo(opened, QAbstractItemView::PositionAtCenter);
    };
    // Drops the scrolling connections together with its own, so the first user action ends the
    // effect for good. The scrolling done by inSight does not count as one: it sets the bar's
    // value, which emits no actionTriggered.
    const auto stop = [keep] {
        for (const QMetaObject::Connection& c : *keep)
            QObject::disconnect(c);
        keep->clear();
    };
    *keep << connect(m_pModel, &QFileSystemModel::directoryLoaded, this, inSight)
          << connect(m_pModel, &QAbstractItemModel::layoutChanged, this, inSight)
          << connect(m_pModel, &QAbstractItemModel::rowsInserted, this, inSight)
          << connect(m_pTree->selectionModel(), &QItemSelectionModel::currentChanged, this, stop)
          << connect(m_pTree, &QTreeView::expanded, this, stop) << connect(m_pTree, &QTreeView::collapsed, this, stop)
          << connect(m_pTree->verticalScrollBar(), &QAbstractSlider::actionTriggered, this, stop);
}

void CBrowseFolderDlg::OnInitDialog()
{
    if (m_pTree->currentIndex().isValid())
        m_pTree->scrollTo(m_pTree->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void CBrowseFolderDlg::OnSelectionChanged()
{
    const QModelIndex index = m_pTree->currentIndex();
    // The current index can become invalid, for example when the model loses the folder; the edit
    // then keeps its last path.
    if (!index.isValid())
        return;
    const QString path = m_pModel->filePath(index);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return;   // not a folder of the file system: the edit stays
    m_sFolder = path;
    m_pPath->setText(m_sFolder);
}

bool CBrowseFolderDlg::CheckInput()
{
    // The edit wins over the tree: its text replaces the picked folder before any check is made.
    m_sFolder = m_pPath->text();
    if (m_sFolder.isEmpty()) {
        KvMessageBox(QStringLiteral("没有指定文件夹名！"), MsgIcon::Error);
        m_pPath->setFocus();
        return false;
    }
    CFileNameCheck check(m_sFolder);
    check.CheckExists();
    if (check.GetStatus() != CFileNameCheck::Correct) {
        QString text;
        check.GetStatusText(text);
        KvMessageBox(text, MsgIcon::Error);
        m_pPath->setFocus();
        return false;
    }
    // The path has passed the check by now, so this only separates an existing folder from one
    // still to be created.
    if (QFileInfo(m_sFolder).isDir())
        return true;
    const MsgAnswer answer = KvMessageBox(QStringLiteral("文件夹“%1”不存在，要创建它吗？").arg(m_sFolder),
                                          MsgIcon::Question, MsgButtons::YesNo);
    // Answering No still accepts the dialog, so GetFolder() can return a folder that does not
    // exist, and callers have to expect that.
    if (answer != MsgAnswer::Yes)
        return true;
    if (check.CreateFolder(m_sFolder) != CFileNameCheck::Correct) {
        QString text;
        check.GetStatusText(text);
        // A failure for which the check has no text gets the general message, so the box is not
        // empty.
        KvMessageBox(text.isEmpty() ? QStringLiteral("创建文件夹失败！") : text, MsgIcon::Error);
        m_pPath->setFocus();
        return false;
    }
    return true;
}
