// The report editor's character formats and typing on sheets of 1,000 and
// 54,000 coded cells (50 rows of 20 columns, 900 rows of 60), side by side:
// select all plus the format bar's refresh and bold on all, each against
// the raw work (one pass over the same cell texts finding the attributes
// that differ, or doing the same rewrite and the same undo block; goal at
// most 3 x, results checked equal); a keystroke with the repaint it asks
// for at both sizes (goal: the 54,000-cell figure at most 1.2 x the
// 1,000-cell one). Medians of 7 runs; bold on all and its raw work take
// turns, and their ratio is the median of each turn's pair, which ran
// under the same load; so do the keystrokes on the two sizes (15 rounds).
#include "report/editor/kvar_editor.h"
#include "report/editor/kvar_editor_host.h"
#include "report/editor/kvar_format_commands.h"
#include "report/editor/kvar_keyboard.h"
#include "report/editor/kvar_screen_painter.h"
#include "report/editor_ui/kvar_qt_canvas.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_cell_text.h"
#include "support/bench_interleave.h"
#include "support/bench_offscreen.h"
#include "support/bench_report_screen.h"
#include "support/bench_timing.h"
#include "ui/print/qt_text_measurer.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int kRuns = 7;
constexpr int kTypingRounds = 15;
const QSize kScreen(1280, 800);
const QChar kEsc(0x1b);
const QChar kFs(0x1c);
const QChar kSep(0x01);

CKvarData MakeSheet(int rows, int columns)
{
    const QString esc(kEsc);
    const QString fs(kFs);
    CKvarData d;
    d.nRowNum = rows;
    d.nColNum = columns;
    d.FitArraysToCounts();
    d.arColWidth = QList<qint32>(columns, 250);
    d.arRowHeight = QList<qint32>(rows, 70);
    for (int p = 0; p < d.PointCount(); ++p) {
        d.arLineStyle[p] = {1, 1};
        d.arLineColor[p] = {0x808080, 0xC0C0C0};
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int i = d.CellIndex(c, r);
            d.arBkColor[i] = 0xFFFFFF;
            d.arNumFormat[i] = {2, 2};
            QString text;
            switch (c % 4) {
            case 0: text = esc + QStringLiteral("G项目") + QString::number(r) + esc + QStringLiteral("H说明"); break;
            case 1: text = QString::number(r * 13.5 + c, 'f', 2); break;
            case 2: text = esc + QStringLiteral("P20") + fs + esc + QStringLiteral("Q255") + fs + QStringLiteral("红字"); break;
            default: text = esc + QStringLiteral("A存货") + QString::number(c); break;
            }
            d.arText[i] = text + kSep + kSep;
        }
    }
    return d;
}

double TimeMs(const std::function<void()>& setup, const std::function<void()>& work)
{
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        setup();
        const auto t0 = BenchTiming::Clock::now();
        work();
        runs.push_back(BenchTiming::Since(t0) * 1000);
    }
    return BenchTiming::Median(runs);
}

// The medians of two sides taking turns (ABAB), so that load on the machine
// meets both alike, and the median of each turn's ratio; setup runs before
// each turn of the first side, untimed.
std::tuple<double, double, double> TimeMsSideBySide(const std::function<void()>& setup,
                                                    const std::function<void()>& first,
                                                    const std::function<void()>& second)
{
    std::vector<double> a, b;
    for (int i = 0; i < kRuns; ++i) {
        setup();
        auto t0 = BenchTiming::Clock::now();
        first();
        a.push_back(BenchTiming::Since(t0) * 1000);
        t0 = BenchTiming::Clock::now();
        second();
        b.push_back(BenchTiming::Since(t0) * 1000);
    }
    return {BenchTiming::Median(a), BenchTiming::Median(b), BenchTiming::MedianRatio(a, b)};
}

struct Sheet
{
    Sheet(int rows, int columns)
    {
        doc.EditSheet() = MakeSheet(rows, columns);
        original = doc.Sheet();
        editor = std::make_unique<CKvarEditor>(doc, host, measurer);
    }
    CKvarPaneGeometry Pane() { return editor->Pane({}, kScreen); }
    void SelectAll()
    {
        doc.EditSheet().nSelMode = 2;
        doc.EditSheet().rectSel = {0, 0, doc.Sheet().nColNum - 1, doc.Sheet().nRowNum - 1};
    }
    void Paint(const QRect& dirtyClient) { BenchPaintPane(doc, Pane(), image, dirtyClient); }
    void PaintDirty() { BenchPaintDirty(doc, Pane(), host, image); }

    CKvarDoc doc;
    CKvarData original;
    BenchDirtyHost host;
    CQtTextMeasurer measurer;
    std::unique_ptr<CKvarEditor> editor;
    QImage image{kScreen, QImage::Format_RGB32};
};

// The attributes one pass over the texts finds differing from the anchor
// cell's first format: the letters of each code group whose value differs.
QString RawMixed(const QStringList& texts)
{
    struct St
    {
        int w = 400, i = 0, u = 0, s = 0, h = 16;
        QString face = QStringLiteral("宋体");
        qint64 colour = 0;
    };
    const auto read = [](const QString& t, qsizetype& k, St& st) {
        const QChar l = t.at(k + 1);
        if (l == QLatin1Char('O') || l == QLatin1Char('P') || l == QLatin1Char('Q')) {
            const qsizetype fs = t.indexOf(kFs, k + 2);
            const QString v = t.mid(k + 2, fs - k - 2);
            if (l == QLatin1Char('O'))
                st.face = v;
            else if (l == QLatin1Char('P'))
                st.h = v.toInt();
            else
                st.colour = v.toLongLong();
            k = fs + 1;
            return;
        }
        switch (l.toLatin1()) {
        case 'A': st.i = 1; break;
        case 'B': st.i = 0; break;
        case 'C': st.u = 1; break;
        case 'D': st.u = 0; break;
        case 'E': st.s = 1; break;
        case 'F': st.s = 0; break;
        case 'G': st.w = 700; break;
        case 'H': st.w = 400; break;
        default: break;
        }
        k += 2;
    };
    St ref;
    {
        const QString& t = texts.first();
        qsizetype k = 0;
        while (k < t.size() && t.at(k) == kEsc)
            read(t, k, ref);
    }
    std::set<char> letters;
    const auto compare = [&](const St& st) {
        if (st.colour != ref.colour)
            letters.insert('Q');
        if (st.h != ref.h)
            letters.insert('P');
        if (st.face != ref.face)
            letters.insert('O');
        if (st.i != ref.i)
            letters.insert('A');
        if (st.u != ref.u)
            letters.insert('C');
        if (st.s != ref.s)
            letters.insert('E');
        if (st.w != ref.w)
            letters.insert('G');
    };
    for (const QString& cell : texts) {
        const qsizetype end = cell.indexOf(kSep);
        const QString t = end < 0 ? cell : cell.left(end);
        if (t.isEmpty())
            continue;
        St first;
        qsizetype k = 0;
        while (k < t.size() && t.at(k) == kEsc)
            read(t, k, first);
        compare(first);
        while (k < t.size()) {
            if (t.at(k) != kEsc) {
                ++k;
                continue;
            }
            St group = ref;
            while (k < t.size() && t.at(k) == kEsc)
                read(t, k, group);
            if (k < t.size())
                compare(group);
        }
    }
    QString out;
    for (char l : letters)
        out += QLatin1Char(l);
    return out;
}

// Bold over every cell in one pass: the old texts joined into the undo
// block, each part 0 without its weight codes behind the shortest leading
// codes (colour, height, then italic, then bold).
QStringList RawBoldAll(const QStringList& texts, int columns, QString* block)
{
    QStringList out;
    out.reserve(texts.size());
    block->clear();
    for (qsizetype n = 0; n < texts.size(); ++n) {
        const QString& cell = texts.at(n);
        *block += cell;
        *block += (n + 1) % columns == 0 ? QLatin1Char('\n') : QLatin1Char('\t');
        const qsizetype end = cell.indexOf(kSep);
        const QString part = end < 0 ? cell : cell.left(end);
        QString colour, height, italic, body;
        qsizetype k = 0;
        bool leading = true;
        while (k < part.size()) {
            if (part.at(k) != kEsc) {
                leading = false;
                body += part.at(k++);
                continue;
            }
            const QChar l = part.at(k + 1);
            qsizetype next = k + 2;
            if (l == QLatin1Char('O') || l == QLatin1Char('P') || l == QLatin1Char('Q'))
                next = part.indexOf(kFs, k + 2) + 1;
            const QString code = part.mid(k, next - k);
            if (leading && l == QLatin1Char('Q'))
                colour = code;
            else if (leading && l == QLatin1Char('P'))
                height = code;
            else if (leading && l == QLatin1Char('A'))
                italic = code;
            else if (l != QLatin1Char('G') && l != QLatin1Char('H'))
                body += code;
            k = next;
        }
        QString rewritten = body.isEmpty() ? QString() : colour + height + italic + kEsc + QLatin1Char('G') + body;
        out.append(end < 0 ? rewritten : rewritten + cell.mid(end));
    }
    return out;
}

struct Figures
{
    double refresh = 0, rawRefresh = 0, bold = 0, rawBold = 0, boldRatio = 0;
    bool refreshEqual = false, boldEqual = false;
};

Figures Measure(Sheet& s, int columns)
{
    Figures out;
    QString mixed;
    out.refresh = TimeMs([&] { s.SelectAll(); }, [&] { s.editor->ReadFormatBar(); });
    KvarCharFormat::GetSelectionFont(s.doc, &mixed);
    QString raw;
    out.rawRefresh = TimeMs([] {}, [&] { raw = RawMixed(s.original.arText); });
    QString letters;
    for (qsizetype i = 1; i < mixed.size(); i += 2) {
        // One letter per attribute, as the raw pass names them.
        const char l = mixed.at(i).toLatin1();
        letters += QLatin1Char(l == 'B' || l == 'D' || l == 'F' || l == 'H' ? char(l - 1) : l);
    }
    std::sort(letters.begin(), letters.end());
    out.refreshEqual = letters == raw;
    if (!out.refreshEqual)
        std::printf("mixed %s, raw %s\n", qPrintable(letters), qPrintable(raw));

    QStringList rawTexts;
    QString rawBlock;
    std::tie(out.bold, out.rawBold, out.boldRatio) = TimeMsSideBySide(
        [&] {
            s.doc.EditSheet() = s.original;
            s.doc.ClearHistory();
            s.SelectAll();
        },
        [&] {
            KvarFormatCommands::ApplyFontToSelection(
                *s.editor, s.Pane(),
                [] {
                    KvarCharFormat::State b = KvarCharFormat::DefaultState();
                    b.font.lfWeight = 700;
                    return b;
                }(),
                QString(kEsc) + QLatin1Char('G'));
        },
        [&] { rawTexts = RawBoldAll(s.original.arText, columns, &rawBlock); });
    const QStringList bolded = s.doc.Sheet().arText;
    const QString undoBlock = s.doc.History().UndoList().last().sText;
    out.boldEqual = rawTexts == bolded && rawBlock == undoBlock;

    return out;
}

// The sheet as it was, its cursor in the middle of the screen, painted;
// then a keystroke there and the repaint it asks for, timed.
struct Typing
{
    explicit Typing(Sheet& sheet) : s(sheet)
    {
        s.doc.EditSheet() = s.original;
        s.doc.EditSheet().nSelMode = 0;
        s.doc.EditSheet().ptCurCell = {5, 10};
        s.doc.EditSheet().nCaret = 0;
        s.image.fill(Qt::white);
        s.Paint(QRect(QPoint(0, 0), kScreen));
        s.host.all = false;
        s.host.cells.clear();
        keyboard = std::make_unique<CKvarKeyboard>(*s.editor);
    }
    double Keystroke()
    {
        const auto t0 = BenchTiming::Clock::now();
        keyboard->Type(s.Pane(), QStringLiteral("x"));
        s.PaintDirty();
        return BenchTiming::Since(t0) * 1000;
    }
    Sheet& s;
    std::unique_ptr<CKvarKeyboard> keyboard;
};

} // namespace

int main(int argc, char** argv)
{
    BenchUseOffscreenPlatform();
    QApplication app(argc, argv);
    Sheet smallSheet(50, 20), largeSheet(900, 60);
    const Figures small = Measure(smallSheet, 20);
    const Figures large = Measure(largeSheet, 60);
    // The two sizes take turns, keystroke by keystroke, so that load on the
    // machine does not show as size.
    Typing smallTyping(smallSheet), largeTyping(largeSheet);
    const std::vector<std::vector<double>> typed = BenchTiming::InterleavedRuns(
        kTypingRounds, {[&] { return smallTyping.Keystroke(); }, [&] { return largeTyping.Keystroke(); }});
    std::printf("report formats and typing, ms, medians of %d runs\n", kRuns);
    std::printf("%-36s %10s %10s %7s\n", "", "editor", "raw", "ratio");
    const auto side = [](const char* name, double a, double b, bool equal, const char* goal = "", double ratio = -1) {
        if (ratio < 0)
            ratio = b > 0 ? a / b : 0;
        std::printf("%-36s %10.3f %10.3f %7.2f  (%s)%s\n", name, a, b, ratio, equal ? "equal" : "DIFFER", goal);
    };
    side("select all + format bar, 1,000", small.refresh, small.rawRefresh, small.refreshEqual);
    side("select all + format bar, 54,000", large.refresh, large.rawRefresh, large.refreshEqual);
    // Both sides taking turns: the median of the turns' ratios.
    const char* boldGoal = "  goal 3 x at most";
    side("bold all (with its undo), 1,000", small.bold, small.rawBold, small.boldEqual, boldGoal, small.boldRatio);
    side("bold all (with its undo), 54,000", large.bold, large.rawBold, large.boldEqual, boldGoal, large.boldRatio);
    std::printf("goal: the editor at most 3 x the raw work\n\n");
    std::printf("%-36s %10s %10s %7s\n", "", "1,000", "54,000", "ratio");
    std::printf("%-36s %10.3f %10.3f %7.2f  goal 1.2 x at most\n", "keystroke + repaint", BenchTiming::Median(typed[0]),
                BenchTiming::Median(typed[1]), BenchTiming::MedianRatio(typed[1], typed[0]));
    std::printf("goal: the 54,000-cell figure at most 1.2 x the 1,000-cell one (the sizes in turns, %d rounds; the "
                "ratio the median of each round's pair)\n",
                kTypingRounds);
    return small.refreshEqual && large.refreshEqual && small.boldEqual && large.boldEqual ? 0 : 1;
}
