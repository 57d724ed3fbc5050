// Foreign clipboard text pasted into a form's grid: a text cell, a number
// cell, a date, a hierarchical code and a computed column over five rows of
// a summed form. The input places the selection, picks "paste" or "paste
// into several cells" and may undo; the rest is the clipboard's plain text.
//
// Input: anchor row, anchor column, row, column, caret (one byte each), a
// switch byte (bit 0 paste into several cells, bit 1 undo afterwards), then
// the text (UTF-8).
#include "fuzz_support.h"
#include "grid_test_doc.h"

#include "core/session/command_ids.h"
#include "forms_ui/forth_view.h"
#include "ui/sys/clipboard_text.h"

#include <QApplication>

namespace {

class FuzzView final : public CForthView
{
public:
    explicit FuzzView(CKvDoc* doc) : CForthView(doc) {}
    void Select(int anchorRow, int anchorColumn, int row, int column, int caret)
    {
        MoveToCell(anchorRow, anchorColumn, 0, FormArea::kText, 0, 0, true);
        Cursor().extending = true;
        MoveToCell(row, column, caret, FormArea::kText, 0, 0, true);
        Cursor().extending = false;
    }
};

GridTestDoc* g_doc = nullptr;
FuzzView* g_view = nullptr;
constexpr int kRows = 5;

void MakeForm()
{
    GridTestColumn text;
    text.width = 8;
    GridTestColumn number = GridTestColumn::SummedNumber();
    GridTestColumn date;
    date.type = QStringLiteral("TIMESTRING");
    GridTestColumn code;
    code.type = QStringLiteral("CLASSNOSTRING -");
    GridTestColumn computed = GridTestColumn::SummedNumber();
    computed.kind = CFormColumn::KindComputed;
    computed.total = CFormColumn::TotalFormula;
    computed.formula = QStringLiteral("#c2*2+len(#c1)");
    g_doc = new GridTestDoc;
    g_doc->SetColumns({text, number, date, code, computed});
    g_doc->EditFormTemplate().nTopNum = 1;
    g_view = new FuzzView(g_doc);
    g_view->resize(700, 500);
    g_view->show();
}

} // namespace

KV_FUZZ_TARGET(data, size)
{
    CFuzzSink sink;
    KvFuzz::Input in{data, size};
    const int anchorRow = in.Byte() % kRows;
    const int anchorColumn = in.Byte() % 5;
    const int row = in.Byte() % kRows;
    const int column = in.Byte() % 5;
    const int caret = in.Byte() % 12;
    const uint8_t switches = in.Byte();

    QList<QStringList> rows;
    for (int r = 0; r < kRows; ++r)
        rows.append({QStringLiteral("甲%1").arg(r), QString::number(r * 1.5), QStringLiteral("20260301"),
                     QStringLiteral("01-%1").arg(r + 1), QString()});
    g_doc->SetRows(rows);
    g_view->InitView();
    g_view->Select(anchorRow, anchorColumn, row, column, caret);
    CopyTextToClipboard(QString::fromUtf8(in.Rest()), kClipFormatText);
    g_view->RunCommand((switches & 1) ? CommandId::PasteMany : CommandId::EditPaste);
    if (switches & 2)
        g_view->RunCommand(CommandId::EditUndo);
    g_doc->GetTotals(0, g_doc->GetRowCount());
    QApplication::processEvents();
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KvFuzz::StartWidgetApplication();
    MakeForm();
    // The first window shown and painted reads the fonts: not part of any input.
    KvFuzzOneInput(nullptr, 0);
    return 0;
}
