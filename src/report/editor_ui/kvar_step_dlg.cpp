/*
 * Runs a report pass in timed slices on the dialog's own thread. CheckInput starts the timer, each
 * timeout enters Slice, and the first result other than More stops it. The active timer doubles as
 * the running flag, so m_work is created and cleared along with it. MakeButtons must come before
 * ButtonRow and UpdateButtons, which use the pointers it sets.
 */
#include "report/editor_ui/kvar_step_dlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace {
// How long one slice of a run may take before the dialog shows it.
constexpr int kSliceMs = 40;
} // namespace

CKvarStepDlg::CKvarStepDlg(int dialogId, CKvarDoc& doc, CKvarStepRun::Kind kind, QWidget* parent)
    : CKvDlg(dialogId, parent), m_run(std::make_unique<CKvarStepRun>(doc, kind))
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &CKvarStepDlg::Slice);
}

CKvarStepDlg::~CKvarStepDlg() = default;

void CKvarStepDlg::MakeButtons(const QString& pauseText)
{
    m_pause = new QRadioButton(pauseText, this);
    // An exclusive radio button cannot be switched off by clicking it; without this the pause
    // could never be taken back.
    m_pause->setAutoExclusive(false);
    m_pause->setChecked(false);
    connect(m_pause, &QRadioButton::toggled, this, [this](bool on) { m_run->pause = on; });
    m_main = new QPushButton(this);
    m_main->setDefault(true);
    m_main->setAutoDefault(true);
    SetOkButton(m_main);
    connect(m_main, &QPushButton::clicked, this, &CKvarStepDlg::accept);
    m_next = new QPushButton(QStringLiteral("&N.下一个"), this);
    m_next->setAutoDefault(false);
    connect(m_next, &QPushButton::clicked, this, &CKvarStepDlg::OnNext);
    m_cancel = new QPushButton(QStringLiteral("&X.取消"), this);
    m_cancel->setObjectName(QStringLiteral("2"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &CKvarStepDlg::reject);
}

QHBoxLayout* CKvarStepDlg::ButtonRow()
{
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pause);
    buttons->addStretch();
    buttons->addWidget(m_main);
    buttons->addWidget(m_next);
    buttons->addWidget(m_cancel);
    return buttons;
}

bool CKvarStepDlg::CheckInput()
{
    if (m_run->Done())
        return true;
    // A second OK while slices are going neither restarts the run nor closes the dialog.
    if (IsRunning())
        return false;
    ReadControls();
    m_main->setEnabled(false);
    m_next->setEnabled(false);
    m_work.emplace();
    m_timer.start();
    return false;
}

void CKvarStepDlg::reject()
{
    // The timer stops before the base class closes the dialog, so no further slice runs after a
    // cancel.
    m_timer.stop();
    m_work.reset();
    CKvDlg::reject();
}

void CKvarStepDlg::Slice()
{
    const CKvarStepRun::Stop stop = m_run->Run(-1, kSliceMs);
    if (stop != CKvarStepRun::More) {
        // This must come before UpdateButtons, which reads the timer to decide whether the buttons
        // are enabled again.
        m_timer.stop();
        m_work.reset();
    }
    ShowState();
    UpdateButtons();
}

void CKvarStepDlg::OnNext()
{
    if (IsRunning() || m_run->Done())
        return;
    ReadControls();
    m_run->Next();
    ShowState();
    UpdateButtons();
}

void CKvarStepDlg::UpdateButtons()
{
    const bool running = IsRunning();
    m_main->setText(m_run->MainButtonText());
    m_main->setEnabled(!running);
    m_next->setEnabled(!running && !m_run->Done());
}
