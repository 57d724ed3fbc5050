#pragma once

#include "report/editor/kvar_char_format.h"
#include "report/editor/kvar_pane_geometry.h"
#include "report/editor/kvar_selection_format.h"

#include <QString>

class CKvarDoc;
class CKvarEditor;

// The format commands of a report window without their widgets: the
// character attributes of the format bar and the font dialog, the zoom,
// the nine frame-line presets and the alignment buttons. Each reads the
// selection, changes the document's current sheet, records one undo entry
// when something changed and asks the window to repaint.
namespace KvarFormatCommands {

// Applies the attributes of the code list with the values of state; a
// range repaints every pane, and the current cell is drawn again with its
// caret. At the caret the codes wait there for the text typed next.
KvarSelectionFormat::ApplyResult ApplyFontToSelection(CKvarEditor& editor, const CKvarPaneGeometry& pane,
                                                      const KvarCharFormat::State& state, const QString& codes);

// Bold, italic and underline: on, unless the whole selection has it
// already, then off. Nothing on an empty sheet.
void ToggleBold(CKvarEditor& editor, const CKvarPaneGeometry& pane);
void ToggleItalic(CKvarEditor& editor, const CKvarPaneGeometry& pane);
void ToggleUnderline(CKvarEditor& editor, const CKvarPaneGeometry& pane);
// A face or a size picked from the format bar's lists.
void SetFace(CKvarEditor& editor, const CKvarPaneGeometry& pane, const QString& face);
void SetSize(CKvarEditor& editor, const CKvarPaneGeometry& pane, const QString& size);

// The zoom of a list entry (" 25%" .. "200%": index x 25 + 25): a new zoom
// repaints, keeps the current cell in view and counts one change of
// counter 8 (no undo). False when it was the zoom already.
bool SetZoomEntry(CKvarEditor& editor, const CKvarPaneGeometry& pane, int index);

// The frame-line presets 0 to 8 (框粗网细, 框粗网无, 框网皆细, 框粗, 框细,
// 网粗, 网细, 去掉网格线, 去掉边框线); every line they set becomes black.
// False when the selection has several areas or nothing changed.
bool ApplyLinePreset(CKvarEditor& editor, int preset);

// An alignment button: codes 0 to 7 horizontal, 10 + code vertical. A
// horizontal code the selection has all over does nothing; a spanning code
// over several areas is refused. False when nothing changed.
bool ApplyAlignButton(CKvarEditor& editor, int code);

} // namespace KvarFormatCommands
