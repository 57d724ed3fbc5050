#pragma once

#include "report/editor/bb_line_choice.h"
#include "ui/dialog/kv_dlg.h"

#include <array>

class QAbstractButton;
class QPushButton;
class QRadioButton;
class CBbPaintArea;

// "表线设置": the line style and colour of each outer edge of the selection
// and of its inner lines, and the cells' background; what stays at
// "保持原状" is left as it is. The rules are CBbLineChoice.
class CBbLineDlg final : public CKvDlg
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 828;

    CBbLineDlg(const KvarSelectionLines& current, QWidget* parent = nullptr);

    // The values to apply, in the document's order (left, top, right, bottom).
    KvarSelectionLines GetResult() const { return m_choice.Result(m_current); }
    const CBbLineChoice& Choice() const { return m_choice; }

    // The colour popup's answer for the line colour of the current side or
    // for the background (tests call these directly).
    void PickLineColour(bool picked, qint32 colour);
    void PickBackground(bool picked, qint32 colour);

private:
    void ChooseSide(int side);
    void ChooseStyle(int choice);
    void OpenPicker(bool background);
    void PaintSwatch(QPainter& p, const QRect& r, bool background) const;
    void PaintPreview(QPainter& p, const QRect& r) const;

    KvarSelectionLines m_current;
    CBbLineChoice m_choice;
    std::array<QPushButton*, CBbLineChoice::kSides> m_sides{};
    std::array<QRadioButton*, 5> m_styles{};
    CBbPaintArea* m_lineSwatch;
    CBbPaintArea* m_backSwatch;
    CBbPaintArea* m_preview;
};
