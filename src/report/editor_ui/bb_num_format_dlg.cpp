/*
 * Edits the number format of cells: text, or numeric with a least and a most number of decimals,
 * or no change at all. The controls pass each action to m_choice, and Refresh then brings the
 * boxes, their enabled state and the preview back in line with it. GetResult reads m_choice alone,
 * so the widgets never hold a value of their own.
 */
#include "report/editor_ui/bb_num_format_dlg.h"

#include "report/editor_ui/bb_dlg_widgets.h"
#include "ui/dialog/ok_cancel_layout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

CBbNumFormatDlg::CBbNumFormatDlg(int minimum, int maximum, bool uniform, QWidget* parent)
    : CKvDlg(833, parent), m_choice(minimum, maximum, uniform)
{
    setWindowTitle(QStringLiteral("朔禾岚软件"));
    auto* fields = new QGridLayout;
    auto* title = new QLabel(QStringLiteral("单 元 数 据 格 式"), this);
    title->setAlignment(Qt::AlignCenter);
    fields->addWidget(title, 0, 0, 1, 2);
    m_keep = new QCheckBox(QStringLiteral("保持原状"), this);
    m_keep->setObjectName(QStringLiteral("1025"));
    m_number = new QRadioButton(QStringLiteral("&N.数值型"), this);
    m_number->setObjectName(QStringLiteral("1092"));
    m_text = new QRadioButton(QStringLiteral("&C.文字型"), this);
    m_text->setObjectName(QStringLiteral("1093"));
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(m_number);
    kinds->addButton(m_text);
    auto* left = new QVBoxLayout;
    left->addWidget(m_keep);
    left->addWidget(m_number);
    left->addWidget(m_text);
    auto* range = new QGroupBox(QStringLiteral("小数范围"), this);
    auto* rangeGrid = new QGridLayout(range);
    rangeGrid->addWidget(new QLabel(QStringLiteral("至少保留"), this), 0, 0);
    rangeGrid->addWidget(new QLabel(QStringLiteral("最多保留"), this), 1, 0);
    m_min = BbDlgWidgets::AddSpinEdit(this, rangeGrid, 0, 1, 1045, 1049, [this](bool up) {
        // A refused step only beeps. Refresh runs either way and shows what m_choice holds now.
        BbDlgWidgets::BeepUnless(m_choice.StepMinimum(up));
        Refresh();
    });
    m_max = BbDlgWidgets::AddSpinEdit(this, rangeGrid, 1, 1, 1050, 1051, [this](bool up) {
        BbDlgWidgets::BeepUnless(m_choice.StepMaximum(up));
        Refresh();
    });
    // The boxes take no typing and no focus, so the arrows are the one way to change a number and
    // no text has to be checked.
    for (QLineEdit* e : {m_min, m_max}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    left->addWidget(range);
    fields->addLayout(left, 1, 0);
    auto* preview = new QGroupBox(QStringLiteral("格式预览"), this);
    auto* previewBox = new QVBoxLayout(preview);
    m_preview = new CBbPaintArea(
        1026, QSize(200, 110), [this](QPainter& p, const QRect& r) { PaintPreview(p, r); }, this);
    previewBox->addWidget(m_preview);
    fields->addWidget(preview, 1, 1);
    KvLayOutWithOkCancel(this, fields, QStringLiteral("确认"), QStringLiteral("取消"));

    // The starting state is set before the signals are connected, so it does not run back into
    // SetKeep and SetText.
    m_keep->setChecked(m_choice.Keep());
    m_number->setChecked(!m_choice.Text());
    m_text->setChecked(m_choice.Text());
    // With keep on, both boxes stay empty, because Refresh does not fill them in that state
    // either.
    if (!m_choice.Keep()) {
        m_min->setText(CBbNumFormatChoice::DecimalsText(m_choice.Minimum()));
        m_max->setText(CBbNumFormatChoice::DecimalsText(m_choice.Maximum()));
    }
    connect(m_keep, &QCheckBox::toggled, this, [this](bool on) {
        m_choice.SetKeep(on);
        Refresh();
    });
    // One connection serves both kinds: the group is exclusive, so checking m_number unchecks
    // m_text and arrives here as false.
    connect(m_text, &QRadioButton::toggled, this, [this](bool on) {
        m_choice.SetText(on);
        Refresh();
    });
    Refresh();
}

// To be called after every change of m_choice. While keep is on the boxes retain their last texts;
// turning it off writes the current numbers again.
void CBbNumFormatDlg::Refresh()
{
    if (!m_choice.Keep()) {
        m_min->setText(CBbNumFormatChoice::DecimalsText(m_choice.Minimum()));
        m_max->setText(CBbNumFormatChoice::DecimalsText(m_choice.Maximum()));
    }
    BbDlgWidgets::EnableSpinEdit(this, 1045, 1049, m_choice.SpinsEnabled());
    BbDlgWidgets::EnableSpinEdit(this, 1050, 1051, m_choice.SpinsEnabled());
    m_preview->update();
}

// The caller must look at keep first: when it is true the returned pair is not to be applied.
KvarPair CBbNumFormatDlg::GetResult(bool* keep) const
{
    *keep = m_choice.Keep();
    return m_choice.GetResult();
}

void CBbNumFormatDlg::PaintPreview(QPainter& p, const QRect& r) const
{
    QRect area = r.adjusted(2, 2, -2, -2);
    p.fillRect(area, palette().color(QPalette::Base));
    area.adjust(2, 1, -2, -1);
    // The area is cut into five equal bands, one for each sample line. At a height of 110 the
    // insets leave 104, so a band is 20 pixels high and the lines start at y = 3, 23, 43, 63 and
    // 83.
    const int line = area.height() / 5;
    p.setPen(palette().color(QPalette::Text));
    int y = area.top();
    for (const QString& text : m_choice.PreviewLines()) {
        p.drawText(QRect(area.left(), y, area.width(), line), Qt::AlignLeft | Qt::AlignVCenter, text);
        y += line;
    }
}
