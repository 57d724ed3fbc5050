/*
 * Holds the captions of the form views' commands in one table keyed by command id, and the order
 * in which the file and edit menus list them. The lists carry ids only, so a menu is built by
 * walking a list and asking Text() for each id that is not a separator.
 */
#include "forms_ui/form_view_commands.h"

#include <QHash>

namespace FormViewMenus {

QString Text(int id)
{
    using namespace CommandId;
    // Built on the first call and shared afterwards. The ampersand marks the menu's access key,
    // and the part after the tab is the shortcut, as in Ctrl+S for FileSave.
    static const QHash<int, QString> texts = {
        {FileNew, QStringLiteral("新建(&N)\tCtrl+N")},
        {FileOpen, QStringLiteral("打开(&O)...\tCtrl+O")},
        {FileClose, QStringLiteral("关闭(&C)\tCtrl+F4")},
        {FileSave, QStringLiteral("保存(&S)\tCtrl+S")},
        {FileSaveAs, QStringLiteral("另存为(&A)...")},
        {Properties, QStringLiteral("文档属性(&B)...")},
        {SaveAsText, QStringLiteral("保存为文本文档 ...")},
        {FilePageSetup, QStringLiteral("页面设置(&L)...")},
        {FilePrint, QStringLiteral("打印(&P)...\tCtrl+P")},
        {FilePrintPreview, QStringLiteral("打印预览(&V)")},
        {Overprint, QStringLiteral("套打(&T)\tCtrl+T")},
        {OverprintPreview, QStringLiteral("套打预览")},
        {OddPages, QStringLiteral("打印奇数页")},
        {EvenPages, QStringLiteral("打印偶数页")},
        {EditCopy, QStringLiteral("复制(&C)\tCtrl+C")},
        {EditCut, QStringLiteral("剪切(&T)\tCtrl+X")},
        {EditPaste, QStringLiteral("粘贴(&P)\tCtrl+V")},
        {Delete, QStringLiteral("删除(D)\tDelete")},
        {EditUndo, QStringLiteral("撤消(&U)\tCtrl+Z")},
        {EditRedo, QStringLiteral("恢复撤消(&R)\tCtrl+Y")},
        {Calculator, QStringLiteral("计算器(D)...\tF12")},
        {PasteMany, QStringLiteral("在多个单元格内粘贴(&B)\tCtrl+B")},
        {FillColumn, QStringLiteral("将此单元格内容在整栏粘贴\tCtrl+L")},
        {InsertRowAt, QStringLiteral("在当前行处加一空行\tShift+Enter")},
        {InsertRowAfter, QStringLiteral("在当前行后加一空行\tCtrl+Enter")},
        {EditSelectAll, QStringLiteral("全选(&L)\tCtrl+A")},
        {EditFind, QStringLiteral("查找(&F)...\tCtrl+F")},
        {EditFindNext, QStringLiteral("查找下一个(&I)\tF3")},
        {EditReplace, QStringLiteral("替换(&E)\tCtrl+H")},
    };
    // An id without an entry gives an empty string, because QHash::value() returns a default
    // value.
    return texts.value(id);
}

const QList<int>& File()
{
    using namespace CommandId;
    // Some ids with a caption, such as FileNew and OddPages, are not listed here; a caption alone
    // does not put a command into the menu.
    static const QList<int> ids = {FileClose, FileSave, FileSaveAs, 0, Properties, SaveAsText, 0,
                                   FilePageSetup, FilePrint, FilePrintPreview, Overprint, OverprintPreview};
    return ids;
}

const QList<int>& Edit()
{
    using namespace CommandId;
    static const QList<int> ids = {EditUndo,      EditRedo,        0,           EditCut,  EditCopy,     EditPaste,   PasteMany,
                                   FillColumn, Delete, 0, InsertRowAt, InsertRowAfter, EditSelectAll, 0,
                                   EditFind,      EditFindNext,    EditReplace, 0, Calculator};
    // The returned reference is to a static list and stays valid until the program ends.
    return ids;
}

} // namespace FormViewMenus
