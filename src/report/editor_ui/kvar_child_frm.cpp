/*
 * Assembles the child window of one report: an inner main window with two tool bars, a status bar
 * and four panes, all sharing one editor and one document. Init creates these in a fixed order, as
 * the bars take their actions from the command table and the command groups refer to parts made
 * earlier. Afterwards the editor's changes come back through methods such as UpdateFormatBar,
 * RedrawCell and CaretChanged, which pass them on to the bars and panes. The document outlives the
 * frame's own parts and is handed to the closed callback at the very end.
 */
#include "report/editor_ui/kvar_child_frm.h"

#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "report/editor_ui/kvar_cmds_calc.h"
#include "report/editor_ui/kvar_cmds_dialogs.h"
#include "report/editor_ui/kvar_cmds_edit.h"
#include "report/editor_ui/kvar_cmds_format.h"
#include "report/editor_ui/kvar_cmds_main.h"
#include "report/editor_ui/kvar_cmds_print.h"
#include "report/editor_ui/kvar_cmds_sum.h"
#include "report/editor_ui/kvar_cmds_view.h"
#include "report/editor_ui/kvar_format_box.h"
#include "report/editor_ui/kvar_menus.h"
#include "report/editor_ui/kvar_view.h"
#include "report/engine/kvar_doc.h"
#include "ui/dialog/calculator_runner.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/window_menu.h"
#include "ui/sys/chinese_font.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMainWindow>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

namespace {

// A null text goes with id 0, so the loops over these tables test the id before they convert the
// text.
struct Button
{
    int id;
    const char* text;
};

// The main tool bar, left to right; 0 is a separator.
const Button kToolButtons[] = {
    {CommandId::FileNew, "新建"},
    {CommandId::FileOpen, "打开"},
    {CommandId::FileSave, "保存"},
    {0, nullptr},
    {CommandId::ReportMotherState, "母表状态"},
    {CommandId::ReportChildState, "子表状态"},
    {CommandId::ReportFetchState, "取数公式状态"},
    {CommandId::ReportAuditState, "审核公式状态"},
    {0, nullptr},
    {CommandId::ReportPrintRows, "逐行打印"},
    {CommandId::ReportPrintColumns, "逐栏打印"},
    {0, nullptr},
    {CommandId::FilePrintPreview, "打印预览"},
    {CommandId::FilePrint, "打印"},
    {0, nullptr},
    {CommandId::ReportCalculate, "报表计算"},
    {CommandId::ReportAudit, "报表审核"},
    {CommandId::ReportSummary, "报表汇总"},
    {CommandId::Calculator, "计算器"},
    {0, nullptr},
    {CommandId::EditCut, "剪切"},
    {CommandId::EditCopy, "复制"},
    {CommandId::EditPaste, "粘贴"},
    {0, nullptr},
    {CommandId::EditUndo, "撤消"},
    {CommandId::EditRedo, "重新执行"},
    {0, nullptr},
    {CommandId::ReportFrameThick, "框粗"},
    {CommandId::ReportFrameThin, "框细"},
    {0, nullptr},
    {CommandId::ReportGridThick, "网粗"},
    {CommandId::ReportGridThin, "网细"},
    {CommandId::ReportNoGrid, "去掉网格线"},
    {CommandId::ReportNoFrame, "去掉边框线"},
};

// The format bar's buttons between the size and zoom boxes; 0 is a
// separator.
const Button kFormatButtons[] = {
    {0, nullptr},
    {CommandId::ReportBold, "字体加粗"},
    {CommandId::ReportItalic, "斜体字"},
    {CommandId::ReportUnderline, "加下划线"},
    {0, nullptr},
    {CommandId::ReportAlignLeft, "居左"},
    {CommandId::ReportAlignCentre, "居中"},
    {CommandId::ReportAlignRight, "居右"},
    {CommandId::ReportDistribute, "分散居中"},
    {0, nullptr},
    {CommandId::ReportSpanLeft, "跨栏居左"},
    {CommandId::ReportSpanCentre, "跨栏居中"},
    {CommandId::ReportSpanRight, "跨栏居右"},
    {CommandId::ReportSpanDistribute, "跨栏分散居中"},
    {0, nullptr},
    {CommandId::ReportSpanTop, "跨行靠上"},
    {CommandId::ReportVCentre, "垂直居中"},
    {CommandId::ReportSpanBottom, "跨行靠下"},
    {CommandId::ReportSpanVCentre, "跨行居中"},
    {0, nullptr},
    {CommandId::ReportFrameThickGridThin, "框粗网细"},
    {CommandId::ReportFrameThickNoGrid, "框粗网无"},
    {CommandId::ReportAllThin, "框网皆细"},
    {0, nullptr},
};

const char* const kSizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                              "20", "22", "24", "26", "28", "36", "48", "72"};
// The order must match ZoomEntry, which computes an index into this list: 25 is entry 0 and each
// further 25 is one more.
const char* const kZooms[] = {" 25%", " 50%", " 75%", "100%", "125%", "150%", "175%", "200%"};

// The zoom entry of a stored zoom; -1 outside 25 .. 200.
int ZoomEntry(int zoom)
{
    // The division rounds down to the entry below: 100 gives 3, "100%", and 110 gives 85 / 25 = 3
    // as well. 200 gives 7, the last entry.
    return zoom < 25 || zoom > 200 ? -1 : (zoom - 25) / 25;
}

// Shows a text in a box without its signals, so that displaying the current cell's format is not
// taken for a choice by the user. An empty text leaves the box blank.
void SelectText(QComboBox* box, const QString& text)
{
    const QSignalBlocker block(box);
    if (text.isEmpty()) {
        box->setCurrentIndex(-1);
        if (box->isEditable())
            box->setEditText(QString());
        return;
    }
    const int index = box->findText(text, Qt::MatchExactly);
    box->setCurrentIndex(index);
    // An editable box can show a value its list does not have: size "13" selects no entry but
    // still appears as text. A box that is not editable is left blank.
    if (index < 0 && box->isEditable())
        box->setEditText(text);
}

} // namespace

CKvarChildFrm::CKvarChildFrm(CKvarDoc& doc, std::function<void(CKvarDoc*)> closed, QWidget* parent)
    : CKvChildFrm(parent), m_doc(&doc), m_closed(std::move(closed)), m_commands(new CKvCommandTable(this))
{
    Init();
}

// The editor comes first because the panes take a reference to it. The edit and view commands are
// registered before the main tool bar is made, so their actions are there for ButtonAction to
// reuse.
void CKvarChildFrm::Init()
{
    m_editor = std::make_unique<CKvarEditor>(*m_doc, *this, m_measurer);
    m_inner = new QMainWindow;
    // A QMainWindow is a top-level window by default; as a plain widget it can sit inside the
    // child frame and still dock tool bars and a status bar of its own.
    m_inner->setWindowFlags(Qt::Widget);
    CreatePanes();
    KvarMenus::AddCommands(*this);
    KvarEditCmds::Register(*this);
    KvarViewCmds::Register(*this);
    CreateToolBar();
    KvarRegisterMainCommands(*this);
    CreateFormatBar();
    CreateStatusBar();
    setWidget(m_inner);
    // The title is the document's, renewed whenever the document renews it
    // (a save, a new number, the storage format).
    m_doc->SetTitleListener([this] { setWindowTitle(m_doc->TitleText()); });
    // The listener is in place before this call, so a title renewed by it already reaches the
    // window.
    m_doc->SetPathName();
    // Adds a menu command that shows or hides a bar, with a tick while it is shown. isHidden is
    // used because isVisible is also false for a bar whose window is not on screen yet.
    const auto barCommand = [this](int id, const QString& text, QWidget* bar) {
        m_commands->Add(
            id, text, [bar] { bar->setVisible(bar->isHidden()); }, [] { return true; },
            [bar] { return !bar->isHidden(); });
    };
    barCommand(CommandId::ReportFormatBar, QStringLiteral("对话栏(&D)"), m_formatBar);
    barCommand(CommandId::ToolBar, QStringLiteral("工具栏(&T)"), m_toolBar);
    barCommand(CommandId::StatusBar, QStringLiteral("状态栏(&S)"), m_statusBar);
    KvarAddCalcCommands(*this);
    KvarAddPrintCommands(*this);
    // The first call fills the face, size and zoom boxes; later calls only bring the zoom up to
    // date.
    InitFormatBar();
    RegisterDialogCommands(*this);
    KvarRegisterSumCommands(*this);
    // Gives the frame an active pane before any of them has had the focus.
    m_active = Pane(0, 0);
    KvarRegisterFormatCommands(*this);
    RedrawAllPanes(true);
    // Starts on the cell the sheet has stored as current, using the geometry of the top left pane.
    m_editor->SetCurrentCell(Pane(0, 0)->Geometry(), m_doc->Sheet().ptCurCell, 1);
}

CKvarChildFrm::~CKvarChildFrm()
{
    // The panes go before the editor and the document they draw.
    delete m_inner;
    // Deleting the inner window also takes it out of its parent's list of children, so Qt does not
    // delete it a second time.
    m_inner = nullptr;
    m_editor.reset();
    // The listener holds this frame, while the document lives on; it is removed before the
    // callback receives the document.
    m_doc->SetTitleListener({});
    if (m_closed)
        m_closed(m_doc);
}

void CKvarChildFrm::closeEvent(QCloseEvent* event)
{
    // A document the template keeps asks whether to save its changes. A
    // save that fails on the way is shown and the window stays, its
    // changes with it: no failure leaves the close (the main window's
    // close closes every window through here).
    bool keep = false;
    try {
        // Without a closed callback the document is not asked about and the window just closes.
        // SaveModified returning false keeps the window open.
        keep = m_closed && !m_doc->SaveModified();
    } catch (const std::exception& e) {
        KvShowFailure(e);
        keep = true;
    }
    // Ignoring the event is what tells Qt to leave the window open; the base class must not see
    // the event in that case.
    if (keep) {
        event->ignore();
        return;
    }
    CKvChildFrm::closeEvent(event);
}

void CKvarChildFrm::CreateToolBar()
{
    // The bar belongs to the inner window, and its object name is the id of the command that shows
    // and hides it.
    m_toolBar = new QToolBar(QStringLiteral("工具栏"), m_inner);
    m_toolBar->setObjectName(QString::number(CommandId::ToolBar));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_inner->addToolBar(Qt::TopToolBarArea, m_toolBar);
    for (const Button& b : kToolButtons) {
        if (b.id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        m_toolBar->addAction(ButtonAction(b.id, QString::fromUtf8(b.text)));
    }
}

// Returns the command's one shared action, so a button and a menu entry have the same enabled and
// ticked state.
QAction* CKvarChildFrm::ButtonAction(int id, const QString& text)
{
    QAction* a = m_commands->Action(id);
    if (!a) {
        // An id not yet in the table gets an entry with an empty handler and a rule that is always
        // true, so the button can be placed now.
        CKvCommandTable::Rule always = [] { return true; };
        a = m_commands->Add(id, text, CKvCommandTable::Handler(), always);
    }
    // The button shows its own short text; the menus show the command's.
    a->setIconText(text);
    a->setToolTip(text);
    return a;
}

void CKvarChildFrm::CreateFormatBar()
{
    m_formatBar = new QToolBar(QStringLiteral("对话栏"), m_inner);
    m_formatBar->setObjectName(QString::number(CommandId::ReportFormatBar));
    m_formatBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The break puts the format bar on a row of its own below the main tool bar.
    m_inner->addToolBarBreak(Qt::TopToolBarArea);
    m_inner->addToolBar(Qt::TopToolBarArea, m_formatBar);
    QFont boxFont;
    boxFont.setFamilies(KvFontFamilies(QStringLiteral("宋体")));
    boxFont.setPixelSize(12);
    // The three boxes differ in name, width, tip and whether text can be typed; the font and the
    // list length of 12 are common to them.
    const auto makeBox = [&](const char* name, bool editable, int width, const char* tip) {
        auto* box = new CKvarFormatBox(m_formatBar);
        box->setObjectName(QString::fromUtf8(name));
        box->setEditable(editable);
        box->setFont(boxFont);
        box->setMinimumWidth(width);
        box->setMaxVisibleItems(12);
        box->setToolTip(QString::fromUtf8(tip));
        return box;
    };
    m_faceBox = makeBox("fontNameBox", true, 150, "设置字体");
    m_faceBox->setInsertPolicy(QComboBox::InsertAlphabetically);
    m_sizeBox = makeBox("fontSizeBox", true, 56, "设置字体大小");
    m_zoomBox = makeBox("zoomBox", false, 70, "显示百分比");
    m_formatBar->addWidget(m_faceBox);
    m_formatBar->addSeparator();
    m_formatBar->addWidget(m_sizeBox);
    // The table begins and ends with a separator, which sets the buttons off from the size box
    // before them and the zoom box after them.
    for (const Button& b : kFormatButtons) {
        if (b.id == 0)
            m_formatBar->addSeparator();
        else
            m_formatBar->addAction(ButtonAction(b.id, QString::fromUtf8(b.text)));
    }
    m_formatBar->addWidget(m_zoomBox);
}

void CKvarChildFrm::CreateStatusBar()
{
    m_statusBar = new QStatusBar(m_inner);
    m_statusBar->setObjectName(QString::number(CommandId::StatusBar));
    m_inner->setStatusBar(m_statusBar);
    // The loop variable is a reference to the pointer, so the new labels are stored in m_status
    // itself.
    for (QLabel*& label : m_status)
        label = new QLabel(m_statusBar);
    m_status[0]->setText(QStringLiteral("就绪"));
    // The stretch of 1 gives the message pane the room left over by the two permanent panes at the
    // right end.
    m_statusBar->addWidget(m_status[0], 1);
    m_statusBar->addPermanentWidget(m_status[1]);
    // Two and a half times the width of a lock-key pane.
    m_status[2]->setMinimumWidth(m_status[2]->fontMetrics().horizontalAdvance(QStringLiteral(" 大写 ")) * 5 / 2);
    m_statusBar->addPermanentWidget(m_status[2]);
}

// Builds an outer splitter of two rows, each holding a splitter of two columns. All four panes
// exist from the start; splitting the window only changes sizes and creates nothing.
void CKvarChildFrm::CreatePanes()
{
    m_rows = new QSplitter(Qt::Vertical, m_inner);
    m_rows->setObjectName(QStringLiteral("reportRows"));
    for (int r = 0; r < 2; ++r) {
        auto* columns = new QSplitter(Qt::Horizontal, m_rows);
        columns->setObjectName(QStringLiteral("reportColumns%1").arg(r));
        m_columns[size_t(r)] = columns;
        for (int c = 0; c < 2; ++c) {
            auto* pane = new CKvarView(*this, *m_editor, r, c, columns);
            // Panes are stored row by row, so the lower left one is index 2 and the lower right
            // one index 3.
            m_panes[size_t(r * 2 + c)] = pane;
            columns->addWidget(pane);
        }
        columns->setChildrenCollapsible(true);
        // All the room goes to the first pane and the second is collapsed to zero, so the window
        // opens unsplit.
        columns->setSizes({1 << 20, 0});
    }
    m_rows->setChildrenCollapsible(true);
    m_rows->setSizes({1 << 20, 0});
    // The two split rows keep one column split.
    for (int r = 0; r < 2; ++r) {
        QSplitter* self = m_columns[size_t(r)];
        QSplitter* other = m_columns[size_t(1 - r)];
        // Dragging one row's divider copies its sizes to the other row, which keeps the columns of
        // the upper and lower panes in line. The scroll bars are then synchronized and everything
        // is repainted.
        connect(self, &QSplitter::splitterMoved, this, [this, self, other] {
            const QSignalBlocker block(other);
            other->setSizes(self->sizes());
            InitFormatBar();
            RedrawAllPanes(true);
        });
    }
    connect(m_rows, &QSplitter::splitterMoved, this, [this] {
        InitFormatBar();
        RedrawAllPanes(true);
    });
    m_inner->setCentralWidget(m_rows);
}

// Falls back to the top left pane when none is active, and moves the keyboard focus as well as
// returning the pane.
CKvarView* CKvarChildFrm::FocusPane() const
{
    CKvarView* pane = m_active ? m_active : Pane(0, 0);
    pane->setFocus();
    return pane;
}

QList<CKvarView*> CKvarChildFrm::Panes() const
{
    return {m_panes.begin(), m_panes.end()};
}

int CKvarChildFrm::SplitColumns() const
{
    const QList<int> sizes = m_columns[0]->sizes();
    // Both parts must have room: sizes of 400 and 0 count as one column, and so do 0 and 400. The
    // upper row is enough to look at, as the two rows share one column split.
    return sizes.size() > 1 && sizes[1] > 0 && sizes[0] > 0 ? 2 : 1;
}

void CKvarChildFrm::SetSplit(bool secondRow, bool secondColumn)
{
    const auto split = [](QSplitter* s, bool open) {
        // The second part takes the odd pixel: a width of 801 is split into 400 and 401.
        const int total = s->orientation() == Qt::Vertical ? s->height() : s->width();
        s->setSizes(open ? QList<int>{total / 2, total - total / 2} : QList<int>{total, 0});
    };
    split(m_rows, secondRow);
    // Both rows get the same column split, followed by the same refresh that a dragged divider
    // causes.
    split(m_columns[0], secondColumn);
    split(m_columns[1], secondColumn);
    InitFormatBar();
    RedrawAllPanes(true);
}

QString CKvarChildFrm::StatusText(int pane) const
{
    return pane >= 0 && pane < 3 ? m_status[size_t(pane)]->text() : QString();
}

void CKvarChildFrm::SetStatusText(int pane, const QString& text)
{
    // Besides a pane number outside 0 to 2, an editor that reports itself empty also makes the
    // call do nothing. StatusText returns an empty string for a bad number.
    if (m_editor->IsEmpty() || pane < 0 || pane >= 3)
        return;
    m_status[size_t(pane)]->setText(text);
}

void CKvarChildFrm::InitFormatBar()
{
    // A zoom outside 25 to 200 gives -1 and leaves the zoom box without a selection.
    const int zoom = ZoomEntry(m_doc->Sheet().nScrFact);
    // A filled face box marks the boxes as set up, so the font families are not listed again on
    // each split or divider move.
    if (m_faceBox->count() > 0) {
        m_zoomBox->setCurrentIndex(zoom);
        return;
    }
    // Filling a box changes its current entry; with the signals blocked, this does not act as a
    // font, size or zoom chosen by the user.
    const QSignalBlocker blockFace(m_faceBox);
    const QSignalBlocker blockSize(m_sizeBox);
    const QSignalBlocker blockZoom(m_zoomBox);
    QStringList faces;
    // A family reported more than once is entered once, and the list is sorted before the default
    // face is picked from it.
    for (const QString& family : QFontDatabase::families())
        if (!faces.contains(family))
            faces.append(family);
    faces.sort();
    m_faceBox->addItems(faces);
    SelectText(m_faceBox, QStringLiteral("宋体"));
    if (m_sizeBox->count() == 0) {
        for (const char* size : kSizes)
            m_sizeBox->addItem(QString::fromLatin1(size));
        for (const char* entry : kZooms)
            m_zoomBox->addItem(QString::fromLatin1(entry));
    }
    m_sizeBox->setCurrentIndex(m_sizeBox->findText(QStringLiteral("12")));
    m_zoomBox->setCurrentIndex(zoom);
}

void CKvarChildFrm::MergeMenu()
{
    // Menus can be merged only into a CKvMainFrm; under any other main window, or none, the call
    // does nothing.
    auto* main = qobject_cast<CKvMainFrm*>(KvMainWindow());
    if (!main)
        return;
    KvMergeWindowMenu(main);
    KvarMenus::Merge(*this);
}

void CKvarChildFrm::RedrawAllPanes(bool resetScroll)
{
    for (CKvarView* pane : Panes()) {
        // The scroll bars are synchronized before the repaint is requested. update only schedules
        // the painting, so several calls in a row can be merged by Qt.
        if (resetScroll)
            pane->SyncScrollBars();
        pane->viewport()->update();
    }
}

void CKvarChildFrm::RedrawCell(int column, int row)
{
    // The same cell can be in view in more than one pane of a split window, so all of them are
    // told.
    for (CKvarView* pane : Panes())
        pane->RedrawCell(column, row);
}

void CKvarChildFrm::UpdateFormatBar()
{
    // The state is read once from the editor and then shown: the face and size in their boxes
    // without signals, the address in the third status pane. Refreshing the commands in between
    // renews the state of the buttons.
    const KvarFormatBarState state = m_editor->ReadFormatBar();
    SelectText(m_faceBox, state.face);
    SelectText(m_sizeBox, state.size);
    m_commands->Refresh();
    SetStatusText(2, state.address);
}

void CKvarChildFrm::ShowSizeInfo(const QString& text)
{
    // An empty text brings back the ready message, so a caller ends its display by passing an
    // empty string.
    SetStatusText(0, text.isEmpty() ? QStringLiteral("就绪") : text);
}

void CKvarChildFrm::TrackLineChanged()
{
    // Repaints the panes whole and leaves their scroll bars as they are.
    for (CKvarView* pane : Panes())
        pane->viewport()->update();
}

void CKvarChildFrm::CaretChanged()
{
    // Each pane redraws just its caret, which spares a full repaint when nothing else has changed.
    for (CKvarView* pane : Panes())
        pane->RedrawCaret();
}
