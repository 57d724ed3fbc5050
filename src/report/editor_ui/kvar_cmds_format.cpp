/*
 * Joins the format commands and the three boxes of the format bar to the functions of
 * KvarFormatCommands. Nearly all of them go through one wrapper that focuses the active pane, runs
 * the action with that pane's geometry and then brings the format bar up to date. The font command
 * instead opens a dialog first and applies only what was set there. The face and size boxes also
 * check that the entry was really picked from the list.
 */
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

#include <utility>

namespace {

using namespace KvarFormatCommands;

// The alignment buttons' codes: 0 to 7 horizontal, 10 + code vertical.
constexpr std::pair<int, int> kAligns[] = {
    {CommandId::ReportAlignLeft, 0},  {CommandId::ReportAlignRight, 1},  {CommandId::ReportAlignCentre, 2},
    {CommandId::ReportDistribute, 3}, {CommandId::ReportSpanLeft, 4},    {CommandId::ReportSpanRight, 5},
    {CommandId::ReportSpanCentre, 6}, {CommandId::ReportSpanDistribute, 7}, {CommandId::ReportVCentre, 10},
    {CommandId::ReportSpanBottom, 11}, {CommandId::ReportSpanTop, 12},   {CommandId::ReportSpanVCentre, 14},
};

// The frame-line presets in their order.
constexpr int kPresets[] = {CommandId::ReportFrameThickGridThin, CommandId::ReportFrameThickNoGrid,
                            CommandId::ReportAllThin,            CommandId::ReportFrameThick,
                            CommandId::ReportFrameThin,          CommandId::ReportGridThick,
                            CommandId::ReportGridThin,           CommandId::ReportNoGrid,
                            CommandId::ReportNoFrame};

// Opens the font dialog on the selection's format and applies what the
// user set.
void RunFontDialog(CKvarChildFrm& frame)
{
    CKvarEditor& editor = frame.Editor();
    if (editor.IsEmpty())
        return;
    QString mixed;
    // Besides the font and colour, this fills mixed, which the dialog needs along with them to
    // show the selection's format.
    KvarCharFormat::State state = KvarCharFormat::GetSelectionFont(frame.Doc(), &mixed);
    CFontAttrDlg dialog(state.font, state.colour, mixed, &frame);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString codes;
    // The dialog writes the new font and colour back into state, while codes tells which
    // attributes to apply. Empty codes mean nothing was set, and the selection is left alone.
    dialog.GetResult(state.font, state.colour, codes);
    if (!codes.isEmpty())
        ApplyFontToSelection(editor, frame.ActivePane()->Geometry(), state, codes);
}

} // namespace

void KvarRegisterFormatCommands(CKvarChildFrm& frame)
{
    // The commands and their rules are the window's menus'; the handlers
    // hang on them here.
    CKvCommandTable& table = frame.Commands();
    CKvarEditor& editor = frame.Editor();
    // Every command acts in the active pane and gives the focus back to it.
    const auto inPane = [&frame](std::function<void(const CKvarPaneGeometry&)> act) {
        // The returned handler owns its action, since it runs long after registration, but holds
        // the frame by reference.
        return [&frame, act = std::move(act)] {
            // The pane is looked up at each run, not at registration, so the command follows the
            // user from one split pane to another.
            CKvarView* pane = frame.ActivePane();
            pane->setFocus();
            act(pane->Geometry());
            frame.UpdateFormatBar();
        };
    };
    table.Hang(CommandId::ReportBold, inPane([&editor](const CKvarPaneGeometry& p) { ToggleBold(editor, p); }));
    table.Hang(CommandId::ReportItalic, inPane([&editor](const CKvarPaneGeometry& p) { ToggleItalic(editor, p); }));
    table.Hang(CommandId::ReportUnderline,
               inPane([&editor](const CKvarPaneGeometry& p) { ToggleUnderline(editor, p); }));
    table.Hang(CommandId::ReportFont, [&frame] { RunFontDialog(frame); });
    // The position in kPresets is the number handed to ApplyLinePreset, so reordering the array
    // changes what the commands draw. The bound must match the array's length.
    for (int i = 0; i < 9; ++i)
        table.Hang(kPresets[i], inPane([&editor, i](const CKvarPaneGeometry&) { ApplyLinePreset(editor, i); }));
    // ReportSpanTop, for example, passes 12, which is vertical code 2, while ReportSpanLeft passes
    // 4 as a plain horizontal code.
    for (const auto& [id, code] : kAligns)
        table.Hang(id, inPane([&editor, code = code](const CKvarPaneGeometry&) { ApplyAlignButton(editor, code); }));

    // The boxes act on an entry picked from their lists; text typed into an
    // edit and not found there does nothing.
    const auto picked = [](QComboBox* box, int index) {
        // Picking entry 3 makes its text the current text, so findText gives 3 and the entry
        // counts. Text that is not in the list gives -1, which never equals a valid index.
        return index >= 0 && index < box->count() && box->findText(box->currentText(), Qt::MatchExactly) == index;
    };
    QComboBox* face = frame.FaceBox();
    QComboBox* size = frame.SizeBox();
    QComboBox* zoom = frame.ZoomBox();
    // With the default policy, Enter in an editable box would add the typed text to the list, and
    // picked would then accept it.
    face->setInsertPolicy(QComboBox::NoInsert);
    size->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(face, &QComboBox::activated, &frame, [&editor, face, picked, inPane](int index) {
        if (!picked(face, index))
            return;
        const QString name = face->itemText(index);
        // The wrapper is built and, by the last pair of brackets, run at once.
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
        // Selects the entry of the zoom the sheet now has, whatever index was picked.
        frame.InitFormatBar();
    });
}
