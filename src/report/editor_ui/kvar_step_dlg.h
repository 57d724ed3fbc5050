#pragma once

#include "core/app/long_work.h"
#include "report/editor/kvar_step_run.h"
#include "ui/dialog/kv_dlg.h"

#include <QTimer>

class QHBoxLayout;

#include <memory>
#include <optional>

class CKvarDoc;
class QPushButton;
class QRadioButton;

// What the calculation and audit dialogs share: the run over the report,
// the main button ("&B.开始", "&C.继续", "&S.确认"), "&N.下一个", "&X.取消"
// and the pause switch. A run goes in slices from a zero-interval timer, so
// the dialog shows each cell as it goes and 取消 (or Esc) stops it at once;
// the report changes only when the dialog ends with OK and the caller
// confirms the run. A running run is long work (CKvLongWork): no memory is
// given back between its slices.
class CKvarStepDlg : public CKvDlg
{
    Q_OBJECT
public:
    CKvarStepDlg(int dialogId, CKvarDoc& doc, CKvarStepRun::Kind kind, QWidget* parent);
    ~CKvarStepDlg() override;

    CKvarStepRun& StepRun() const { return *m_run; }
    bool IsRunning() const { return m_timer.isActive(); }
    QPushButton* MainButton() const { return m_main; }
    QPushButton* NextButton() const { return m_next; }
    QPushButton* CancelButton() const { return m_cancel; }
    QRadioButton* PauseButton() const { return m_pause; }

    // All done: true (the dialog closes with OK); otherwise the run starts
    // or goes on and the dialog stays.
    bool CheckInput() override;
    void reject() override;

protected:
    // The controls of the three buttons and the switch, made by the dialog
    // and laid out by it.
    void MakeButtons(const QString& pauseText);
    // The switch on the left, the three buttons on the right, in one row.
    QHBoxLayout* ButtonRow();
    // Takes what the user typed for the shown cell.
    virtual void ReadControls() {}
    // Shows the run's state.
    virtual void ShowState() = 0;
    void UpdateButtons();

private:
    void Slice();
    void OnNext();

    std::unique_ptr<CKvarStepRun> m_run;
    QPushButton* m_main = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_cancel = nullptr;
    QRadioButton* m_pause = nullptr;
    QTimer m_timer;
    std::optional<CKvLongWork> m_work;
};
