#include "forms_ui/form_view_commands.h"

#include <QHash>

namespace FormViewMenus {

QString Text(int id)
{
    using namespace FormViewCmd;
    static const QHash<int, QString> texts = {
        {New, QStringLiteral("新建(&N)\tCtrl+N")},
        {Open, QStringLiteral("打开(&O)...\tCtrl+O")},
        {Close, QStringLiteral("关闭(&C)\tCtrl+F4")},
        {Save, QStringLiteral("保存(&S)\tCtrl+S")},
        {SaveAs, QStringLiteral("另存为(&A)...")},
        {Properties, QStringLiteral("文档属性(&B)...")},
        {SaveAsText, QStringLiteral("保存为文本文档 ...")},
        {PageSetup, QStringLiteral("页面设置(&L)...")},
        {Print, QStringLiteral("打印(&P)...\tCtrl+P")},
        {PrintPreview, QStringLiteral("打印预览(&V)")},
        {Overprint, QStringLiteral("套打(&T)\tCtrl+T")},
        {OverprintPreview, QStringLiteral("套打预览")},
        {OddPages, QStringLiteral("打印奇数页")},
        {EvenPages, QStringLiteral("打印偶数页")},
        {Copy, QStringLiteral("复制(&C)\tCtrl+C")},
        {Cut, QStringLiteral("剪切(&T)\tCtrl+X")},
        {Paste, QStringLiteral("粘贴(&P)\tCtrl+V")},
        {DeleteSelection, QStringLiteral("删除(D)\tDelete")},
        {Undo, QStringLiteral("撤消(&U)\tCtrl+Z")},
        {Redo, QStringLiteral("恢复撤消(&R)\tCtrl+Y")},
        {Calculator, QStringLiteral("计算器(D)...\tF12")},
        {PasteMany, QStringLiteral("在多个单元格内粘贴(&B)\tCtrl+B")},
        {FillColumn, QStringLiteral("将此单元格内容在整栏粘贴\tCtrl+L")},
        {InsertRowAt, QStringLiteral("在当前行处加一空行\tShift+Enter")},
        {InsertRowAfter, QStringLiteral("在当前行后加一空行\tCtrl+Enter")},
        {SelectAll, QStringLiteral("全选(&L)\tCtrl+A")},
        {Find, QStringLiteral("查找(&F)...\tCtrl+F")},
        {FindNext, QStringLiteral("查找下一个(&I)\tF3")},
        {Replace, QStringLiteral("替换(&E)\tCtrl+H")},
    };
    return texts.value(id);
}

const QList<int>& File()
{
    using namespace FormViewCmd;
    static const QList<int> ids = {Close, Save, SaveAs, 0, Properties, SaveAsText, 0,
                                   PageSetup, Print, PrintPreview, Overprint, OverprintPreview};
    return ids;
}

const QList<int>& Edit()
{
    using namespace FormViewCmd;
    static const QList<int> ids = {Undo,      Redo,        0,           Cut,  Copy,     Paste,   PasteMany,
                                   FillColumn, DeleteSelection, 0, InsertRowAt, InsertRowAfter, SelectAll, 0,
                                   Find,      FindNext,    Replace, 0, Calculator};
    return ids;
}

} // namespace FormViewMenus
