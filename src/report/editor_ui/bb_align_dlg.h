#pragma once

#include "report/editor/bb_align_choice.h"
#include "ui/dialog/kv_dlg.h"

#include <array>

class QRadioButton;

// "对齐格式": the horizontal and vertical alignment of the selection, the
// spanning ones included. The rules are CBbAlignChoice.
class CBbAlignDlg final : public CKvDlg
{
    Q_OBJECT
public:
    CBbAlignDlg(const KvarSelectionAlignment& current, QWidget* parent = nullptr);

    CBbAlignChoice::Result GetResult() const { return m_choice.GetResult(); }
    QRadioButton* Button(int index) const { return m_buttons[size_t(index)]; }

private:
    CBbAlignChoice m_choice;
    std::array<QRadioButton*, CBbAlignChoice::kButtons> m_buttons{};
};
