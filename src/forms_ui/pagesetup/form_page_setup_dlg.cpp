/*
 * Edits a page set-up record through two stores. Sizes, margins and orientation live in m_values
 * and reach the CPageSet only when CheckInput accepts them, while fonts, colours and restored
 * defaults are written to the CPageSet at once. RunFormPageSetup therefore gives the dialog a
 * copy, so that Cancel drops both kinds of change. FillControls shows both stores, which is why
 * m_values has to be loaded from the record before it runs.
 */
#include "forms_ui/pagesetup/form_page_setup_dlg.h"

#include "core/app/message_sink.h"
#include "ui/print/print_font.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QColor ToQColor(ColorRef c)
{
    return QColor(KvRed(c), KvGreen(c), KvBlue(c));
}

ColorRef FromQColor(const QColor& c)
{
    return KvRgb(c.red(), c.green(), c.blue());
}

// Returns a reference into the record, so ModifyRegion uses the same lookup to read a colour and
// to store it. Any region other than topic, head and text gets the tail colour.
ColorRef& RegionColor(CPageSet& set, int region)
{
    switch (region) {
    case CPageSet::FontTopic:
        return set.TopicColor;
    case CPageSet::FontHead:
        return set.HeadColor;
    case CPageSet::FontText:
        return set.TextColor;
    default:
        return set.TailColor;
    }
}

void PaintSwatch(QWidget* swatch, ColorRef color)
{
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, ToQColor(color));
    swatch->setPalette(p);
    // A plain child widget does not paint its palette's Window colour unless auto-fill is on;
    // without this the swatch would stay blank.
    swatch->setAutoFillBackground(true);
    swatch->update();
}

} // namespace

// The dialog keeps the set pointer and writes through it while open, so the record must outlive
// the dialog.
CFormPageSetupDlg::CFormPageSetupDlg(CPageSet* set, int nFlag, QWidget* parent)
    : CKvDlg(850, parent), m_pSet(set), m_nFlag(nFlag)
{
    SetEnterMovesFocus(false);
    setWindowTitle(QStringLiteral("朔禾岚软件－页面设置"));
    auto* top = new QVBoxLayout(this);

    m_pRegions = new QTreeWidget(this);
    m_pRegions->setRootIsDecorated(false);
    m_pRegions->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pRegions->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pRegions->setHeaderLabels({QStringLiteral("区域"), QStringLiteral("字体"), QStringLiteral("字样"),
                                 QStringLiteral("字号"), QStringLiteral("删除线"), QStringLiteral("下划线"),
                                 QStringLiteral("颜色")});
    const int widths[] = {60, 100, 50, 50, 60, 60, 50};
    for (int i = 0; i < 7; ++i)
        m_pRegions->setColumnWidth(i, widths[i]);
    connect(m_pRegions, &QTreeWidget::itemActivated, this, [this] { ModifyRegion(); });
    top->addWidget(m_pRegions);

    // Builds one row of label, edit and two spin buttons, and files the edit under its field
    // number, not its place on the screen. FillControls, SpinStep and CheckInput use every slot
    // below FieldCount without a null test, so a new field needs its own call here before
    // FillControls runs. The click handlers hold f by value because they outlive this call.
    auto addEdit = [this](QGridLayout* grid, int row, const QString& label, CFormPageSetup::Field f) {
        grid->addWidget(new QLabel(label, this), row, 0);
        m_pEdits[f] = new QLineEdit(this);
        grid->addWidget(m_pEdits[f], row, 1);
        auto* up = new QToolButton(this);
        up->setArrowType(Qt::UpArrow);
        auto* down = new QToolButton(this);
        down->setArrowType(Qt::DownArrow);
        connect(up, &QToolButton::clicked, this, [this, f] { SpinStep(f, true); });
        connect(down, &QToolButton::clicked, this, [this, f] { SpinStep(f, false); });
        grid->addWidget(up, row, 2);
        grid->addWidget(down, row, 3);
    };
    auto* groups = new QHBoxLayout;
    auto* page = new QGroupBox(QStringLiteral("页面(毫米)"), this);
    auto* pageGrid = new QGridLayout(page);
    addEdit(pageGrid, 0, QStringLiteral("宽(&W)"), CFormPageSetup::Width);
    addEdit(pageGrid, 1, QStringLiteral("长(&L)"), CFormPageSetup::Length);
    addEdit(pageGrid, 2, QStringLiteral("行距(&R)"), CFormPageSetup::Row);
    groups->addWidget(page);
    auto* margins = new QGroupBox(QStringLiteral("页边距(毫米)"), this);
    auto* marginGrid = new QGridLayout(margins);
    addEdit(marginGrid, 0, QStringLiteral("上(&I)"), CFormPageSetup::Top);
    addEdit(marginGrid, 1, QStringLiteral("下(&M)"), CFormPageSetup::Bottom);
    addEdit(marginGrid, 2, QStringLiteral("左(&J)"), CFormPageSetup::Left);
    addEdit(marginGrid, 3, QStringLiteral("右(&K)"), CFormPageSetup::Right);
    groups->addWidget(margins);
    top->addLayout(groups);

    auto* orientation = new QHBoxLayout;
    m_pPortrait = new QRadioButton(QStringLiteral("纵向(正常)"), this);
    m_pLandscape = new QRadioButton(QStringLiteral("横向"), this);
    orientation->addWidget(m_pPortrait);
    orientation->addWidget(m_pLandscape);
    orientation->addStretch();
    top->addLayout(orientation);

    auto* buttons = new QHBoxLayout;
    auto* lineButton = new QPushButton(QStringLiteral("表线..."), this);
    m_pLineSwatch = new QWidget(this);
    m_pLineSwatch->setFixedSize(20, 20);
    auto* frameButton = new QPushButton(QStringLiteral("框线..."), this);
    m_pFrameSwatch = new QWidget(this);
    m_pFrameSwatch->setFixedSize(20, 20);
    auto* defaults = new QPushButton(QStringLiteral("取默认值(&G)"), this);
    auto* ok = new QPushButton(QStringLiteral("确认(&S)"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消(&X)"), this);
    for (QWidget* w : {static_cast<QWidget*>(lineButton), m_pLineSwatch, static_cast<QWidget*>(frameButton),
                       m_pFrameSwatch, static_cast<QWidget*>(defaults), static_cast<QWidget*>(ok),
                       static_cast<QWidget*>(cancel)})
        buttons->addWidget(w);
    top->addLayout(buttons);
    // These are the buttons SetChoosing disables while a font or colour chooser is open; a button
    // added to the dialog is left enabled unless it is listed here.
    m_aButtons = {ok, cancel, lineButton, frameButton, defaults};
    SetOkButton(ok);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lineButton, &QPushButton::clicked, this, [this] { ChooseLineColor(false); });
    connect(frameButton, &QPushButton::clicked, this, [this] { ChooseLineColor(true); });
    connect(defaults, &QPushButton::clicked, this, [this] { RestoreDefaults(); });

    // The filters go on after the addEdit calls, since the edits do not exist before them.
    m_pEdits[CFormPageSetup::Length]->installEventFilter(this);
    m_pEdits[CFormPageSetup::Width]->installEventFilter(this);

    m_values.FromPageSet(*m_pSet);
    FillControls();
}

void CFormPageSetupDlg::FillControls()
{
    for (int f = 0; f < CFormPageSetup::FieldCount; ++f)
        m_pEdits[f]->setText(CFormPageSetup::FormatValue(m_values.m_values[f]));
    // The two radio buttons share a parent and so exclude each other. Qt ignores an attempt to
    // uncheck the checked one; when switching to landscape it is the next line, checking the other
    // button, that makes the change.
    m_pPortrait->setChecked(m_values.m_portrait);
    m_pLandscape->setChecked(!m_values.m_portrait);
    FillRegions();
    PaintSwatch(m_pLineSwatch, m_pSet->FormLine);
    PaintSwatch(m_pFrameSwatch, m_pSet->OutBox);
}

void CFormPageSetupDlg::FillRegions()
{
    m_pRegions->clear();
    // Rows are added in region order, so a row's index is its region number; ModifyRegion depends
    // on this, and sorting the list would break it.
    for (int r = 0; r < CPageSet::FontCount; ++r)
        m_pRegions->addTopLevelItem(new QTreeWidgetItem(CFormPageSetup::RegionRow(*m_pSet, r)));
}

void CFormPageSetupDlg::SetChoosing(bool choosing)
{
    for (QPushButton* b : m_aButtons)
        b->setEnabled(!choosing);
}

void CFormPageSetupDlg::ModifyRegion()
{
    QTreeWidgetItem* item = m_pRegions->currentItem();
    if (!item)
        return;
    const int region = m_pRegions->indexOfTopLevelItem(item);
    // The chooser works on local copies, so a cancelled choice leaves the record's font and colour
    // as they were.
    LogFont font = m_pSet->Fonts[region];
    ColorRef color = RegionColor(*m_pSet, region);
    SetChoosing(true);
    const bool chosen = ChooseFont(font, color);
    SetChoosing(false);
    if (!chosen)
        return;
    m_pSet->Fonts[region] = font;
    RegionColor(*m_pSet, region) = color;
    FillRegions();
    // FillRegions deleted the old items, including the one found above, so the current row is set
    // again by its region number.
    m_pRegions->setCurrentItem(m_pRegions->topLevelItem(region));
}

void CFormPageSetupDlg::ChooseLineColor(bool frame)
{
    // target refers to the record itself; the chooser is given a copy of the colour, and the
    // record changes only on acceptance.
    ColorRef& target = frame ? m_pSet->OutBox : m_pSet->FormLine;
    ColorRef color = target;
    SetChoosing(true);
    const bool chosen = ChooseColor(color);
    SetChoosing(false);
    if (!chosen)
        return;
    target = color;
    PaintSwatch(m_pLineSwatch, m_pSet->FormLine);
    PaintSwatch(m_pFrameSwatch, m_pSet->OutBox);
}

void CFormPageSetupDlg::RestoreDefaults()
{
    // Reset is given the record's own field mode, so the defaults are those for the same flag and
    // mode. Values typed but not yet accepted are lost, because m_values and all the controls are
    // then refilled.
    m_pSet->Reset(m_nFlag, m_pSet->FieldMode);
    m_values.FromPageSet(*m_pSet);
    FillControls();
}

void CFormPageSetupDlg::ReadIntoValue(CFormPageSetup::Field f)
{
    CFormPageSetup::ReadValue(m_pEdits[f]->text(), &m_values.m_values[f]);
}

void CFormPageSetupDlg::SpinStep(CFormPageSetup::Field f, bool up)
{
    // m_values does not follow typing, so every edit is read before the step; otherwise Step would
    // work from old numbers. Afterwards only the stepped field's text is rewritten.
    for (int k = 0; k < CFormPageSetup::FieldCount; ++k)
        ReadIntoValue(CFormPageSetup::Field(k));
    if (!m_values.Step(f, up)) {
        QApplication::beep();
        return;
    }
    m_pEdits[f]->setText(CFormPageSetup::FormatValue(m_values.m_values[f]));
}

bool CFormPageSetupDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the length edit brings the top and bottom margins into m_values, and entering the
    // width edit the left and right ones, so text typed there is picked up. The event is still
    // passed on, so the edit handles its focus as usual.
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_pEdits[CFormPageSetup::Length]) {
            ReadIntoValue(CFormPageSetup::Top);
            ReadIntoValue(CFormPageSetup::Bottom);
        } else if (watched == m_pEdits[CFormPageSetup::Width]) {
            ReadIntoValue(CFormPageSetup::Left);
            ReadIntoValue(CFormPageSetup::Right);
        }
    }
    return CKvDlg::eventFilter(watched, event);
}

bool CFormPageSetupDlg::CheckInput()
{
    // While the region list has the focus and a current row, the call is taken as a request to
    // change that region, and false is returned just as for bad input.
    if (m_pRegions->hasFocus() && m_pRegions->currentItem()) {
        ModifyRegion();
        return false;
    }
    QStringList texts;
    for (int f = 0; f < CFormPageSetup::FieldCount; ++f)
        texts.append(m_pEdits[f]->text());
    QString message;
    // The texts are passed in field order, so a result of 0 or more is also the index of the edit
    // that gets the focus; a negative result means that no field was refused.
    const int focus = m_values.Check(texts, &message);
    if (focus >= 0) {
        KvMessageBox(message, MsgIcon::Error);
        m_pEdits[focus]->setFocus();
        return false;
    }
    // Clicks on the orientation buttons are not tracked in m_values, so the choice is read here,
    // before ToPageSet writes the values out.
    m_values.m_portrait = m_pPortrait->isChecked();
    m_values.ToPageSet(*m_pSet);
    return true;
}

bool CFormPageSetupDlg::ChooseFont(LogFont& font, ColorRef& color)
{
    bool ok = false;
    // Heights are stored negative by this method, so the magnitude is what the print font is made
    // from.
    const QFont chosen = QFontDialog::getFont(&ok, MakePrintFont(font, std::abs(font.lfHeight)), this);
    if (!ok)
        return false;
    // The colour is asked for after the font, and cancelling either dialog leaves both arguments
    // unchanged.
    const QColor c = QColorDialog::getColor(ToQColor(color), this);
    if (!c.isValid())
        return false;
    font.lfFaceName = chosen.family();
    // The stored height is pixels: a size chosen in points is turned into
    // the pixels it has on the screen.
    font.lfHeight = -std::max(1, chosen.pixelSize() > 0 ? chosen.pixelSize() : QFontInfo(chosen).pixelSize());
    // Only two weights are kept. QFont counts anything heavier than medium as bold, so a demi-bold
    // font is stored as 700 and a light one as 400.
    font.lfWeight = chosen.bold() ? 700 : 400;
    font.lfItalic = chosen.italic() ? 1 : 0;
    font.lfUnderline = chosen.underline() ? 1 : 0;
    font.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
    color = FromQColor(c);
    return true;
}

bool CFormPageSetupDlg::ChooseColor(ColorRef& color)
{
    const QColor c = QColorDialog::getColor(ToQColor(color), this);
    if (!c.isValid())
        return false;
    color = FromQColor(c);
    return true;
}

bool RunFormPageSetup(CPageSet& set, CDaoDatabase* db, int nFlag, const QString& formName, bool ofDocument,
                      QWidget* parent, const PageSetupRunner& run)
{
    CPageSet copy = set;
    CFormPageSetupDlg dlg(&copy, nFlag, parent);
    // An empty run means the dialog is shown modally; a supplied one has to return
    // QDialog::Accepted for the changes to be kept.
    const int result = run ? run(dlg) : dlg.exec();
    if (result != QDialog::Accepted)
        return false;
    set = copy;
    // The caller's record takes the copy first, so what is saved is the accepted set-up.
    CFormPageSetup::SaveSettings(db, nFlag, set, formName, ofDocument);
    return true;
}
