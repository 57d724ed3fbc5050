/*
 * Edits paper size, margins, fixed rows and columns, zoom, page breaks, direction and print order
 * on a private copy of the setup. Typing, spin steps and most choices go into m_setup at once, and
 * the texts, size labels and pictures are then redrawn from it. The break lists are the exception:
 * their selection is read only in CheckInput, which gathers all inputs before the setup checks
 * them. Values are therefore complete only after CheckInput has run.
 */
#include "report/editor_ui/bb_page_setup_dlg.h"

#include "report/editor_ui/bb_dlg_widgets.h"
#include "ui/dialog/ok_cancel_layout.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>

namespace {
using F = CBbPageSetup::Field;

QRadioButton* Radio(QWidget* parent, int id, const char* text)
{
    auto* b = new QRadioButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::number(id));
    return b;
}

// Builds a list of possible breaks with the present ones selected. The numbers in selected are
// positions in entries; item() returns null for one outside the list, and such a number is passed
// over.
QListWidget* BreakList(QWidget* parent, int id, const QStringList& entries, const QList<qint32>& selected)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::number(id));
    // In this mode a click toggles one entry and leaves the others selected, so several breaks can
    // be marked without a modifier key.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->addItems(entries);
    for (qint32 i : selected)
        if (QListWidgetItem* item = list->item(i))
            item->setSelected(true);
    list->setMaximumWidth(70);
    return list;
}
} // namespace

CBbPageSetupDlg::CBbPageSetupDlg(const CBbPageSetup& setup, QWidget* parent) : CKvDlg(kDialogId, parent), m_setup(setup)
{
    setWindowTitle(QStringLiteral("朔禾岚软件--页面设置"));
    auto* fields = new QGridLayout;

    auto* paper = new QGroupBox(QStringLiteral("纸张"), this);
    auto* paperGrid = new QGridLayout(paper);
    // Each row ties a field to its label, its edit and arrow numbers and its place in the grid.
    // The edit number is also the object name by which a failed check finds the control to focus.
    const struct
    {
        F field;
        const char* label;
        int edit, spin;
        QGridLayout* grid;
        int row;
    } edits[] = {
        {CBbPageSetup::PaperWidth, "宽(&W)", 1005, 1006, paperGrid, 0},
        {CBbPageSetup::PaperLength, "长(&G)", 1007, 1016, paperGrid, 1},
        {CBbPageSetup::TopMargin, "上边距(&T)", 1008, 1012, paperGrid, 2},
        {CBbPageSetup::BottomMargin, "下边距(&B)", 1009, 1013, paperGrid, 3},
        {CBbPageSetup::LeftMargin, "左边距(&E)", 1010, 1014, paperGrid, 4},
        {CBbPageSetup::RightMargin, "右边距(&R)", 1011, 1015, paperGrid, 5},
    };
    for (const auto& e : edits) {
        auto* label = new QLabel(QString::fromUtf8(e.label), this);
        e.grid->addWidget(label, e.row, 0);
        // The lambda needs its own copy of the field, because e refers to a local table that is
        // gone when an arrow is clicked.
        const F f = e.field;
        m_edits[size_t(f)] =
            BbDlgWidgets::AddSpinEdit(this, e.grid, e.row, 1, e.edit, e.spin, [this, f](bool up) { Step(f, up); });
        // The key letter of the label goes to its edit.
        label->setBuddy(m_edits[size_t(f)]);
    }
    m_millimetres = Radio(this, 1036, "毫米");
    m_centimetres = Radio(this, 1035, "厘米");
    paperGrid->addWidget(m_millimetres, 6, 0);
    paperGrid->addWidget(m_centimetres, 6, 1);
    fields->addWidget(paper, 0, 0, 2, 1);

    auto* fixed = new QGroupBox(QStringLiteral("固定参照行、栏"), this);
    auto* fixedGrid = new QGridLayout(fixed);
    const struct
    {
        F field;
        const char* label;
        int edit, spin;
    } counts[] = {
        {CBbPageSetup::FixedTop, "上边固定", 1017, 1021},
        {CBbPageSetup::FixedBottom, "下边固定", 1018, 1022},
        {CBbPageSetup::FixedLeft, "左边固定", 1019, 1023},
        {CBbPageSetup::FixedRight, "右边固定", 1020, 1024},
    };
    // The counter runs on after the loop: the four counts take rows 0 to 3, the zoom box row 4 and
    // the two size labels rows 5 and 6.
    int row = 0;
    for (const auto& c : counts) {
        fixedGrid->addWidget(new QLabel(QString::fromUtf8(c.label), this), row, 0);
        const F f = c.field;
        m_edits[size_t(f)] =
            BbDlgWidgets::AddSpinEdit(this, fixedGrid, row++, 1, c.edit, c.spin, [this, f](bool up) { Step(f, up); });
    }
    fixedGrid->addWidget(new QLabel(QStringLiteral("打印比例"), this), row, 0);
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("1190"));
    m_zoom->addItems(m_setup.ZoomEntries());
    // Set before currentTextChanged is connected, so showing the present zoom does not write it
    // back to the setup.
    m_zoom->setCurrentIndex(m_setup.ZoomIndex());
    fixedGrid->addWidget(m_zoom, row++, 1);
    m_widthInfo = new QLabel(this);
    m_widthInfo->setObjectName(QStringLiteral("1048"));
    m_lengthInfo = new QLabel(this);
    m_lengthInfo->setObjectName(QStringLiteral("1049"));
    fixedGrid->addWidget(m_widthInfo, row++, 0, 1, 3);
    fixedGrid->addWidget(m_lengthInfo, row++, 0, 1, 3);
    fields->addWidget(fixed, 0, 1);

    auto* breaks = new QGridLayout;
    auto* rowsLabel = new QLabel(QStringLiteral("行分页(&V)"), this);
    auto* columnsLabel = new QLabel(QStringLiteral("栏分页(&H)"), this);
    breaks->addWidget(rowsLabel, 0, 0);
    breaks->addWidget(columnsLabel, 0, 1);
    m_rows = BreakList(this, 1032, m_setup.RowEntries(), m_setup.rowBreaks);
    m_columns = BreakList(this, 1033, m_setup.ColumnEntries(), m_setup.columnBreaks);
    rowsLabel->setBuddy(m_rows);
    columnsLabel->setBuddy(m_columns);
    breaks->addWidget(m_rows, 1, 0);
    breaks->addWidget(m_columns, 1, 1);
    fields->addLayout(breaks, 0, 2, 2, 1);

    auto* direction = new QGroupBox(QStringLiteral("打印方向"), this);
    direction->setObjectName(QStringLiteral("1059"));
    auto* directionBox = new QVBoxLayout(direction);
    m_portrait = Radio(this, 1037, "纵向(正常)");
    m_landscape = Radio(this, 1038, "横向");
    directionBox->addWidget(m_portrait);
    directionBox->addWidget(m_landscape);
    auto* order = new QGroupBox(QStringLiteral("打印顺序"), this);
    order->setObjectName(QStringLiteral("1060"));
    auto* orderGrid = new QGridLayout(order);
    m_rowsFirst = Radio(this, 1025, "先行后栏");
    m_columnsFirst = Radio(this, 1026, "先栏后行");
    m_order = new CBbPaintArea(
        1061, QSize(71, 47), [this](QPainter& p, const QRect& r) { DrawOrder(p, r); }, this);
    orderGrid->addWidget(m_rowsFirst, 0, 0);
    orderGrid->addWidget(m_columnsFirst, 1, 0);
    orderGrid->addWidget(m_order, 0, 1, 2, 1);
    auto* preview = new QGroupBox(QStringLiteral("预览"), this);
    preview->setObjectName(QStringLiteral("1044"));
    auto* previewBox = new QVBoxLayout(preview);
    m_preview = new CBbPaintArea(
        1043, QSize(120, 120), [this](QPainter& p, const QRect& r) { DrawPreview(p, r); }, this);
    previewBox->addWidget(m_preview);
    auto* bottom = new QVBoxLayout;
    bottom->addWidget(direction);
    bottom->addWidget(order);
    fields->addLayout(bottom, 1, 1);
    fields->addWidget(preview, 0, 3, 2, 1);
    KvLayOutWithOkCancel(this, fields);

    // Each pair gets a group of its own, so checking one button clears its partner and no other
    // choice.
    auto group = [this](QRadioButton* a, QRadioButton* b) {
        auto* g = new QButtonGroup(this);
        g->addButton(a);
        g->addButton(b);
    };
    group(m_millimetres, m_centimetres);
    group(m_portrait, m_landscape);
    group(m_rowsFirst, m_columnsFirst);
    // As with the zoom, the starting states are set before the connections below, and building the
    // dialog leaves m_setup unchanged.
    m_millimetres->setChecked(!m_setup.Centimetres());
    m_centimetres->setChecked(m_setup.Centimetres());
    m_portrait->setChecked(!m_setup.landscape);
    m_landscape->setChecked(m_setup.landscape);
    m_rowsFirst->setChecked(!m_setup.columnsFirst);
    m_columnsFirst->setChecked(m_setup.columnsFirst);

    connect(m_centimetres, &QRadioButton::clicked, this, [this] {
        // A change of unit can alter the text of several fields, so all edits are written again,
        // but only when SetCentimetres returns true.
        if (m_setup.SetCentimetres(true))
            ShowTexts();
    });
    connect(m_millimetres, &QRadioButton::clicked, this, [this] {
        if (m_setup.SetCentimetres(false))
            ShowTexts();
    });
    // Listening to one button of the pair is enough: choosing portrait unchecks this one and
    // delivers false.
    connect(m_landscape, &QRadioButton::toggled, this, [this](bool on) { m_setup.landscape = on; });
    // The order picture depends on this flag and has to be repainted with it.
    connect(m_columnsFirst, &QRadioButton::toggled, this, [this](bool on) {
        m_setup.columnsFirst = on;
        m_order->update();
    });
    connect(m_zoom, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        m_setup.SetZoomText(text);
        ShowInfo();
    });
    for (int f = 0; f < CBbPageSetup::FieldCount; ++f) {
        QLineEdit* edit = m_edits[size_t(f)];
        // textEdited is emitted for typing but not for setText. ShowTexts and Step can thus fill
        // an edit without the text coming back here.
        connect(edit, &QLineEdit::textEdited, this,
                [this, f](const QString& text) { m_setup.texts[size_t(f)] = text; });
        // Comes when the edit loses the focus or Enter is pressed, so the fit is judged on a
        // finished entry and not at each key.
        connect(edit, &QLineEdit::editingFinished, this, [this, f] { LeaveEdit(F(f)); });
    }
    // The filter sees the lists' key presses before the lists handle them, which eventFilter needs
    // to replace their own Ctrl with arrow behaviour.
    for (QListWidget* list : {m_rows, m_columns})
        list->installEventFilter(this);
    ShowTexts();
}

// Writes every field from m_setup into its edit. It replaces whatever the edits show, so typed
// text must already be in m_setup, which the textEdited connections see to.
void CBbPageSetupDlg::ShowTexts()
{
    for (int f = 0; f < CBbPageSetup::FieldCount; ++f)
        m_edits[size_t(f)]->setText(m_setup.texts[size_t(f)]);
    ShowInfo();
}

// Redraws what is derived from the fields. It leaves the edits alone, so it can run while the user
// is working in one.
void CBbPageSetupDlg::ShowInfo()
{
    m_widthInfo->setText(m_setup.WidthInfo());
    m_lengthInfo->setText(m_setup.LengthInfo());
    m_preview->update();
}

// A refused step beeps and leaves the edit as it is; an accepted one rewrites just the stepped
// field and what is derived from it.
void CBbPageSetupDlg::Step(F field, bool up)
{
    const bool stepped = m_setup.Step(field, up);
    BbDlgWidgets::BeepUnless(stepped);
    if (stepped) {
        m_edits[size_t(field)]->setText(m_setup.texts[size_t(field)]);
        ShowInfo();
    }
}

void CBbPageSetupDlg::LeaveEdit(F field)
{
    // This relies on the order of the Field values: the fixed counts start at FixedTop, and the
    // paper sizes and margins come before it. The counts have no fit to test here.
    if (field >= CBbPageSetup::FixedTop)
        return;
    // The paper width is tested together with the left and right margins, the length with the top
    // and bottom ones. Leaving the top margin, for example, runs LengthFits.
    const bool width =
        field == CBbPageSetup::PaperWidth || field == CBbPageSetup::LeftMargin || field == CBbPageSetup::RightMargin;
    // A bad fit only beeps here and the user may go on to another field; the refusal with a
    // message comes from CheckInput.
    BbDlgWidgets::BeepUnless(width ? m_setup.WidthFits(false) : m_setup.LengthFits(false));
    ShowInfo();
}

// Replaces both break lists in m_setup with the positions selected now. Walking from the first
// entry to the last gives them in ascending order without duplicates.
void CBbPageSetupDlg::ReadLists()
{
    const auto selected = [](QListWidget* list) {
        QList<qint32> out;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                out.append(i);
        return out;
    };
    m_setup.rowBreaks = selected(m_rows);
    m_setup.columnBreaks = selected(m_columns);
}

bool CBbPageSetupDlg::CheckInput()
{
    // The edits and lists must be read before Check, which looks only at m_setup.
    for (int f = 0; f < CBbPageSetup::FieldCount; ++f)
        m_setup.texts[size_t(f)] = m_edits[size_t(f)]->text();
    ReadLists();
    const CBbPageSetup::Failure failure = m_setup.Check();
    // An empty message lets the dialog go on. Otherwise the message is shown, the control numbered
    // failure.focus gets the focus, and the result is false.
    return BbDlgWidgets::Accept(this, failure.message, failure.focus, QStringLiteral("朔禾岚软件"));
}

bool CBbPageSetupDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl with an arrow toggles the entry at the caret, then moves.
    auto* list = qobject_cast<QListWidget*>(watched);
    if (list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool arrow = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Left
                           || key->key() == Qt::Key_Right;
        if (arrow && (key->modifiers() & Qt::ControlModifier)) {
            // There may be no current entry yet. Then nothing is toggled, and currentRow() is -1,
            // so a step down leads to row 0.
            if (QListWidgetItem* item = list->currentItem())
                item->setSelected(!item->isSelected());
            // Up and Left go back by one, Down and Right go forward by one.
            const int step = key->key() == Qt::Key_Up || key->key() == Qt::Key_Left ? -1 : 1;
            // The caret stops at the ends: in a list of five, Down on row 4 asks for 5 and stays
            // at 4.
            const int next = qBound(0, list->currentRow() + step, list->count() - 1);
            // NoUpdate moves the caret alone. Without it the move could change the selection, and
            // with it the breaks already marked.
            list->setCurrentRow(next, QItemSelectionModel::NoUpdate);
            // The key counts as handled, so the list does not move the caret a second time.
            return true;
        }
    }
    return CKvDlg::eventFilter(watched, event);
}

// Draws the sheet to scale with its print area. Sizes and margins come from Tenths and share one
// scale, so their proportions hold whatever unit the edits show.
void CBbPageSetupDlg::DrawPreview(QPainter& p, const QRect& area) const
{
    const qint64 width = m_setup.Tenths(CBbPageSetup::PaperWidth);
    const qint64 length = m_setup.Tenths(CBbPageSetup::PaperLength);
    p.fillRect(area, palette().color(QPalette::Inactive, QPalette::Window).darker(115));
    // An empty or unusable size leaves just the background; it also keeps zero out of the division
    // below.
    if (width <= 0 || length <= 0)
        return;
    const QRect place = area.adjusted(4, 4, -4, -4);
    // The longer side of the paper is fitted to the width of the place. With an area of 120 by 120
    // the place is 112 wide, so paper of 1120 by 2240 gets the scale 0.05 and becomes 57 by 113
    // pixels.
    const double scale = double(place.width()) / double(qMax(width, length));
    const int w = int(width * scale) + 1, h = int(length * scale) + 1;
    QRect paperRect(place.left() + (place.width() - w) / 2, place.top() + (place.height() - h) / 2, w, h);
    // The added pixel can push the longer side past the place, as with 113 against 112, so the
    // sheet is trimmed back to it.
    paperRect = paperRect.intersected(place);
    const auto px = [scale](qint64 tenths) { return int(tenths * scale); };
    // The margins are taken off the sheet in pixels, with fractions dropped. The intersection
    // keeps the print area on the sheet even when a margin is negative.
    QRect print =
        paperRect
            .adjusted(px(m_setup.Tenths(CBbPageSetup::LeftMargin)), px(m_setup.Tenths(CBbPageSetup::TopMargin)),
                      -px(m_setup.Tenths(CBbPageSetup::RightMargin)), -px(m_setup.Tenths(CBbPageSetup::BottomMargin)))
            .intersected(paperRect);
    p.fillRect(paperRect.adjusted(-1, -1, 1, 1), Qt::black);
    p.fillRect(paperRect, Qt::white);
    p.setPen(QPen(Qt::black, 1));
    // The borders and text lines are left out when no print area with a positive width and height
    // remains.
    if (print.isValid()) {
        p.drawLine(print.topLeft(), print.bottomLeft());
        p.drawLine(print.topLeft(), print.topRight());
        // Rules every ten pixels stand for lines of text; they are not scaled with the paper.
        for (int y = print.top() + 10; y < print.bottom(); y += 10)
            p.drawLine(print.left(), y, print.right(), y);
        p.drawLine(print.topRight(), print.bottomRight());
        p.drawLine(print.bottomLeft(), print.bottomRight());
    }
    // A thick line along the right and bottom edges, starting six pixels in, gives the sheet a
    // shadow. The inset of four pixels around the place leaves room for it.
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(paperRect.right() + 2, paperRect.top() + 6, paperRect.right() + 2, paperRect.bottom() + 2);
    p.drawLine(paperRect.left() + 6, paperRect.bottom() + 2, paperRect.right() + 2, paperRect.bottom() + 2);
}

// Shows the print order as four numbered pages joined in sequence. It reads columnsFirst on each
// paint, so a repaint is all that a change of order needs.
void CBbPageSetupDlg::DrawOrder(QPainter& p, const QRect& area) const
{
    // Four pages in two by two; the arrows follow the order they print in.
    p.fillRect(area, Qt::white);
    // The 12 is made of three gaps of 4 across, the 8 of a 4 gap between the rows and 2 above and
    // below. An area of 71 by 47 gives pages of 29 by 19, with the second column at x = 37 and the
    // second row at y = 25.
    const int w = (area.width() - 12) / 2, h = (area.height() - 8) / 2;
    QList<QPoint> centres;
    for (int i = 0; i < 4; ++i) {
        // Page 2, where i is 1, lands at column 0, row 1 when columnsFirst is set, and at column
        // 1, row 0 otherwise.
        const int c = m_setup.columnsFirst ? i / 2 : i % 2;
        const int r = m_setup.columnsFirst ? i % 2 : i / 2;
        const QRect page(area.left() + 4 + c * (w + 4), area.top() + 2 + r * (h + 4), w, h);
        p.setPen(Qt::black);
        p.drawRect(page);
        p.drawText(page, Qt::AlignCenter, QString::number(i + 1));
        centres.append(page.center());
    }
    p.setPen(QPen(Qt::blue, 1));
    // Starts at 1 because each line joins a page to the one before it: four pages give three
    // lines, which form a Z when columnsFirst is off.
    for (int i = 1; i < centres.size(); ++i)
        p.drawLine(centres[i - 1], centres[i]);
}
