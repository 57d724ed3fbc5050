#include "report/editor_ui/kvar_cmds_format.h"

#include "core/session/command_ids.h"
#include "report/editor/kvar_char_format.h"
#include "report/editor/kvar_format_commands.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"
#include "report/engine/kvar_doc.h"
#include "ui/font/font_attr_dlg.h"
#include "ui/frame/kv_command_table.h"

#include <QComboBox>

namespace {

using namespace KvarFormatCommands;

// Installs the handler, adding the command when the window has none yet.
void Hook(CKvCommandTable& table, int id, const QString& text, CKvCommandTable::Handler handler,
          CKvCommandTable::Rule enable, CKvCommandTable::Rule check = {})
{
    if (!table.Contains(id))
        table.Add(id, text);
    table.SetHandler(id, std::move(handler), std::move(enable), std::move(check));
}

struct Align
{
    int id;
    const char* text;
    int code; // horizontal 0 to 7, vertical 10 + code
};

const Align kAligns[] = {
    {CommandId::ReportAlignLeft, "居左", 0},         {CommandId::ReportAlignRight, "居右", 1},
    {CommandId::ReportAlignCentre, "居中", 2},       {CommandId::ReportDistribute, "分散居中", 3},
    {CommandId::ReportSpanLeft, "跨栏居左", 4},      {CommandId::ReportSpanRight, "跨栏居右", 5},
    {CommandId::ReportSpanCentre, "跨栏居中", 6},    {CommandId::ReportSpanDistribute, "跨栏分散居中", 7},
    {CommandId::ReportVCentre, "垂直居中", 10},      {CommandId::ReportSpanBottom, "跨行靠下", 11},
    {CommandId::ReportSpanTop, "跨行靠上", 12},      {CommandId::ReportSpanVCentre, "跨行居中", 14},
};

struct Preset
{
    int id;
    const char* text;
};

const Preset kPresets[] = {
    {CommandId::ReportFrameThickGridThin, "框粗网细"}, {CommandId::ReportFrameThickNoGrid, "框粗网无"},
    {CommandId::ReportAllThin, "框网皆细"},            {CommandId::ReportFrameThick, "框粗"},
    {CommandId::ReportFrameThin, "框细"},              {CommandId::ReportGridThick, "网粗"},
    {CommandId::ReportGridThin, "网细"},               {CommandId::ReportNoGrid, "去掉网格线"},
    {CommandId::ReportNoFrame, "去掉边框线"},
};

// Opens the font dialog on the selection's format and applies what the
// user set.
void RunFontDialog(CKvarChildFrm& frame)
{
    CKvarEditor& editor = frame.Editor();
    if (editor.IsEmpty())
        return;
    QString mixed;
    KvarCharFormat::State state = KvarCharFormat::GetSelectionFont(frame.Doc(), &mixed);
    CFontAttrDlg dialog(state.font, state.colour, mixed, &frame);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString codes;
    dialog.GetResult(state.font, state.colour, codes);
    if (!codes.isEmpty())
        ApplyFontToSelection(editor, frame.ActivePane()->Geometry(), state, codes);
}

} // namespace

void KvarRegisterFormatCommands(CKvarChildFrm& frame)
{
    CKvCommandTable& table = frame.Commands();
    CKvarDoc& doc = frame.Doc();
    CKvarEditor& editor = frame.Editor();
    // Every command acts in the active pane and gives the focus back to it.
    const auto inPane = [&frame](std::function<void(const CKvarPaneGeometry&)> act) {
        return [&frame, act = std::move(act)] {
            CKvarView* pane = frame.ActivePane();
            pane->setFocus();
            act(pane->Geometry());
            frame.UpdateFormatBar();
        };
    };
    const auto always = [] { return true; };
    Hook(table, CommandId::ReportBold, QStringLiteral("字体加粗"),
         inPane([&editor](const CKvarPaneGeometry& p) { ToggleBold(editor, p); }), always,
         [&doc] { return doc.bBoldState; });
    Hook(table, CommandId::ReportItalic, QStringLiteral("斜体字"),
         inPane([&editor](const CKvarPaneGeometry& p) { ToggleItalic(editor, p); }), always,
         [&doc] { return doc.bItalicState; });
    Hook(table, CommandId::ReportUnderline, QStringLiteral("加下划线"),
         inPane([&editor](const CKvarPaneGeometry& p) { ToggleUnderline(editor, p); }), always,
         [&doc] { return doc.bUnderlineState; });
    Hook(table, CommandId::ReportFont, QStringLiteral("字体 ..."), [&frame] { RunFontDialog(frame); },
         [&doc] { return IsEditable(doc); });
    for (int i = 0; i < 9; ++i) {
        const Preset& p = kPresets[i];
        Hook(table, p.id, QString::fromUtf8(p.text), [&editor, i] { ApplyLinePreset(editor, i); },
             [&doc] { return CanSetLines(doc); });
    }
    for (const Align& a : kAligns) {
        const int code = a.code;
        const bool spanning = (code >= 4 && code <= 7) || code == 14;
        CKvCommandTable::Rule enable = always;
        if (spanning)
            enable = [&doc] { return CanSpan(doc); };
        Hook(table, a.id, QString::fromUtf8(a.text),
             inPane([&editor, code](const CKvarPaneGeometry&) { ApplyAlignButton(editor, code); }), enable,
             [&doc, code] { return code > 9 ? doc.nVAlignState == code - 10 : doc.nHAlignState == code; });
    }

    // The boxes act on an entry picked from their lists; text typed into an
    // edit and not found there does nothing.
    const auto picked = [](QComboBox* box, int index) {
        return index >= 0 && index < box->count() && box->findText(box->currentText(), Qt::MatchExactly) == index;
    };
    QComboBox* face = frame.FaceBox();
    QComboBox* size = frame.SizeBox();
    QComboBox* zoom = frame.ZoomBox();
    face->setInsertPolicy(QComboBox::NoInsert);
    size->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(face, &QComboBox::activated, &frame, [&frame, &editor, face, picked, inPane](int index) {
        if (!picked(face, index))
            return;
        const QString name = face->itemText(index);
        inPane([&editor, name](const CKvarPaneGeometry& p) { SetFace(editor, p, name); })();
    });
    QObject::connect(size, &QComboBox::activated, &frame, [&editor, size, picked, inPane](int index) {
        if (!picked(size, index))
            return;
        const QString text = size->itemText(index);
        inPane([&editor, text](const CKvarPaneGeometry& p) { SetSize(editor, p, text); })();
    });
    QObject::connect(zoom, &QComboBox::activated, &frame, [&frame, &editor, inPane](int index) {
        inPane([&editor, index](const CKvarPaneGeometry& p) { SetZoomEntry(editor, p, index); })();
        frame.InitFormatBar();
    });
}
