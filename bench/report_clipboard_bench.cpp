// The report window's copy, paste and undo on a sheet of 900 rows of 60
// columns with coded cell texts, side by side with the raw work in one run:
// copying the whole sheet against one pass joining the same parts (with and
// without codes) by TAB and line feed; pasting it back over another sheet
// (with the undo record it makes) against one pass writing each cell's part
// from the same text and joining the replaced texts into the undo block; undoing that paste against one pass putting
// the old texts back from the same undo record and joining the replaced ones into the redo record. Each result is
// checked equal to the raw one. Goal: at most 3 x the raw time. Medians of 7 runs.
#include "core/print/text_measurer.h"
#include "report/editor/kvar_edit_commands.h"
#include "report/editor/kvar_editor.h"
#include "report/editor/kvar_editor_host.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_cell_text.h"

#include "bench_timing.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 7;
constexpr int kRows = 900;
constexpr int kColumns = 60;

class NoHost final : public IKvarEditorHost
{
public:
    void RedrawAllPanes(bool) override {}
    void RedrawCell(int, int) override {}
    void UpdateFormatBar() override {}
    void ShowSizeInfo(const QString&) override {}
    void TrackLineChanged() override {}
    void CaretChanged() override {}
};

class FixedWidths final : public ITextMeasurer
{
public:
    int TextWidth(const QString& text, const LogFont&) override { return int(text.size()) * 8; }
    int TextHeight(const LogFont&) override { return 16; }
};

CKvarData MakeSheet(const QString& tag)
{
    const QString esc(QChar(0x1b));
    CKvarData d;
    d.nRowNum = kRows;
    d.nColNum = kColumns;
    d.FitArraysToCounts();
    d.arColWidth = QList<qint32>(kColumns, 250);
    d.arRowHeight = QList<qint32>(kRows, 70);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            QString text = c % 3 == 0
                               ? esc + QStringLiteral("G项目") + QString::number(r) + esc + QStringLiteral("H") + tag
                               : QString::number(r * 13.5 + c, 'f', 2) + tag;
            d.arText[d.CellIndex(c, r)] = text + QChar(1) + QStringLiteral("#ch(\"01\")") + QChar(1);
        }
    return d;
}

struct Sheet
{
    explicit Sheet(const QString& tag)
    {
        doc.EditSheet() = MakeSheet(tag);
        editor = std::make_unique<CKvarEditor>(doc, host, measurer);
        commands = std::make_unique<CKvarEditCommands>(*editor);
    }
    void SelectAll()
    {
        doc.EditSheet().ptCurCell = {0, 0};
        doc.EditSheet().rectSel = {0, 0, kColumns - 1, kRows - 1};
        doc.EditSheet().nSelMode = 2;
        doc.EditSheet().arSelAreas.clear();
    }
    void AtFirstCell()
    {
        doc.EditSheet().ptCurCell = {0, 0};
        doc.EditSheet().rectSel = {0, 0, 0, 0};
        doc.EditSheet().nSelMode = 0;
        doc.EditSheet().nCaret = 0;
    }
    CKvarPaneGeometry Pane() { return editor->Pane({}, QSize(1280, 800)); }

    CKvarDoc doc;
    NoHost host;
    FixedWidths measurer;
    std::unique_ptr<CKvarEditor> editor;
    std::unique_ptr<CKvarEditCommands> commands;
};

// The median of the runs of work, each after its setup, in milliseconds.
double TimeMs(const std::function<void()>& setup, const std::function<void()>& work)
{
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        setup();
        const BenchTiming::Clock::time_point t0 = BenchTiming::Clock::now();
        work();
        runs.push_back(BenchTiming::Since(t0) * 1000);
    }
    return BenchTiming::Median(runs);
}

void Report(const char* what, double program, double raw, bool equal)
{
    std::printf("%-34s %9.2f ms  raw %9.2f ms  %5.2f x  %s\n", what, program, raw, raw > 0 ? program / raw : 0.0,
                equal ? "equal" : "DIFFERENT");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("report clipboard, %d x %d cells\n", kRows, kColumns);

    // Copy all.
    Sheet source(QStringLiteral("a"));
    CKvarEditCommands::Copied copied;
    const double copy = TimeMs([&] { source.SelectAll(); }, [&] { source.commands->Copy(&copied); });
    QString rawText, rawCodes;
    const double copyRaw = TimeMs(
        [&] {
            rawText.clear();
            rawCodes.clear();
        },
        [&] {
            const QStringList& cells = source.doc.Sheet().arText;
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kColumns; ++c) {
                    const QString& cell = cells.at(r * kColumns + c);
                    const QString part = cell.left(cell.indexOf(QChar(1)));
                    const QChar end = c + 1 < kColumns ? QLatin1Char('\t') : QLatin1Char('\n');
                    rawCodes += part;
                    rawCodes += end;
                    rawText += ReportCellText::GetPlainText(part);
                    rawText += end;
                }
        });
    Report("copy all", copy, copyRaw, copied.text == rawText && copied.withCodes == rawCodes);

    // Paste all over another sheet, with its undo record.
    std::unique_ptr<Sheet> target;
    QString buffer;
    const double paste = TimeMs(
        [&] {
            target = std::make_unique<Sheet>(QStringLiteral("b"));
            target->AtFirstCell();
            buffer = copied.withCodes;
        },
        [&] { target->commands->Paste(target->Pane(), copied.text, buffer); });
    const QStringList pasted = target->doc.Sheet().arText;
    const QString pasteRecord = target->doc.History().UndoList().last().sText;
    // The raw side writes each cell's part and joins the texts it replaced
    // into the undo block, as the paste does.
    CKvarData rawSheet = MakeSheet(QStringLiteral("b"));
    QString rawRecord;
    const double pasteRaw = TimeMs(
        [&] {
            rawSheet = MakeSheet(QStringLiteral("b"));
            rawRecord.clear();
        },
        [&] {
            const QStringList rows = copied.withCodes.split(QLatin1Char('\n'));
            for (int r = 0; r < kRows; ++r) {
                const QStringList cells = rows.at(r).split(QLatin1Char('\t'));
                for (int c = 0; c < kColumns; ++c) {
                    QString& cell = rawSheet.arText[r * kColumns + c];
                    rawRecord += cell;
                    rawRecord += c + 1 < kColumns ? QLatin1Char('\t') : QLatin1Char('\n');
                    ReportCellText::SetCellPart(cell, cells.at(c), 0);
                }
            }
        });
    Report("paste all (with its undo record)", paste, pasteRaw, pasted == rawSheet.arText && pasteRecord == rawRecord);

    // Undo of that paste.
    const QStringList original = MakeSheet(QStringLiteral("b")).arText;
    const double undo = TimeMs(
        [&] {
            target = std::make_unique<Sheet>(QStringLiteral("b"));
            target->AtFirstCell();
            buffer = copied.withCodes;
            target->commands->Paste(target->Pane(), copied.text, buffer);
        },
        [&] { target->commands->UndoRedo(target->Pane(), true); });
    const bool undone = target->doc.Sheet().arText == original;
    // The raw side reads the same record: its block of old texts.
    target = std::make_unique<Sheet>(QStringLiteral("b"));
    target->AtFirstCell();
    buffer = copied.withCodes;
    target->commands->Paste(target->Pane(), copied.text, buffer);
    const QString block = target->doc.History().UndoList().last().sText;
    target->commands->UndoRedo(target->Pane(), true);
    const QString redoBlock = target->doc.History().RedoList().last().sText;
    // The raw side writes the old texts back and joins the texts it
    // replaced into the redo block, as the undo does.
    QStringList rawCells;
    QString rawRedo;
    const double undoRaw = TimeMs(
        [&] {
            rawCells = pasted;
            rawRedo.clear();
        },
        [&] {
            const QStringList rows = block.split(QLatin1Char('\n'));
            for (int r = 0; r < kRows; ++r) {
                const QStringList cells = rows.at(r).split(QLatin1Char('\t'));
                for (int c = 0; c < kColumns; ++c) {
                    QString& cell = rawCells[r * kColumns + c];
                    rawRedo += cell;
                    rawRedo += c + 1 < kColumns ? QLatin1Char('\t') : QLatin1Char('\n');
                    cell = cells.at(c);
                }
            }
        });
    Report("undo of the paste", undo, undoRaw, undone && rawCells == original && rawRedo == redoBlock);
    return 0;
}
