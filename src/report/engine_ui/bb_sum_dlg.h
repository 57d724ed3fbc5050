#pragma once

#include "ui/dialog/kv_dlg.h"

#include <memory>

class CBbSumForm;
class CKvarDoc;
class CNamedSpin;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "报表汇总": the consolidation program and the source list in one edit,
// the reduction, the decimals and "清空目标表", over a CBbSumForm. "汇总"
// runs the consolidation and closes only when it went through; the result
// is then in Form().TargetValues(). Cancel stores a changed program when
// the user confirms it.
class CBbSumDlg : public CKvDlg
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 839;

    explicit CBbSumDlg(CKvarDoc& doc, QWidget* parent = nullptr);
    ~CBbSumDlg() override;

    CBbSumForm& Form() const { return *m_form; }
    bool CheckInput() override;
    void reject() override;

    QPlainTextEdit* Edit() const { return m_edit; }

private:
    void ReadControls();
    void ShowMode(int mode);
    void ShowForm();

    std::unique_ptr<CBbSumForm> m_form;
    QLabel* m_target;
    QPlainTextEdit* m_edit;
    QPushButton* m_generate;
    QPushButton* m_editProgram;
    QPushButton* m_editSources;
    CNamedSpin* m_scale;
    CNamedSpin* m_decimals;
    QCheckBox* m_clear;
};
