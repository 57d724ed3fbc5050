/*
 * Shows the details of the open year file and lets the user edit the unit data and the log switch.
 * LoadValues fills the fields from m_info, and every edit goes through OnChange, which gathers the
 * fields with Values and enables the confirm button by CanSave. CheckInput applies the same test
 * once more and then saves. File path and year are labels and are not part of what is saved.
 */
#include "admin_ui/year_file_info_dlg.h"

#include "admin_ui/admin_step.h"
#include "core/app/kv_app.h"
#include "ui/edit/mask_edit.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
CMaskEdit* TextEdit(QWidget* parent, const char* id, int bytes)
{
    auto* edit = new CMaskEdit(parent);
    edit->setObjectName(QLatin1String(id));
    edit->SetMask(QStringLiteral("MDBSTRING"), bytes);
    return edit;
}
} // namespace

CYearFileInfoDlg::CYearFileInfoDlg(CKvApp& app, QWidget* parent)
    : CKvDlg(kDialogId, parent)
    , m_app(app)
    , m_info(app)
    , m_pFile(new QLabel(this))
    , m_pYear(new QLabel(this))
    , m_pUnit(TextEdit(this, "1105", 40))
    , m_pLegalRep(TextEdit(this, "1152", 8))
    , m_pSupervisor(TextEdit(this, "1150", 8))
    , m_pIdent(TextEdit(this, "1151", 10))
    , m_pLogOn(new QRadioButton(QStringLiteral("开"), this))
    , m_pLogOff(new QRadioButton(QStringLiteral("关"), this))
    , m_pOk(new QPushButton(QStringLiteral("&S.确认"), this))
{
    setWindowTitle(QStringLiteral("年度文件信息"));
    m_pFile->setObjectName(QStringLiteral("1147"));
    m_pYear->setObjectName(QStringLiteral("1148"));
    m_pLogOn->setObjectName(QStringLiteral("1067"));
    m_pLogOff->setObjectName(QStringLiteral("1068"));
    // The group is exclusive: checking one button clears the other.
    auto* switchGroup = new QButtonGroup(this);
    switchGroup->addButton(m_pLogOn);
    switchGroup->addButton(m_pLogOff);
    SetOkButton(m_pOk);
    m_pOk->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&X.取消"), this);
    cancel->setAutoDefault(false);

    auto* grid = new QGridLayout;
    int row = 0;
    // Shares the row counter by reference and advances it after placing the field. File and year
    // take rows 0 and 1, the line row 2, the four edits rows 3 to 6 and the log switch row 7.
    auto addRow = [&](const char* caption, QWidget* field) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
        grid->addWidget(field, row++, 1);
    };
    addRow("文    件:", m_pFile);
    addRow("年    度:", m_pYear);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    grid->addWidget(line, row++, 0, 1, 2);
    addRow("单位名称:", m_pUnit);
    addRow("法人代表:", m_pLegalRep);
    addRow("业务主管:", m_pSupervisor);
    addRow("标 识 码:", m_pIdent);
    auto* radios = new QWidget(this);
    auto* radioLayout = new QHBoxLayout(radios);
    radioLayout->setContentsMargins(0, 0, 0, 0);
    radioLayout->addWidget(m_pLogOn);
    radioLayout->addWidget(m_pLogOff);
    radioLayout->addStretch(1);
    addRow("日志开关:", radios);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(m_pOk, &QPushButton::clicked, this, &CYearFileInfoDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CYearFileInfoDlg::reject);
    for (CMaskEdit* edit : {m_pUnit, m_pLegalRep, m_pSupervisor, m_pIdent})
        connect(edit, &QLineEdit::textChanged, this, &CYearFileInfoDlg::OnChange);
    // One button is enough: as the two exclude each other, switching to off also toggles this one.
    connect(m_pLogOn, &QRadioButton::toggled, this, &CYearFileInfoDlg::OnChange);
    // Comes last because setting the texts already fires OnChange, which reads all the fields and
    // the confirm button.
    LoadValues();
}

void CYearFileInfoDlg::OnInitDialog()
{
    CKvDlg::OnInitDialog();
    // Sets the confirm button again after the base class has done its initialization.
    OnChange();
}

void CYearFileInfoDlg::LoadValues()
{
    CKvEnv& env = m_app.GetEnv();
    const CYearFileInfoValues values = m_info.Current();
    m_pYear->setText(QString::number(env.GetYear()));
    m_pFile->setText(env.GetFilePath());
    m_pUnit->setText(values.unitName);
    m_pLegalRep->setText(values.legalRep);
    m_pSupervisor->setText(values.supervisor);
    m_pIdent->setText(values.identCode);
    (values.logOn ? m_pLogOn : m_pLogOff)->setChecked(true);
    // Needed although the fields are connected: QLineEdit sends no textChanged when the text stays
    // the same, so empty values alone would leave the button unjudged. It also sees the complete
    // set, where the earlier calls saw half-filled fields.
    OnChange();
}

CYearFileInfoValues CYearFileInfoDlg::Values() const
{
    // The values are matched by position, so this order must follow the fields of
    // CYearFileInfoValues; two swapped texts would still compile.
    return {m_pUnit->text(), m_pLegalRep->text(), m_pSupervisor->text(), m_pIdent->text(), m_pLogOn->isChecked()};
}

void CYearFileInfoDlg::OnChange()
{
    m_pOk->setEnabled(m_info.CanSave(Values()));
}

bool CYearFileInfoDlg::CheckInput()
{
    // Read once, so the values tested are exactly the values saved.
    const CYearFileInfoValues values = Values();
    if (!m_info.CanSave(values))
        return false;
    // A save that fails returns false, and the dialog stays open with the entries.
    return RunAdminStep([&] { m_info.Save(values); });
}
