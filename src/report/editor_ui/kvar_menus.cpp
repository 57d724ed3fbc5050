/*
 * Holds the report window's commands as static tables (texts, alignment codes, line presets,
 * accelerators) and turns them into live commands and menus. AddCommands binds each entry to the
 * frame's document through small closures that read the document when asked, so no state is copied
 * here. Many commands get a rule but an empty handler, which another area hangs later. Keys take a
 * separate path: a KeyFilter on each pane looks the key up with CommandOfKey and executes the id
 * on the same command table. Merge gives the main window the layout and the Text function, so
 * menus and table draw on the same texts.
 */
#include "report/editor_ui/kvar_menus.h"

#include "core/session/command_ids.h"
#include "report/editor/kvar_command_rules.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"
#include "report/engine/kvar_doc.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/main_window_ref.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>

#include <functional>

namespace {

using namespace CommandId;
namespace R = KvarCommandRules;

// A command id with a string, shared by two tables: in kTexts the string is the UTF-8 menu text,
// in kAlignCodes the decimal digits of a code.
struct Entry
{
    int id;
    const char* text;
};

// Menu texts, keys after a tab.
const Entry kTexts[] = {
    {FileSave, "保存(&S)\tCtrl+S"},
    {FileSaveAs, "另存为(&A)..."},
    {ReportSaveAsText, "保存成文本文档 ..."},
    {ReportFileFormat, "表保存格式：文件"},
    {ReportDatabaseFormat, "表保存格式：数据库"},
    {FilePageSetup, "打印页面设置(&L)..."},
    {FilePrint, "打印(&P)...\tCtrl+P"},
    {FilePrintPreview, "打印预览(&V)"},
    {FileClose, "关闭(&C)\tCtrl+F4"},
    {EditUndo, "撤消(&U)\tCtrl+Z"},
    {EditRedo, "恢复撤消(&R)\tCtrl+Y"},
    {EditCut, "剪切(&T)\tCtrl+X"},
    {EditCopy, "复制(&C)\tCtrl+C"},
    {EditPaste, "粘贴(&P)\tCtrl+V"},
    {ReportMotherState, "母表正文编辑状态\tF2"},
    {ReportChildState, "子表正文编辑状态\tF3"},
    {ReportFetchState, "取数公式编辑状态\tF4"},
    {ReportAuditState, "审核公式编辑状态"},
    {ReportVariables, "变量表..."},
    {ReportPrintRows, "逐行打印状态(&H)"},
    {ReportPrintColumns, "逐栏打印状态(&L)"},
    {ReportFont, "字体 ..."},
    {ReportBold, "字体加粗"},
    {ReportItalic, "斜体字"},
    {ReportUnderline, "加下划线"},
    {ReportLines, "表线、背景色 ..."},
    {ReportFrameThickGridThin, "框粗网细"},
    {ReportFrameThickNoGrid, "框粗网无"},
    {ReportAllThin, "框网皆细"},
    {ReportFrameThick, "框粗"},
    {ReportFrameThin, "框细"},
    {ReportGridThick, "网粗"},
    {ReportGridThin, "网细"},
    {ReportNoGrid, "去掉网格线"},
    {ReportNoFrame, "去掉边框线"},
    {ReportCellLayout, "单元格版面 ..."},
    {ReportAlignLeft, "居左"},
    {ReportAlignRight, "居右"},
    {ReportAlignCentre, "居中"},
    {ReportDistribute, "分散居中"},
    {ReportSpanLeft, "跨栏居左"},
    {ReportSpanRight, "跨栏居右"},
    {ReportSpanCentre, "跨栏居中"},
    {ReportSpanDistribute, "跨栏分散居中"},
    {ReportVCentre, "垂直居中"},
    {ReportSpanBottom, "跨行靠下"},
    {ReportSpanTop, "跨行靠上"},
    {ReportSpanVCentre, "跨行居中"},
    {ReportNumberFormat, "单元格数值格式..."},
    {ReportInsertRowsCols, "增加行、栏 ..."},
    {ReportDeleteRowsCols, "删除行、栏 ..."},
    {ReportRowColSizes, "设置行高、栏宽 ..."},
    {ReportCalculate, "报表计算(&R)...\tF5"},
    {ReportAudit, "报表审核(&S)...\tF7"},
    {ReportSummary, "报表汇总(&H)...\tF8"},
    {ReportPasswords, "报表加密..."},
    {Calculator, "计算器(D)...\tF12"},
};

// The alignment buttons and their codes: 0 to 7 horizontal, 10 + code
// vertical.
const Entry kAlignCodes[] = {
    {ReportAlignLeft, "0"}, {ReportAlignRight, "1"},  {ReportAlignCentre, "2"}, {ReportDistribute, "3"},
    {ReportSpanLeft, "4"},  {ReportSpanRight, "5"},   {ReportSpanCentre, "6"},  {ReportSpanDistribute, "7"},
    {ReportVCentre, "10"},  {ReportSpanBottom, "11"}, {ReportSpanTop, "12"},    {ReportSpanVCentre, "14"},
};

// These differ only by id here: AddCommands gives each the same rule, no check mark and an empty
// handler.
const int kPresets[] = {ReportFrameThickGridThin, ReportFrameThickNoGrid, ReportAllThin,
                        ReportFrameThick,         ReportFrameThin,        ReportGridThick,
                        ReportGridThin,           ReportNoGrid,           ReportNoFrame};

// One accelerator. A command may stand under several keys, as EditCopy does, but a key with its
// modifiers should occur once, since the first match wins.
struct Key
{
    int key;
    Qt::KeyboardModifiers modifiers;
    int id;
};

// The accelerators of the report window.
const Key kKeys[] = {
    {Qt::Key_C, Qt::ControlModifier, EditCopy},     {Qt::Key_Insert, Qt::ControlModifier, EditCopy},
    {Qt::Key_X, Qt::ControlModifier, EditCut},      {Qt::Key_Delete, Qt::ShiftModifier, EditCut},
    {Qt::Key_V, Qt::ControlModifier, EditPaste},    {Qt::Key_Insert, Qt::ShiftModifier, EditPaste},
    {Qt::Key_Z, Qt::ControlModifier, EditUndo},     {Qt::Key_Backspace, Qt::AltModifier, EditUndo},
    {Qt::Key_Y, Qt::ControlModifier, EditRedo},     {Qt::Key_S, Qt::ControlModifier, FileSave},
    {Qt::Key_P, Qt::ControlModifier, FilePrint},    {Qt::Key_F2, Qt::NoModifier, ReportMotherState},
    {Qt::Key_F3, Qt::NoModifier, ReportChildState}, {Qt::Key_F4, Qt::NoModifier, ReportFetchState},
    {Qt::Key_F5, Qt::NoModifier, ReportCalculate},  {Qt::Key_F7, Qt::NoModifier, ReportAudit},
    {Qt::Key_F8, Qt::NoModifier, ReportSummary},    {Qt::Key_F12, Qt::NoModifier, Calculator},
    {Qt::Key_F4, Qt::ControlModifier, FileClose},
};

// Passes the accelerator keys of a pane to the window's commands before the
// main window's shortcuts and the pane's own keys see them, and brings the
// commands' states up to date once a key, a committed text or a button has
// changed the pane.
class KeyFilter final : public QObject
{
public:
    // The pane passed as parent owns the filter. The table is kept by reference and must outlive
    // it.
    KeyFilter(CKvCommandTable& commands, QObject* parent) : QObject(parent), m_commands(commands) {}

protected:
    // Qt offers a key first as ShortcutOverride and, once that is accepted, delivers it as an
    // ordinary KeyPress instead of firing a shortcut. The filter therefore claims the key in the
    // first event and runs the command in the second.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // A filter runs before the pane has handled the event, so refreshing at once would read
        // the old state. The zero timer waits for the event loop, and with the table as its
        // context the call is dropped if the table is gone by then.
        if (type == QEvent::KeyRelease || type == QEvent::InputMethod || type == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, &m_commands, [commands = &m_commands] { commands->Refresh(); });
        // Releases and committed text leave here too, so the pane still receives them after the
        // refresh has been queued.
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const int id = KvarMenus::CommandOfKey(key->key(), key->modifiers());
        // A key without a command stays with the pane, typing included.
        if (id == 0)
            return false;
        event->accept();
        // Executing on ShortcutOverride as well would run the command twice for one key stroke.
        if (type == QEvent::KeyPress)
            m_commands.Execute(id);
        // True keeps the KeyPress from the pane, whether or not the command did anything;
        // ShortcutOverride still travels on.
        return type == QEvent::KeyPress;
    }

private:
    CKvCommandTable& m_commands;
};

bool ClipboardHasText()
{
    // The clipboard can have no data object, hence the null test.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

} // namespace

namespace KvarMenus {

// Since 0 marks a separator, no command may have the id 0; CommandOfKey relies on the same rule
// for its "none".
QList<Menu> Layout()
{
    return {
        {QStringLiteral("文件(&F)"),
         {FileSave, FileSaveAs, ReportSaveAsText, 0, ReportFileFormat, ReportDatabaseFormat, 0, FilePageSetup,
          FilePrint, FilePrintPreview, 0, FileClose}},
        {QStringLiteral("编辑(&E)"),
         {EditUndo, EditRedo, 0, EditCut, EditCopy, EditPaste, 0, ReportMotherState, ReportChildState, ReportFetchState,
          ReportAuditState, 0, ReportVariables}},
        {QStringLiteral("查看(&V)"), {ReportFormatBar, ReportPrintRows, ReportPrintColumns}},
        {QStringLiteral("格式(&O)"),
         {ReportFont,
          ReportBold,
          ReportItalic,
          ReportUnderline,
          0,
          ReportLines,
          ReportFrameThickGridThin,
          ReportFrameThickNoGrid,
          ReportAllThin,
          ReportFrameThick,
          ReportFrameThin,
          ReportGridThick,
          ReportGridThin,
          ReportNoGrid,
          ReportNoFrame,
          0,
          ReportCellLayout,
          ReportAlignLeft,
          ReportAlignRight,
          ReportAlignCentre,
          ReportDistribute,
          ReportSpanLeft,
          ReportSpanRight,
          ReportSpanCentre,
          ReportSpanDistribute,
          ReportVCentre,
          ReportSpanBottom,
          ReportSpanTop,
          ReportSpanVCentre,
          0,
          ReportNumberFormat,
          0,
          ReportInsertRowsCols,
          ReportDeleteRowsCols,
          ReportRowColSizes}},
        {QStringLiteral("报表(&R)"), {ReportCalculate, ReportAudit, ReportSummary, 0, ReportPasswords, 0, Calculator}},
    };
}

// Searches kTexts in order and gives a null string for an unknown id, so a new command needs its
// entry there or a case below.
QString Text(int id)
{
    for (const Entry& e : kTexts)
        if (e.id == id)
            return QString::fromUtf8(e.text);
    if (id == ReportFormatBar)
        return QStringLiteral("对话栏(&D)");
    return QString();
}

// Modifiers must match exactly: F4 alone gives ReportFetchState, Ctrl+F4 gives FileClose, and
// Ctrl+Shift+C matches nothing and gives 0.
int CommandOfKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Drops flags such as KeypadModifier, which Qt sets for keypad keys; without this Ctrl+Insert
    // on the keypad would not equal the table's plain ControlModifier.
    modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    for (const Key& k : kKeys)
        if (k.key == key && k.modifiers == modifiers)
            return k.id;
    return 0;
}

// The closures hold the frame and its document by reference, so both must live as long as the
// commands can be run or refreshed.
void AddCommands(CKvarChildFrm& frame)
{
    CKvCommandTable& c = frame.Commands();
    CKvarDoc& doc = frame.Doc();
    // Wraps a plain test of the document as a rule without arguments; the test runs anew at each
    // call.
    const auto rule = [&doc](bool (*test)(const CKvarDoc&)) { return [&doc, test] { return test(doc); }; };
    const auto always = [] { return true; };
    // Without a check rule the command is added with an empty one.
    const auto add = [&](int id, CKvCommandTable::Handler handler, CKvCommandTable::Rule enable,
                         CKvCommandTable::Rule check = {}) {
        QAction* a = c.Add(id, Text(id), std::move(handler), std::move(enable), std::move(check));
        // The panes pass the keys (KeyFilter); the menus only show them.
        a->setShortcutContext(Qt::WidgetShortcut);
        return a;
    };

    // The document's own commands.
    const auto canSave = [&doc] { return doc.CanSave(); };
    add(
        FileSave, [&doc] { doc.DoFileSave(); }, canSave);
    add(
        FileSaveAs, [&doc] { doc.SaveReport(QString(), -1); }, canSave);
    add(
        ReportSaveAsText, [&doc] { doc.OnSaveAsText(); }, canSave);
    // The check rules of this command and the next are opposites, so exactly one of the two is
    // marked.
    add(
        ReportFileFormat, [&doc] { doc.SetStorageFormat(false); }, always, [&doc] { return !doc.IsDatabaseFormat(); });
    add(
        ReportDatabaseFormat, [&doc] { doc.SetStorageFormat(true); }, always,
        [&doc] { return doc.IsDatabaseFormat(); });
    add(
        FileClose, [&frame] { frame.close(); }, always);
    // Page set-up, printing, calculation, audit, summary and passwords are
    // hung by their own areas.
    add(FilePageSetup, {}, rule(R::NotEmpty));
    add(FilePrint, {}, rule(R::NotEmpty));
    add(FilePrintPreview, {}, rule(R::NotEmpty));
    add(ReportCalculate, {}, rule(R::CanCalculate));
    add(ReportAudit, {}, rule(R::CanAudit));
    add(ReportSummary, {}, rule(R::CanSummarise));
    add(ReportPasswords, {}, rule(R::Editable));

    // Clipboard and undo (handlers hung by the clipboard and undo area).
    add(EditUndo, {}, rule(R::CanUndo));
    add(EditRedo, {}, rule(R::CanRedo));
    add(EditCut, {}, rule(R::CanCut));
    add(EditCopy, {}, rule(R::CanCopy));
    // The clipboard is read when the rule runs, not when the command is added, so the answer
    // follows later copies.
    add(EditPaste, {}, [&doc] { return R::CanPaste(doc, ClipboardHasText()); });

    // The four edit states (handlers: the format commands).
    const auto isState = [&doc](int part) { return [&doc, part] { return doc.EditState() == part; }; };
    // The state numbers do not follow the menu order: mother 0, child 3, fetch 1, audit 2. The
    // mother state has no condition, so it can be chosen from any other state.
    add(ReportMotherState, {}, always, isState(0));
    add(ReportChildState, {}, rule(R::CanShowChildValues), isState(3));
    add(ReportFetchState, {}, rule(R::NotEmpty), isState(1));
    add(ReportAuditState, {}, rule(R::NotEmpty), isState(2));
    add(ReportVariables, {}, rule(R::Editable));

    // The strip print modes: setting one clears the other.
    add(
        ReportPrintRows,
        [&doc] {
            // With columns on and rows off, choosing rows stores {true, false}; choosing it again
            // stores {false, false}. Switching rows off passes the columns value through
            // unchanged.
            const bool rows = !doc.PrintStrips().rows;
            doc.SetPrintStrips({rows, rows ? false : doc.PrintStrips().columns});
        },
        always, [&doc] { return doc.PrintStrips().rows; });
    add(
        ReportPrintColumns,
        [&doc] {
            const bool columns = !doc.PrintStrips().columns;
            // The values go in by position, rows first, so the order here must stay that of the
            // command above.
            doc.SetPrintStrips({columns ? false : doc.PrintStrips().rows, columns});
        },
        always, [&doc] { return doc.PrintStrips().columns; });

    // Character formats: always enabled, marked by the selection's state.
    add(ReportFont, {}, rule(R::Editable));
    add(ReportBold, {}, always, [&doc] { return doc.FormatState().bold; });
    add(ReportItalic, {}, always, [&doc] { return doc.FormatState().italic; });
    add(ReportUnderline, {}, always, [&doc] { return doc.FormatState().underline; });

    // Lines, alignment, number formats, rows and columns.
    add(ReportLines, {}, rule(R::CanSetLines));
    for (int id : kPresets)
        add(id, {}, rule(R::CanSetLines));
    add(ReportCellLayout, {}, rule(R::Editable));
    for (const Entry& e : kAlignCodes) {
        // toInt gives 0 for text that is not a number, and 0 is the code of ReportAlignLeft, so a
        // mistyped entry would act as that command.
        const int code = QByteArray(e.text).toInt();
        const auto marked = [&doc, code] {
            // Code 14 is marked when vAlign is 4, code 2 when hAlign is 2. The two directions are
            // compared apart, so one button of each can be marked together.
            return code >= 10 ? doc.FormatState().vAlign == code - 10 : doc.FormatState().hAlign == code;
        };
        add(
            e.id, {}, [&doc, code] { return R::CanAlign(doc, code); }, marked);
    }
    add(ReportNumberFormat, {}, rule(R::Editable));
    add(ReportInsertRowsCols, {}, rule(R::CanInsertRowsColumns));
    add(ReportDeleteRowsCols, {}, rule(R::Editable));
    add(ReportRowColSizes, {}, rule(R::NotEmpty));
    add(Calculator, {}, always);

    // The four panes must exist before this call, as each is used at once.
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 2; ++col) {
            CKvarView* pane = frame.Pane(r, col);
            auto* filter = new KeyFilter(c, pane);
            pane->installEventFilter(filter);
            // In a Qt scroll area mouse events arrive at the viewport and keys at the widget with
            // the focus, so the filter watches both.
            pane->viewport()->installEventFilter(filter);
        }
}

// Does nothing when the main window is absent or of another type.
void Merge(CKvarChildFrm& frame)
{
    auto* main = qobject_cast<CKvMainFrm*>(KvMainWindow());
    if (!main)
        return;
    // The class name stands for the window, so frames of one class pass the same value.
    const QString windowClass = QString::fromLatin1(frame.metaObject()->className());
    for (const Menu& m : Layout())
        main->AddChildCommands(m.title, m.ids, Text, windowClass);
}

} // namespace KvarMenus
