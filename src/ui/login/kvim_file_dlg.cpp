/*
 * Lets the user pick a year file in a folder tree and log in to it with operator and password. A
 * click in the tree, a search result and a newly created file all go through OnFileNameChange,
 * which offers the path to m_model and refills the widgets from what the model then holds. OK
 * reaches OnFileNameOK through CheckInput, and m_model.Accept decides there whether the dialog may
 * end. Choice() then reads the outcome back from the model.
 */
#include "ui/login/kvim_file_dlg.h"

#include "core/app/identity.h"
#include "core/app/kv_app.h"
#include "ui/login/find_account_set_dlg.h"
#include "ui/login/new_year_file_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

// Members are initialised in the order of their declaration, so m_ext has to stay declared before
// m_model, which takes it here. An empty extension in the application falls back to the one in
// KvIdentity.
CKvimFileDlg::CKvimFileDlg(CKvApp& app, const KvLoginRequest& request, QWidget* parent)
    : CKvDlg(806, parent)
    , m_app(app)
    , m_ext(app.m_sDataExt.isEmpty() ? KvIdentity::DataExt : app.m_sDataExt)
    , m_model(request.operatorNo, request.file, m_ext)
{
    setObjectName(QStringLiteral("806"));
    const QString description = app.m_sFileTypeText.isEmpty() ? KvIdentity::FileTypeText : app.m_sFileTypeText;
    setWindowTitle(QStringLiteral("打开") + description);
    m_model.SetCurrentOperator(request.current);

    m_files = new QFileSystemModel(this);
    // AllDirs keeps folders visible whatever the name filter says, so the user can still walk the
    // tree. The filter applies to files: with the extension "chd" it is "*.chd".
    m_files->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    m_files->setNameFilters({QStringLiteral("*.") + m_ext});
    // Files that do not match are hidden instead of being shown greyed out.
    m_files->setNameFilterDisables(false);
    m_files->setRootPath(QDir::rootPath());
    m_view = new QTreeView(this);
    m_view->setModel(m_files);
    m_view->header()->resizeSection(0, 260);
    m_fileName = new QLineEdit(this);
    m_fileName->setReadOnly(true);

    m_unit = new QLabel(this);
    m_unit->setObjectName(QStringLiteral("1134"));
    m_operator = new QComboBox(this);
    m_operator->setObjectName(QStringLiteral("1001"));
    m_password = new CMaskEdit(this);
    m_password->setObjectName(QStringLiteral("1105"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->SetMask(QStringLiteral("STRING 0123456789abcdefghijklmnopqrstuvwxyz"), 10);
    m_date = new QLabel(CFileDialogLogin::DateText(), this);
    m_date->setObjectName(QStringLiteral("1136"));
    m_year = new QLabel(this);
    m_year->setObjectName(QStringLiteral("1139"));
    auto* search = new QPushButton(QStringLiteral("搜索"), this);
    search->setObjectName(QStringLiteral("1141"));
    search->setAutoDefault(false);
    auto* create = new QPushButton(QStringLiteral("新建"), this);
    create->setObjectName(QStringLiteral("1075"));
    create->setAutoDefault(false);
    m_accountSetForm = new QCheckBox(QStringLiteral("下次用账套组框打开"), this);
    m_accountSetForm->setObjectName(QStringLiteral("1056"));
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setDefault(true);
    SetOkButton(m_ok);
    auto* cancel = new QPushButton(QStringLiteral("放弃"), this);
    cancel->setAutoDefault(false);

    auto* panel = new QGridLayout;
    panel->addWidget(new QLabel(QStringLiteral("单位:"), this), 0, 0);
    panel->addWidget(m_unit, 0, 1, 1, 3);
    panel->addWidget(new QLabel(QStringLiteral("年度:"), this), 1, 0);
    panel->addWidget(m_year, 1, 1);
    panel->addWidget(new QLabel(QStringLiteral("日期:"), this), 1, 2);
    panel->addWidget(m_date, 1, 3);
    panel->addWidget(new QLabel(QStringLiteral("操作员:"), this), 2, 0);
    panel->addWidget(m_operator, 2, 1);
    panel->addWidget(new QLabel(QStringLiteral("口令:"), this), 2, 2);
    panel->addWidget(m_password, 2, 3);
    panel->addWidget(m_accountSetForm, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(search);
    buttons->addWidget(create);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("文件名:"), this));
    nameRow->addWidget(m_fileName);
    layout->addLayout(nameRow);
    layout->addLayout(panel);
    layout->addLayout(buttons);
    resize(640, 520);

    // setModel gives the view a new selection model, so this connection has to come after it.
    // Moving with the keyboard counts too. Folders are skipped, so walking through the tree does
    // not disturb the file already chosen.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                if (!m_files->isDir(index))
                    OnFileNameChange(m_files->filePath(index));
            });
    // activated is emitted for a choice by the user, not for setCurrentIndex, so refilling the box
    // in OnFileNameChange does not move the focus from here.
    connect(m_operator, &QComboBox::activated, this, [this] { m_password->setFocus(); });
    connect(search, &QPushButton::clicked, this, &CKvimFileDlg::OnSearch);
    connect(create, &QPushButton::clicked, this, &CKvimFileDlg::OnNew);
    connect(m_ok, &QPushButton::clicked, this, &CKvimFileDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Opens the tree at the folder of the requested file, for example "/d" for "/d/2022.chd", or
    // at the home folder when no file is given. Making a folder current does not select a file, so
    // the file is passed on separately below.
    const QString start = request.file.isEmpty() ? QDir::homePath() : QFileInfo(request.file).absolutePath();
    m_view->setCurrentIndex(m_files->index(start));
    m_view->scrollTo(m_files->index(start));
    if (!request.file.isEmpty())
        OnFileNameChange(request.file);
    // Needed when the request names no file: operator, password and OK are then disabled from the
    // start.
    ShowState();
}

void CKvimFileDlg::ShowState()
{
    const bool has = m_model.HasFile();
    m_operator->setEnabled(has);
    m_ok->setEnabled(has);
    m_password->setEnabled(has);
    // Shows the model's file, not the path last clicked. If the model did not take the new path,
    // the text set by OnFileNameChange is replaced here.
    m_fileName->setText(m_model.HasFile() ? m_model.FilePath() : QString());
    m_unit->setText(m_model.UnitText());
    m_year->setText(m_model.YearText());
}

void CKvimFileDlg::OnFileNameChange(const QString& path)
{
    // Remembered before SelectFile changes the model, to tell afterwards whether the file is
    // really another one.
    const QString before = m_model.HasFile() ? m_model.FilePath() : QString();
    m_fileName->setText(path);
    const QString shown = m_model.SelectFile(path);
    // Picking the same file again keeps the operator and the typed password. If "/d/2022.chd" was
    // chosen and SelectFile returns that path again, nothing is refilled; if it returns
    // "/d/2023.chd", the operators are reloaded and the password is cleared. With no file before,
    // the box is filled in any case.
    if (shown != before || before.isEmpty()) {
        m_operator->clear();
        m_operator->addItems(m_model.OperatorEntries());
        // Has to follow addItems, because a combo box that was empty makes its first item current
        // by itself.
        m_operator->setCurrentIndex(m_model.PreselectedOperator());
        m_password->clear();
    }
    ShowState();
    if (m_model.HasFile())
        m_password->setFocus();
}

bool CKvimFileDlg::OnFileNameOK()
{
    // The result is reversed against CheckInput: false lets the dialog end. The state of the check
    // box goes into the model here, and Choice() reads the login mode from the model later.
    switch (m_model.Accept(m_operator->currentIndex(), m_password->text(), m_accountSetForm->isChecked())) {
    case CFileDialogLogin::Result::Accepted:
        return false;
    case CFileDialogLogin::Result::BadPassword:
        // The typed text stays in the box, and the cursor goes back there for another try.
        m_password->setFocus();
        return true;
    case CFileDialogLogin::Result::NoOperator:
    case CFileDialogLogin::Result::OpenFailed:
    case CFileDialogLogin::Result::Refused:
        return true;
    }
    // Reached only by a result the switch does not name; the dialog then stays open.
    return true;
}

void CKvimFileDlg::OnSearch()
{
    CKvEnv& env = m_app.GetEnv();
    // The open year file's folder and year let the search dialog preselect them in its lists.
    CFindAccountSetDlg dlg(m_ext, env.GetDataFolder(), QString::number(env.GetYear()), this);
    // A result equal to the current file is ignored, so the model does not load it again.
    if (dlg.exec() == QDialog::Accepted && dlg.ResultPath() != m_model.FilePath())
        OnFileNameChange(dlg.ResultPath());
}

void CKvimFileDlg::OnNew()
{
    const QString openFolder = m_app.GetEnv().GetDataFolder();
    // The folder of the open year file comes first, then the folder of the file picked in this
    // form. With neither, the dialog starts with an empty folder.
    const QString folder = openFolder.isEmpty() && m_model.HasFile() ? QFileInfo(m_model.FilePath()).absolutePath()
                                                                      : openFolder;
    CNewYearFileDlg dlg(m_app, folder, this);
    // The return value is no help, since that dialog refuses to end with OK even after creating a
    // file. CreatedPath() tells whether there is a new one.
    dlg.exec();
    if (!dlg.CreatedPath().isEmpty() && dlg.CreatedPath() != m_model.FilePath())
        OnFileNameChange(dlg.CreatedPath());
}

KvLoginChoice CKvimFileDlg::Choice() const
{
    // rootFolder and listStyle keep their defaults, because this form has no widgets for them.
    KvLoginChoice c;
    c.file = m_model.ChosenFile();
    c.operatorNo = m_model.ChosenOperator();
    c.loginMode = m_model.LoginMode();
    c.session = m_model.AcceptedSession();
    return c;
}
