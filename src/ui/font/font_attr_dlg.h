#pragma once

#include "core/sys/color_ref.h"
#include "core/sys/log_font.h"
#include "ui/dialog/kv_dlg.h"
#include "ui/font/font_attr_state.h"

#include <QString>

class QButtonGroup;
class QComboBox;
class QFrame;
class QPushButton;
class QRadioButton;
class QTabBar;

// "字体": face, size, bold, italic, underline, strike-out and colour for one
// object or a selection of many. Attributes named in the input
// FontAttrString start as "keep as is"; GetResult reports only what the user
// set (see CFontAttrState). A face or size counts only when picked from its
// list; a size typed into the edit is not reported.
class CFontAttrDlg : public CKvDlg
{
    Q_OBJECT

public:
    CFontAttrDlg(const LogFont& font, ColorRef colour, const QString& attrIn, QWidget* parent = nullptr);

    // After OK: the font and colour with the set attributes written in, and
    // the FontAttrString that names them.
    void GetResult(LogFont& font, ColorRef& colour, QString& attr) const;

    bool CheckInput() override;

    const CFontAttrState& State() const { return m_state; }
    QComboBox* FaceCombo() const { return m_pFace; }
    QComboBox* SizeCombo() const { return m_pSize; }
    QTabBar* Tabs() const { return m_pTabs; }
    QRadioButton* StateButton(CFontAttrState::SwitchState state) const;
    QPushButton* ColourButton() const { return m_pColour; }
    // The font the preview draws with.
    QFont PreviewFont() const;

protected:
    // Opens the colour picker below the colour button; false when cancelled.
    virtual bool AskColour(bool& picked, ColorRef& colour);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowTabState();
    void OnStateButton(int id);
    void OnColourButton();
    void PaintSwatch();
    void PaintPreview();

    CFontAttrState m_state;
    bool m_bFacePicked = false;
    bool m_bSizePicked = false;
    QComboBox* m_pFace;
    QComboBox* m_pSize;
    QTabBar* m_pTabs;
    QButtonGroup* m_pStates;
    QPushButton* m_pColour;
    QFrame* m_pSwatch;
    QFrame* m_pPreview;
};
