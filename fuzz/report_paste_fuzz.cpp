// Clipboard text pasted into a report sheet through the report window's
// paste command, in the main window: foreign text, or the sheet's own copy
// of a range. Undoing every record the paste made gives the sheet's texts
// back as they were.
//
// Input: the current cell's column and row, the caret, the edited part (one
// byte each), a switch byte (bit 0 a range selected to the next two bytes'
// cell, bit 1 text selected in the cell, bit 2 a range copied first from
// the next four bytes' cells, bit 3 undo afterwards, bit 4 the sheet read
// only), then the clipboard text (UTF-8; with bit 2 and no text the copy
// is pasted).
#include "fuzz_report.h"
#include "fuzz_support.h"

#include "core/app/kv_app.h"
#include "core/session/command_ids.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_window_maker.h"
#include "report/engine/bb_data_type.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_doc_template.h"
#include "report/engine/report_cell_text.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/mdi_client.h"
#include "ui/sys/clipboard_text.h"

#include <QApplication>

#include <memory>

namespace {

constexpr int kRows = 8, kColumns = 6;

CKvMainFrm* g_main = nullptr;
CKvarChildFrm* g_frame = nullptr;
CKvarData g_sheet;

// The sample report grown to 8 x 6 cells, each holding its address and,
// in some, a formula part and a format code.
CKvarData Sheet()
{
    CKvarData d = KvFuzz::SampleReport();
    d.nRowNum = kRows;
    d.nColNum = kColumns;
    d.FitArraysToCounts();
    const QString sep(QChar(0x01));
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const QString address = QString(QChar(u'A' + c)) + QString::number(r + 1);
            d.arText[d.CellIndex(c, r)] = (r % 3 == 0 ? QStringLiteral("\x1bG") : QString()) + address + sep
                                          + (c % 2 ? QStringLiteral("#c1*2") : QString()) + sep;
        }
    return d;
}

void Select(CKvarData& d, int column, int row, int right, int bottom, bool range)
{
    d.ptCurCell = {column, row};
    d.rectSel = {std::min(column, right), std::min(row, bottom), std::max(column, right), std::max(row, bottom)};
    d.nSelMode = range ? 2 : 0;
    d.arSelAreas.clear();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KvFuzz::StartWidgetApplication();
    auto* app = new CKvApp;
    g_main = new CKvMainFrm(*app);
    if (!g_main->Create())
        KvFuzz::Fail(QStringLiteral("no main window"));
    g_main->resize(1000, 700);
    g_main->show();
    g_sheet = Sheet();
    auto doc = std::make_unique<CKvarDoc>();
    doc->EditSheet() = g_sheet;
    // Opened as the program opens a report: kept by the report template.
    KvarDocTemplate().SetWindowMaker(&CKvarWindowMaker::ShowTemplateDocument);
    if (!KvarDocTemplate().ShowDocument(std::move(doc), true))
        KvFuzz::Fail(QStringLiteral("no report window"));
    g_frame = qobject_cast<CKvarChildFrm*>(g_main->MdiClient()->activeSubWindow());
    if (!g_frame)
        KvFuzz::Fail(QStringLiteral("no report window"));
    QApplication::processEvents();
    return 0;
}

KV_FUZZ_TARGET(data, size)
{
    CFuzzSink sink;
    KvFuzz::Input in{data, size};
    CKvarDoc& doc = g_frame->Doc();
    CKvarData& d = doc.EditSheet();
    d.arText = g_sheet.arText;
    doc.ClearHistory();
    CBbDataType::sCopyBuffer.clear();

    const int column = in.Byte() % kColumns, row = in.Byte() % kRows;
    const int caret = in.Byte() % 8;
    doc.SetEditState(in.Byte() % 4);
    const uint8_t switches = in.Byte();
    doc.SetReadOnly(false);
    CopyTextToClipboard(QString(), kClipFormatText);
    if (switches & 4) {
        const int left = in.Byte() % kColumns, top = in.Byte() % kRows;
        const int right = in.Byte() % kColumns, bottom = in.Byte() % kRows;
        Select(d, left, top, right, bottom, true);
        g_frame->Commands().Execute(CommandId::EditCopy);
    }
    int right = column, bottom = row;
    if (switches & 1) {
        right = in.Byte() % kColumns;
        bottom = in.Byte() % kRows;
    }
    Select(d, column, row, right, bottom, switches & 1);
    if (switches & 2) {
        d.nSelMode = 1;
        d.nTextSelStart = 0;
        d.nTextSelEnd = caret;
    }
    d.nCaret = caret;
    doc.SetReadOnly(switches & 16);
    if (!in.Rest().isEmpty() || !(switches & 4))
        CopyTextToClipboard(QString::fromUtf8(in.Rest()), kClipFormatText);

    g_frame->Commands().Execute(CommandId::EditPaste);
    KV_FUZZ_CHECK(d.arText.size() == g_sheet.arText.size(), QStringLiteral("the paste changed the cell count"));
    if (doc.IsReadOnly())
        KV_FUZZ_CHECK(d.arText == g_sheet.arText, QStringLiteral("a read-only sheet changed"));
    for (const QString& text : d.arText)
        KV_FUZZ_CHECK(ReportCellText::TooLongPart(text) < 0, QStringLiteral("a cell past the limit: ") + text);
    if (switches & 8) {
        doc.SetReadOnly(false);
        for (int i = 0; i <= CKvarHistory::kUndoLimit && !doc.History().UndoList().isEmpty(); ++i)
            g_frame->Commands().Execute(CommandId::EditUndo);
        KV_FUZZ_CHECK(d.arText == g_sheet.arText, QStringLiteral("undo gives other texts"));
    }
    QApplication::processEvents();
}
