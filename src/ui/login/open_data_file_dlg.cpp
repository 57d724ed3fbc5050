/*
 * Lets the user choose a folder, a year, an account set and an operator, and logs in with the
 * password. The widgets mirror m_model: a handler passes the user's action to the model, and
 * ShowState then rebuilds the folder, year, list and operator widgets from it. m_showing keeps
 * that rebuilding from being taken for a selection by the user. OK goes through CheckInput to
 * m_model.Accept, and Choice() collects the result.
 */
#include "ui/login/open_data_file_dlg.h"

#include "core/app/identity.h"
#include "core/app/kv_app.h"
#include "ui/dialog/browse_folder_dlg.h"
#include "ui/frame/wait_popup.h"
#include "ui/login/find_account_set_dlg.h"
#include "ui/login/new_year_file_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Falls back to the extension in KvIdentity when the application has none. A free function, so the
// constructor can call it while m_model is being initialised.
QString DataExt(const CKvApp& app)
{
    return app.m_sDataExt.isEmpty() ? KvIdentity::DataExt : app.m_sDataExt;
}

} // namespace

COpenDataFileDlg::COpenDataFileDlg(CKvApp& app, const KvLoginRequest& request, QWidget* parent)
    : CKvDlg(815, parent)
    , m_app(app)
    , m_model(request.operatorNo, request.file, request.rootFolder, DataExt(app))
    , m_listStyle(request.listStyle)
{
    setObjectName(QStringLiteral("815"));
    setWindowTitle(QStringLiteral("打开朔禾岚数据文件"));
    m_model.SetCurrentOperator(request.current);
    m_model.SetFileYear(request.fileYear);
    m_model.SetProbedFile(request.probedRow, request.probedOperators);

    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("1052"));
    m_folder->setReadOnly(true);
    auto* browse = new QPushButton(QStringLiteral("&B.浏览"), this);
    browse->setObjectName(QStringLiteral("1303"));
    browse->setAutoDefault(false);
    m_year = new QComboBox(this);
    m_year->setObjectName(QStringLiteral("1054"));
    m_list = new CAccountSetList(this);
    m_list->setObjectName(QStringLiteral("1050"));
    // The stored style is turned into a view command here; CheckInput does the reverse, so a view
    // changed by the user ends up in Choice().
    m_list->SetViewMode(CAccountSetList::ViewCommandOfStyle(m_listStyle));
    m_operator = new QComboBox(this);
    m_operator->setObjectName(QStringLiteral("1051"));
    m_password = new CMaskEdit(this);
    m_password->setObjectName(QStringLiteral("1049"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->SetMask(QStringLiteral("STRING 0123456789abcdefghijklmnopqrstuvwxyz"), 10);
    m_fileDialog = new QCheckBox(QStringLiteral("下次用文件对话框打开(&G)"), this);
    m_fileDialog->setObjectName(QStringLiteral("1053"));
    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("1055"));
    m_ok = new QPushButton(QStringLiteral("&O.打开"), this);
    m_ok->setDefault(true);
    SetOkButton(m_ok);
    auto* cancel = new QPushButton(QStringLiteral("&X.取消"), this);
    cancel->setAutoDefault(false);
    auto* search = new QPushButton(QStringLiteral("&F.搜索"), this);
    search->setObjectName(QStringLiteral("1141"));
    search->setAutoDefault(false);
    m_new = new QPushButton(QStringLiteral("&N.新建"), this);
    m_new->setObjectName(QStringLiteral("1075"));
    m_new->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("账套组位置:"), this), 0, 0);
    grid->addWidget(m_folder, 0, 1, 1, 2);
    grid->addWidget(browse, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("年度:"), this), 1, 0);
    grid->addWidget(m_year, 1, 1);
    grid->addWidget(m_list, 2, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("操作员:"), this), 3, 0);
    grid->addWidget(m_operator, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("口令:"), this), 4, 0);
    grid->addWidget(m_password, 4, 1);
    grid->addWidget(m_fileDialog, 5, 0, 1, 2);
    grid->addWidget(m_clock, 6, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(search);
    buttons->addWidget(m_new);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 7, 0, 1, 4);
    resize(640, 420);

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &COpenDataFileDlg::ShowClock);
    m_timer->start();
    // Without this call the label would stay blank for the first second, until the timer fires.
    ShowClock();

    connect(browse, &QPushButton::clicked, this, &COpenDataFileDlg::OnBrowse);
    connect(search, &QPushButton::clicked, this, &COpenDataFileDlg::OnSearch);
    connect(m_new, &QPushButton::clicked, this, &COpenDataFileDlg::OnNew);
    connect(m_ok, &QPushButton::clicked, this, &COpenDataFileDlg::accept);
    // Opening a row in the list takes the same path as the OK button, including the password
    // check.
    m_list->SetOpenHandler([this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // activated comes from the user's choice and not from setCurrentIndex, so ShowState can set
    // the year without getting back here. The popup lives until the handler returns and so covers
    // the refill too.
    connect(m_year, &QComboBox::activated, this, [this](int index) {
        CWaitPopup wait;
        m_model.SelectYear(index);
        ShowState();
    });
    m_list->SetSelectionHandler([this] {
        // ShowState empties the list and selects a row itself. Without this test such a change
        // could select a row in the model and start ShowState again from within.
        if (m_showing)
            return;
        m_model.SelectRow(m_list->GetFirstSelected());
        ShowState();
        // An operator is already selected, so the password is the next thing to type. Otherwise
        // the focus stays in the list.
        if (m_model.SelectedOperator() >= 0)
            m_password->setFocus();
    });
    connect(m_operator, &QComboBox::activated, this, [this](int index) {
        m_model.SelectOperator(index);
        // The model decides whether the typed password has to go after a change of operator.
        if (m_model.TakePasswordCleared())
            m_password->clear();
        m_password->setFocus();
    });

    {
        // The inner block destroys the popup before ShowState fills the widgets. Init() comes at
        // the end of the constructor, when the request's data are in the model and all widgets
        // exist.
        CWaitPopup wait;
        m_model.Init();
    }
    ShowState();
}

void COpenDataFileDlg::ShowClock()
{
    // Date and time are taken from one reading, so they cannot disagree when midnight falls
    // between two calls.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    // The widths pad with spaces, not zeros, so the text hardly shifts: the month 3 is written as
    // " 3" and the minute 5 as " 5".
    m_clock->setText(QStringLiteral("%1年%2月%3日  %4时%5分%6秒")
                         .arg(d.year(), 4)
                         .arg(d.month(), 2)
                         .arg(d.day(), 2)
                         .arg(t.hour(), 2)
                         .arg(t.minute(), 2)
                         .arg(t.second(), 2));
}

void COpenDataFileDlg::ShowState()
{
    // Stays set until all widgets are filled, as the selection handler must ignore each change
    // made below.
    m_showing = true;
    m_folder->setText(m_model.Folder());
    m_year->clear();
    m_year->addItems(m_model.Years());
    // Set after the items are added, because a combo box makes the first item added to it current.
    // An index of -1 leaves nothing selected.
    m_year->setCurrentIndex(m_model.SelectedYear());
    m_list->DeleteAllItems();
    for (const KvAccountSetRow& row : m_model.Rows())
        m_list->AddRow({row.unitName, row.supervisor, row.path}, 0);
    // A negative row means that the model has no selection, and the list is then left without one.
    if (m_model.SelectedRow() >= 0)
        m_list->SelectRow(m_model.SelectedRow());
    m_operator->clear();
    for (const KvOperatorEntry& op : m_model.Operators())
        m_operator->addItem(op.Text());
    m_operator->setCurrentIndex(m_model.SelectedOperator());
    // Clears the password only when the model asks for it; otherwise a refresh keeps what was
    // typed.
    if (m_model.TakePasswordCleared())
        m_password->clear();
    m_showing = false;
}

void COpenDataFileDlg::OnBrowse()
{
    CBrowseFolderDlg dlg(m_model.Folder(), this);
    if (dlg.exec() != QDialog::Accepted || dlg.GetFolder().isEmpty())
        return;
    // Created after the folder dialog has closed, so the popup does not stand beside it.
    CWaitPopup wait;
    m_model.SetFolder(dlg.GetFolder());
    ShowState();
}

void COpenDataFileDlg::OnSearch()
{
    CKvEnv& env = m_app.GetEnv();
    CFindAccountSetDlg dlg(m_model.Extension(), env.GetDataFolder(), QString::number(env.GetYear()), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    CWaitPopup wait;
    // Takes both the folder and the year file, since this form shows the folder as well as the
    // account sets in it.
    m_model.TakeSearchResult(dlg.Folder(), dlg.ResultPath());
    ShowState();
}

void COpenDataFileDlg::OnNew()
{
    const QString openFolder = m_app.GetEnv().GetDataFolder();
    // Starts in the folder of the open year file, or in the folder shown here when none is open.
    CNewYearFileDlg dlg(m_app, openFolder.isEmpty() ? m_model.Folder() : openFolder, this);
    dlg.exec();
    // Decided by the path and not by the result of exec(), as that dialog is left with its close
    // button. If several files were created, the last one is taken over.
    if (dlg.CreatedPath().isEmpty())
        return;
    CWaitPopup wait;
    m_model.TakeNewFile(dlg.CreatedFolder(), dlg.CreatedPath());
    ShowState();
}

bool COpenDataFileDlg::CheckInput()
{
    // Read before the login is tried, because Choice() takes the style from m_listStyle and not
    // from the list.
    m_listStyle = CAccountSetList::StyleOfViewCommand(m_list->ViewMode());
    // Hands over the operator visible in the box, so that the password is checked against the one
    // the user sees.
    m_model.SelectOperator(m_operator->currentIndex());
    switch (m_model.Accept(m_password->text(), m_fileDialog->isChecked())) {
    case CAccountSetLogin::Result::Accepted:
        // The clock is no longer needed once the dialog is about to end. In the failing cases it
        // goes on running and the focus moves to the widget that needs attention.
        m_timer->stop();
        return true;
    case CAccountSetLogin::Result::NoRow:
    case CAccountSetLogin::Result::OpenFailed:
        m_list->setFocus();
        return false;
    case CAccountSetLogin::Result::NoOperator:
        m_operator->setFocus();
        return false;
    case CAccountSetLogin::Result::BadPassword:
        m_password->setFocus();
        return false;
    case CAccountSetLogin::Result::Refused:
        // The focus stays where it is, and the dialog stays open through the return below.
        break;
    }
    return false;
}

KvLoginChoice COpenDataFileDlg::Choice() const
{
    // Unlike the file-dialog form, this one also fills rootFolder and listStyle, so
    // RunAccountSetForm can copy the structure as a whole.
    KvLoginChoice c;
    c.file = m_model.ChosenFile();
    c.operatorNo = m_model.ChosenOperator();
    c.rootFolder = m_model.Folder();
    c.loginMode = m_model.LoginMode();
    c.listStyle = m_listStyle;
    c.session = m_model.AcceptedSession();
    return c;
}
