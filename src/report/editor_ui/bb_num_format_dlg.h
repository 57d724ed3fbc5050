#pragma once

#include "report/editor/bb_num_format_choice.h"
#include "ui/dialog/kv_dlg.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class CBbPaintArea;

// "单 元 数 据 格 式": numeric with the fewest and most decimals, or text,
// with a preview of sample numbers. The rules are CBbNumFormatChoice.
class CBbNumFormatDlg final : public CKvDlg
{
    Q_OBJECT
public:
    CBbNumFormatDlg(int minimum, int maximum, bool uniform, QWidget* parent = nullptr);

    // The pair, (-1, 0) for text; keep: nothing is to be changed.
    KvarPair GetResult(bool* keep) const;
    const CBbNumFormatChoice& Choice() const { return m_choice; }
    QCheckBox* KeepBox() const { return m_keep; }
    QRadioButton* TextButton() const { return m_text; }

private:
    void Refresh();
    void PaintPreview(QPainter& p, const QRect& r) const;

    CBbNumFormatChoice m_choice;
    QCheckBox* m_keep;
    QRadioButton* m_number;
    QRadioButton* m_text;
    QLineEdit* m_min;
    QLineEdit* m_max;
    CBbPaintArea* m_preview;
};
