/*
 * Lets the user pick a side of the selection, then its line style and colour, plus one background
 * for all cells. The choices live in m_choice, which also remembers the current side; the style
 * buttons and the line colour swatch show that side only. Each Choose or Pick method changes
 * m_choice first and then asks for a repaint, and the paint functions read everything back from
 * m_choice.
 */
#include "report/editor_ui/bb_line_dlg.h"

#include "report/editor_ui/bb_dlg_widgets.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/font/color_picker_dlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Side buttons by side: top, bottom, left, right edges, inner lines.
constexpr int kSideIds[CBbLineChoice::kSides] = {1021, 1022, 1023, 1024, 1020};
// The position in this table is the side number used throughout the dialog, so it must stay in
// step with kSideIds.
const char* const kSideTexts[CBbLineChoice::kSides] = {"外框上边", "外框下边", "外框左边", "外框右边", "网格线"};
// Style buttons by choice: codes 0..3, then keep.
constexpr int kStyleIds[5] = {1002, 1003, 1004, 1005, 1025};
// The position is the style choice handed to ChooseStyle; the first four are also the line codes
// that DrawLine understands.
const char* const kStyleTexts[5] = {"无  线", "细实线", "粗实线", "虚  线", "保持原状"};

// For 0x00FF8000 the result is red 0, green 128 and blue 255.
QColor ColourOf(qint32 rgb)
{
    // Stored colours hold red in the low byte.
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// Code 0 draws nothing, 2 is three pixels wide and 3 is dotted. Any other code gives a thin solid
// line, which covers 1 as well as the -1 that PaintPreview passes for a side left as it is.
void DrawLine(QPainter& p, int code, QColor colour, QPoint a, QPoint b)
{
    if (code == 0)
        return;
    QPen pen(colour, 1, code == 3 ? Qt::DotLine : Qt::SolidLine);
    if (code == 2) {
        pen.setWidth(3);
        // The thick line is moved one pixel up and to the left, at both ends alike, so its
        // direction stays the same.
        a -= QPoint(1, 1);
        b -= QPoint(1, 1);
    }
    p.setPen(pen);
    p.drawLine(a, b);
}
} // namespace

// The starting lines are held twice: m_choice is changed by the controls, while m_current stays as
// given, because GetResult needs it to work out the values to apply.
CBbLineDlg::CBbLineDlg(const KvarSelectionLines& current, QWidget* parent)
    : CKvDlg(kDialogId, parent), m_current(current), m_choice(current)
{
    setWindowTitle(QStringLiteral("表线设置"));
    auto* fields = new QGridLayout;
    auto* kind = new QGroupBox(QStringLiteral("类型"), this);
    auto* kindBox = new QVBoxLayout(kind);
    // A button group is exclusive by default, so the checkable push buttons behave like radio
    // buttons and one side is current at a time.
    auto* sides = new QButtonGroup(this);
    for (int s = 0; s < CBbLineChoice::kSides; ++s) {
        auto* b = new QPushButton(QString::fromUtf8(kSideTexts[s]), this);
        b->setObjectName(QString::number(kSideIds[s]));
        b->setCheckable(true);
        // Push buttons in a QDialog are auto-default, so Enter could press a side button instead
        // of the confirming one.
        b->setAutoDefault(false);
        sides->addButton(b);
        kindBox->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, s] { ChooseSide(s); });
        m_sides[size_t(s)] = b;
    }
    fields->addWidget(kind, 0, 0, 2, 1);
    auto* style = new QGroupBox(QStringLiteral("线型"), this);
    auto* styleBox = new QVBoxLayout(style);
    auto* styles = new QButtonGroup(this);
    for (int c = 0; c < 5; ++c) {
        auto* b = new QRadioButton(QString::fromUtf8(kStyleTexts[c]), this);
        b->setObjectName(QString::number(kStyleIds[c]));
        styles->addButton(b);
        styleBox->addWidget(b);
        // The signal is clicked and not toggled, because ChooseSide checks these buttons from
        // code. That emits toggled but not clicked, so showing a side's style does not store it
        // again.
        connect(b, &QRadioButton::clicked, this, [this, c] { ChooseStyle(c); });
        m_styles[size_t(c)] = b;
    }
    fields->addWidget(style, 0, 1);
    auto* colours = new QGridLayout;
    m_lineSwatch = new CBbPaintArea(
        1014, QSize(80, 22), [this](QPainter& p, const QRect& r) { PaintSwatch(p, r, false); }, this);
    m_backSwatch = new CBbPaintArea(
        1015, QSize(80, 22), [this](QPainter& p, const QRect& r) { PaintSwatch(p, r, true); }, this);
    auto* lineButton = new QPushButton(QStringLiteral("▼"), this);
    lineButton->setObjectName(QStringLiteral("43003"));
    lineButton->setAutoDefault(false);
    auto* backButton = new QPushButton(QStringLiteral("▼"), this);
    backButton->setObjectName(QStringLiteral("1009"));
    backButton->setAutoDefault(false);
    for (QPushButton* b : {lineButton, backButton})
        b->setFixedWidth(24);
    connect(lineButton, &QPushButton::clicked, this, [this] { OpenPicker(false); });
    connect(backButton, &QPushButton::clicked, this, [this] { OpenPicker(true); });
    // The labels' key letters open the colour pickers.
    auto* lineLabel = new QLabel(QStringLiteral("线色(&C)"), this);
    auto* backLabel = new QLabel(QStringLiteral("背景色(&B)"), this);
    lineLabel->setBuddy(lineButton);
    backLabel->setBuddy(backButton);
    colours->addWidget(lineLabel, 0, 0);
    colours->addWidget(m_lineSwatch, 0, 1);
    colours->addWidget(lineButton, 0, 2);
    colours->addWidget(backLabel, 1, 0);
    colours->addWidget(m_backSwatch, 1, 1);
    colours->addWidget(backButton, 1, 2);
    fields->addLayout(colours, 1, 1);
    auto* preview = new QGroupBox(QStringLiteral("预览"), this);
    auto* previewBox = new QVBoxLayout(preview);
    m_preview = new CBbPaintArea(
        1026, QSize(160, 120), [this](QPainter& p, const QRect& r) { PaintPreview(p, r); }, this);
    previewBox->addWidget(m_preview);
    fields->addWidget(preview, 0, 2, 2, 1);
    KvLayOutWithOkCancel(this, fields, QStringLiteral("确认"), QStringLiteral("取消"));
    // This comes last, because it uses the style buttons, the line swatch and the preview made
    // above.
    ChooseSide(0);
}

// Makes a side current and brings the other controls in line with it. SetSide has to come before
// the repaint, since PaintSwatch asks m_choice for the current side's colour. Style(side) serves
// as an index into m_styles, so it must lie within 0 to 4.
void CBbLineDlg::ChooseSide(int side)
{
    m_choice.SetSide(side);
    m_sides[size_t(side)]->setChecked(true);
    m_styles[size_t(m_choice.Style(side))]->setChecked(true);
    m_lineSwatch->update();
    m_preview->update();
}

void CBbLineDlg::ChooseStyle(int choice)
{
    // The preview is repainted only when SetStyle returns true.
    if (m_choice.SetStyle(m_choice.Side(), choice))
        m_preview->update();
}

// With picked false the colour popup was confirmed without a colour; the flag is passed on with
// the value, and m_choice decides what the side then shows.
void CBbLineDlg::PickLineColour(bool picked, qint32 colour)
{
    m_choice.PickColour(m_choice.Side(), picked, colour);
    m_lineSwatch->update();
    m_preview->update();
}

void CBbLineDlg::PickBackground(bool picked, qint32 colour)
{
    m_choice.PickBackground(picked, colour);
    m_backSwatch->update();
    m_preview->update();
}

void CBbLineDlg::OpenPicker(bool background)
{
    CBbPaintArea* swatch = background ? m_backSwatch : m_lineSwatch;
    const bool set = background ? m_choice.BackgroundSet() : m_choice.ColourSet(m_choice.Side());
    const qint32 colour = background ? m_choice.Background() : m_choice.Colour(m_choice.Side());
    // The lower left corner of the swatch in screen coordinates, so the popup can open right below
    // it.
    const QPoint at = swatch->mapToGlobal(QPoint(0, swatch->height()));
    // With no colour set, the picker starts without a selection instead of showing a colour that
    // was never chosen.
    CColorPickerDlg picker(set ? std::optional<ColorRef>(ColorRef(colour)) : std::nullopt, at.x(), at.y(),
                           swatch->height());
    // A cancelled popup leaves the choice as it was. That differs from an accepted one without a
    // colour, which goes on to the Pick methods.
    if (picker.exec() != QDialog::Accepted)
        return;
    if (background)
        PickBackground(picker.IsPicked(), qint32(picker.Colour()));
    else
        PickLineColour(picker.IsPicked(), qint32(picker.Colour()));
}

// Fills the swatch with the chosen colour, or writes the "保持原状" text on white when none is set, so
// an unset colour cannot be mistaken for a real one.
void CBbLineDlg::PaintSwatch(QPainter& p, const QRect& r, bool background) const
{
    const QRect inner = r.adjusted(2, 2, -2, -2);
    const bool set = background ? m_choice.BackgroundSet() : m_choice.ColourSet(m_choice.Side());
    if (set) {
        p.fillRect(inner, ColourOf(background ? m_choice.Background() : m_choice.Colour(m_choice.Side())));
        return;
    }
    p.fillRect(inner, Qt::white);
    p.setPen(Qt::black);
    p.drawText(inner, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("保持原状"));
}

void CBbLineDlg::PaintPreview(QPainter& p, const QRect& r) const
{
    QRect area = r.adjusted(2, 2, -2, -2);
    p.fillRect(area, palette().color(QPalette::Base));
    area.adjust(20, 10, -20, -10);
    p.fillRect(area, ColourOf(m_choice.Background()));
    const QRect t = area.adjusted(4, 4, -4, -4);
    // The keep choice becomes -1, so DrawLine still shows a thin solid line for it instead of
    // treating it as no line.
    const auto code = [this](int side) {
        const int s = m_choice.Style(side);
        return s == CBbLineChoice::kKeep ? -1 : s;
    };
    const auto colour = [this](int side) { return ColourOf(m_choice.Colour(side)); };
    // At the minimum size of 160 by 120, t runs from (26, 16) to (133, 103), which puts the inner
    // lines at x = 26 + 53 = 79 and y = 16 + 43 = 59.
    const int midX = t.left() + (t.right() - t.left()) / 2, midY = t.top() + (t.bottom() - t.top()) / 2;
    // The inner lines go first, so the outer edges are painted over their ends.
    DrawLine(p, code(4), colour(4), QPoint(midX, t.top()), QPoint(midX, t.bottom()));
    DrawLine(p, code(4), colour(4), QPoint(t.left(), midY), QPoint(t.right(), midY));
    DrawLine(p, code(2), colour(2), t.topLeft(), t.bottomLeft());
    DrawLine(p, code(0), colour(0), t.topLeft(), t.topRight());
    DrawLine(p, code(3), colour(3), t.topRight(), t.bottomRight());
    DrawLine(p, code(1), colour(1), t.bottomLeft(), t.bottomRight());
}
