/*
 * Builds the font dialog and keeps its choices in a CFontAttrState, which also works out the
 * result. The tab bar selects one of four switches, and a single group of three radio buttons
 * shows and sets whichever is selected. Face and size stay in the combo boxes until CheckInput()
 * hands them to the state, so it must run before GetResult(). The swatch and the preview are
 * painted through eventFilter(), and the preview follows the widgets before anything is confirmed.
 */
#include "ui/font/font_attr_dlg.h"

#include "ui/font/color_picker_dlg.h"
#include "ui/print/print_font.h"
#include "ui/sys/colours.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
} // namespace

CFontAttrDlg::CFontAttrDlg(const LogFont& font, ColorRef colour, const QString& attrIn, QWidget* parent)
    : CKvDlg(830, parent, 128), m_state(font, colour, attrIn)
{
    setWindowTitle(QStringLiteral("字体"));

    m_pFace = new QComboBox(this);
    m_pFace->setObjectName(QStringLiteral("face"));
    m_pFace->setEditable(true);
    // Typed text stays out of the list, from which CheckInput() takes the chosen row.
    m_pFace->setInsertPolicy(QComboBox::NoInsert);
    QStringList families = QFontDatabase::families();
    families.removeDuplicates();
    families.sort();
    m_pFace->addItems(families);
    // Adding items to an empty combo box selects the first one; -1 leaves the field blank until a
    // face is known.
    m_pFace->setCurrentIndex(-1);

    m_pSize = new QComboBox(this);
    m_pSize->setObjectName(QStringLiteral("size"));
    m_pSize->setEditable(true);
    m_pSize->setInsertPolicy(QComboBox::NoInsert);
    for (int size : kSizes)
        m_pSize->addItem(QString::number(size));
    m_pSize->setCurrentIndex(-1);

    // A face named in the input starts blank. So does one that is not installed, because
    // findText() then gives -1.
    if (!m_state.InputHas('O'))
        m_pFace->setCurrentIndex(m_pFace->findText(font.lfFaceName, Qt::MatchExactly));
    // The height is matched as a plain number: 12 selects the row "12", while 13 is not in kSizes
    // and leaves the field blank.
    if (!m_state.InputHas('P'))
        m_pSize->setCurrentIndex(m_pSize->findText(QString::number(font.lfHeight), Qt::MatchExactly));

    m_pTabs = new QTabBar(this);
    m_pTabs->setObjectName(QStringLiteral("switches"));
    // The tab index serves as the switch number, so this order must match CFontAttrState::Switch:
    // tab 2 is Underline.
    for (const char* tab : {"加粗", "斜体", "下划线", "删除线"})
        m_pTabs->addTab(QString::fromUtf8(tab));

    m_pStates = new QButtonGroup(this);
    auto* yes = new QRadioButton(QStringLiteral("需要"), this);
    auto* no = new QRadioButton(QStringLiteral("不需要"), this);
    auto* keep = new QRadioButton(QStringLiteral("保持原状"), this);
    // The ids are the SwitchState values, so StateButton() and OnStateButton() can go between
    // button and state without a table.
    m_pStates->addButton(yes, CFontAttrState::Yes);
    m_pStates->addButton(no, CFontAttrState::No);
    m_pStates->addButton(keep, CFontAttrState::Keep);

    m_pColour = new QPushButton(QStringLiteral("颜色..."), this);
    m_pColour->setObjectName(QStringLiteral("colour"));
    m_pColour->setAutoDefault(false);
    m_pSwatch = new QFrame(this);
    m_pSwatch->setObjectName(QStringLiteral("swatch"));
    m_pSwatch->setFrameShape(QFrame::Panel);
    m_pSwatch->setFrameShadow(QFrame::Sunken);
    m_pSwatch->setMinimumSize(80, 24);
    m_pSwatch->installEventFilter(this);

    auto* previewBox = new QGroupBox(QStringLiteral("预  览"), this);
    m_pPreview = new QFrame(previewBox);
    m_pPreview->setObjectName(QStringLiteral("preview"));
    m_pPreview->setMinimumSize(240, 60);
    m_pPreview->installEventFilter(this);
    auto* previewLayout = new QVBoxLayout(previewBox);
    previewLayout->addWidget(m_pPreview);

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("ok"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    SetOkButton(ok);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("字体名称："), this), 0, 0);
    grid->addWidget(m_pFace, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("字号："), this), 1, 0);
    grid->addWidget(m_pSize, 1, 1);
    auto* radios = new QHBoxLayout;
    radios->addWidget(yes);
    radios->addWidget(no);
    radios->addWidget(keep);
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(m_pColour);
    colourRow->addWidget(m_pSwatch, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_pTabs);
    layout->addLayout(radios);
    layout->addLayout(colourRow);
    layout->addWidget(previewBox, 1);
    layout->addLayout(buttons);

    // activated is sent for a user's choice and not for setCurrentIndex(), so the rows preset
    // above do not count as picked. currentIndexChanged is sent for both, which suits the preview.
    connect(m_pFace, &QComboBox::activated, this, [this] { m_bFacePicked = true; });
    connect(m_pSize, &QComboBox::activated, this, [this] { m_bSizePicked = true; });
    connect(m_pFace, &QComboBox::currentIndexChanged, m_pPreview, qOverload<>(&QWidget::update));
    connect(m_pSize, &QComboBox::currentIndexChanged, m_pPreview, qOverload<>(&QWidget::update));
    connect(m_pTabs, &QTabBar::currentChanged, this, [this] { ShowTabState(); });
    // idClicked is not sent by setChecked(), so showing another tab's state does not write it
    // back.
    connect(m_pStates, &QButtonGroup::idClicked, this, [this](int id) { OnStateButton(id); });
    connect(m_pColour, &QPushButton::clicked, this, [this] { OnColourButton(); });
    connect(ok, &QPushButton::clicked, this, &CFontAttrDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CFontAttrDlg::reject);

    // No radio button is checked until this shows the state of the first tab.
    ShowTabState();
}

QRadioButton* CFontAttrDlg::StateButton(CFontAttrState::SwitchState state) const
{
    return static_cast<QRadioButton*>(m_pStates->button(state));
}

void CFontAttrDlg::ShowTabState()
{
    // A tab bar without a current tab gives -1, which must not reach the state's array as an
    // index.
    const int tab = qMax(0, m_pTabs->currentIndex());
    m_pStates->button(m_state.State(tab))->setChecked(true);
}

void CFontAttrDlg::OnStateButton(int id)
{
    const int tab = qMax(0, m_pTabs->currentIndex());
    m_state.SetState(tab, CFontAttrState::SwitchState(id));
    m_pPreview->update();
}

bool CFontAttrDlg::AskColour(bool& picked, ColorRef& colour)
{
    // The picker places itself in screen coordinates, so the button's bottom-left corner is
    // converted first.
    const QPoint below = m_pColour->mapToGlobal(QPoint(0, m_pColour->height()));
    std::optional<ColorRef> current;
    // When the colour is kept as is, the picker gets none and starts without a highlight, although
    // ShownColour() would still return a value.
    if (m_state.IsColourSet())
        current = m_state.ShownColour();
    CColorPickerDlg picker(current, below.x(), below.y(), m_pColour->height(), this);
    if (picker.exec() != QDialog::Accepted)
        return false;
    picked = picker.IsPicked();
    colour = picker.Colour();
    return true;
}

void CFontAttrDlg::OnColourButton()
{
    bool picked = false;
    ColorRef colour = 0;
    // Cancelling leaves the state untouched, whereas "保持原状" comes back as true with picked false
    // and is applied.
    if (!AskColour(picked, colour))
        return;
    m_state.ApplyPicker(picked, colour);
    m_pSwatch->update();
    m_pPreview->update();
}

bool CFontAttrDlg::CheckInput()
{
    // A row that was merely preset gives an empty text, which Result() takes as not set. The row's
    // own text is read because the edit field may hold something else that was typed.
    const QString face = m_bFacePicked && m_pFace->currentIndex() >= 0 ? m_pFace->itemText(m_pFace->currentIndex())
                                                                       : QString();
    const QString size = m_bSizePicked && m_pSize->currentIndex() >= 0 ? m_pSize->itemText(m_pSize->currentIndex())
                                                                       : QString();
    m_state.SetOkTexts(face, size);
    return true;
}

void CFontAttrDlg::GetResult(LogFont& font, ColorRef& colour, QString& attr) const
{
    // Both start from the given values, so whatever Result() does not name comes back unchanged.
    font = m_state.Font();
    colour = m_state.GivenColour();
    attr = m_state.Result(font, colour);
}

// Unlike GetResult(), this uses the face and size now shown, whether typed, preset or picked.
QFont CFontAttrDlg::PreviewFont() const
{
    // The description as the dialog would set it, drawn by the one rule that
    // turns a stored font into a QFont; a switch kept as is keeps its weight.
    LogFont lf = m_state.Font();
    const QString face = m_pFace->currentText();
    if (!face.isEmpty())
        lf.lfFaceName = face;
    // Blank or non-numeric text gives 0; the size then falls back to the given height if that is
    // positive, else to 12.
    const int size = m_pSize->currentText().toInt();
    const int points = size > 0 ? size : (lf.lfHeight > 0 ? lf.lfHeight : 12);
    const auto set = [this](int sw) { return m_state.State(sw); };
    if (set(CFontAttrState::Bold) != CFontAttrState::Keep)
        lf.lfWeight = set(CFontAttrState::Bold) == CFontAttrState::Yes ? 700 : 400;
    // A kept switch passes the given value through; otherwise Yes becomes 1 and No becomes 0.
    const auto flag = [&](int sw, quint8 given) -> quint8 {
        return set(sw) == CFontAttrState::Keep ? given : set(sw) == CFontAttrState::Yes;
    };
    lf.lfItalic = flag(CFontAttrState::Italic, lf.lfItalic);
    lf.lfUnderline = flag(CFontAttrState::Underline, lf.lfUnderline);
    lf.lfStrikeOut = flag(CFontAttrState::StrikeOut, lf.lfStrikeOut);
    // Points become pixels at the preview's resolution: 12 points at 96 dpi give 12 * 96 / 72 =
    // 16.
    return MakePrintFont(lf, qRound(points * m_pPreview->logicalDpiY() / 72.0));
}

void CFontAttrDlg::PaintSwatch()
{
    QPainter p(m_pSwatch);
    const QRect r = m_pSwatch->rect().adjusted(2, 2, -2, -2);
    if (m_state.IsColourSet()) {
        p.fillRect(r, ToQColor(m_state.ShownColour()));
    } else {
        p.fillRect(r, Qt::white);
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("保持原状"));
    }
}

void CFontAttrDlg::PaintPreview()
{
    QPainter p(m_pPreview);
    const QRect outer = m_pPreview->rect().adjusted(2, 2, -2, -2);
    p.fillRect(outer, m_pPreview->palette().color(QPalette::Base));
    const QRect inner = outer.adjusted(2, 2, -2, -2);
    // A large size, such as 72, would otherwise run out over the margin.
    p.setClipRect(inner);
    p.setFont(PreviewFont());
    // The sample needs some colour even when the colour is kept as is, so IsColourSet() is not
    // asked here as it is for the swatch.
    p.setPen(ToQColor(m_state.ShownColour()));
    p.drawText(inner, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("朔禾岚软件Good 598"));
}

bool CFontAttrDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Paint events of the two frames end here; their other events still go on to the base class.
    if (event->type() == QEvent::Paint) {
        if (watched == m_pSwatch) {
            PaintSwatch();
            return true;
        }
        if (watched == m_pPreview) {
            PaintPreview();
            return true;
        }
    }
    return CKvDlg::eventFilter(watched, event);
}
