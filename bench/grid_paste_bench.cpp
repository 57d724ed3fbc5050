// Many lines pasted with Ctrl+V into a new sale bill's first cell, as a
// clerk pastes them from another program: 1,000 lines of warehouse, item,
// name, quantity, price, amount and tax (name, amount and tax left for the
// bill to fill in), and the same lines 16 times over. Each side is the processor time of the
// paste command; the sides take turns, run by run. The raw side splits the
// same text and writes the same rows with their amounts straight into a
// list: the floor of any paste. Every paste is checked to give the raw rows
// (warehouse, item, quantity, price, amount). Goal: 16 times the lines in at
// most 20 times the time. Medians of 5 runs.
//
// The year file goes to $KV_BENCH_DIR when set, else to a temporary folder.
#include "bench_args.h"
#include "bench_book.h"
#include "bench_interleave.h"
#include "bench_offscreen.h"
#include "bench_session.h"
#include "bench_timing.h"

#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "core/text/number_text.h"
#include "inventory/bills/goods_bill_kind.h"
#include "inventory/bills/kvon_doc_dj.h"
#include "inventory/bills_ui/kvon_view_dj.h"
#include "ui/sys/clipboard_text.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using BenchTiming::Median;
using BenchTiming::ThreadCpu;
using Col = CKvonDocDj::Column;

constexpr int kRuns = 5;
constexpr int kFew = 1000;
constexpr int kMany = 16000;

// The clipboard text of `lines` whole lines of the sale's seven columns:
// the same kFew lines over and over, so that the longer paste looks up no
// item the shorter one does not and only the number of lines differs.
QString PastedText(const BenchBook::Masters& m, int lines)
{
    QString text;
    for (int n = 0; n < lines; ++n) {
        const int i = n % kFew;
        text += QStringLiteral("%1\t%2\t\t%3\t%4\t\t\n")
                    .arg(m.warehouses[i % m.warehouses.size()], m.items[(i * 97) % m.items.size()])
                    .arg(1 + i % 9)
                    .arg(10 + i % 50);
    }
    return text;
}

// The rows a paste of text gives, as "warehouse|item|quantity|price|amount".
using Rows = std::vector<QString>;

Rows RawRows(const QString& text)
{
    Rows rows;
    for (const QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        const QList<QStringView> cells = line.split(u'\t');
        const double amount = cells[3].toDouble() * cells[4].toDouble();
        rows.push_back(QStringList{cells[0].toString(), cells[1].toString(), cells[3].toString(), cells[4].toString(),
                                   QString::number(amount)}
                           .join(u'|'));
    }
    return rows;
}

Rows BillRows(CKvonViewDj& view, int lines)
{
    Rows rows;
    for (int r = 0; r < lines; ++r) {
        CGoodsBillEditor& e = view.Editor();
        rows.push_back(QStringList{e.Cell(r, Col::kWarehouse), e.Cell(r, Col::kItemCode), e.Cell(r, Col::kQuantity),
                                   e.Cell(r, Col::kPrice), QString::number(TextToDouble(e.Cell(r, Col::kAmount)))}
                           .join(u'|'));
    }
    return rows;
}

struct Side
{
    int lines = 0;
    QString text;
    Rows expected;
    bool equal = true;
};

// One paste into a new sale bill's first cell; its processor seconds.
double PasteOnce(CBenchSession& session, Side& side)
{
    CKvonDocDj* doc = session.NewBill(BILL_SALE);
    if (!doc) {
        std::fprintf(stderr, "no new sale bill\n");
        side.equal = false;
        return 0;
    }
    double seconds = 0;
    {
        CKvonViewDj view(doc);
        view.resize(1200, 700);
        view.InitView();
        CopyTextToClipboard(side.text, kClipFormatText);
        view.MoveToCell(0, 0, 0, FormArea::kText, 0, 0, true);
        // A paste that says anything left something out.
        CRecordingSink said;
        const double t0 = ThreadCpu();
        view.RunCommand(CommandId::EditPaste);
        seconds = ThreadCpu() - t0;
        if (!said.Texts().isEmpty())
            std::fprintf(stderr, "%d lines: %s\n", side.lines, qPrintable(said.Texts().join(u' ')));
        side.equal = side.equal && said.Texts().isEmpty() && BillRows(view, side.lines) == side.expected;
    }
    doc->OnCloseDocument();
    return seconds;
}

double RawOnce(Side& side)
{
    const double t0 = ThreadCpu();
    const Rows rows = RawRows(side.text);
    const double seconds = ThreadCpu() - t0;
    side.equal = side.equal && rows == side.expected;
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    BenchUseOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir temp;
    const QString folder = BenchArgs::Folder(temp);
    QDir(folder).mkpath(QStringLiteral("paste"));
    const QString book = folder + QStringLiteral("/paste/2026.chd");
    QFile::remove(book);
    BenchBook::Spec spec;
    spec.billLines = 0;
    BenchBook::Generate(book, spec);
    const BenchBook::Masters masters = BenchBook::MakeMasters(spec);
    CBenchSession session;
    if (!session.Open(book)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(book));
        return 1;
    }

    Side few, many;
    for (auto [side, lines] : {std::pair{&few, kFew}, std::pair{&many, kMany}}) {
        side->lines = lines;
        side->text = PastedText(masters, lines);
        side->expected = RawRows(side->text);
    }
    Side rawFew = few, rawMany = many;
    const std::vector<std::vector<double>> runs = BenchTiming::InterleavedRuns(
        kRuns, {[&] { return PasteOnce(session, few); }, [&] { return PasteOnce(session, many); },
                [&] { return RawOnce(rawFew); }, [&] { return RawOnce(rawMany); }});
    const double pasteFew = Median(runs[0]), pasteMany = Median(runs[1]);
    const double rawFewTime = Median(runs[2]), rawManyTime = Median(runs[3]);

    std::printf("Ctrl+V of whole lines into a new sale bill, processor time, medians of %d runs in turns\n\n", kRuns);
    std::printf("%-24s %12s %12s %9s  %s\n", "", "paste", "raw", "ratio", "figures");
    const auto row = [](const char* what, double paste, double raw, bool equal) {
        std::printf("%-24s %9.1f ms %9.2f ms %8.1fx  %s\n", what, paste * 1000, raw * 1000, raw > 0 ? paste / raw : 0.0,
                    equal ? "equal" : "DIFFERENT");
    };
    row("1,000 lines", pasteFew, rawFewTime, few.equal && rawFew.equal);
    row("16,000 lines", pasteMany, rawManyTime, many.equal && rawMany.equal);
    const double growth = pasteFew > 0 ? pasteMany / pasteFew : 0.0;
    const bool met = pasteFew > 0 && growth <= 20.0;
    std::printf("\n16,000 / 1,000 lines: %.1fx (goal: at most 20x for 16x the lines)  %s\n", growth,
                met ? "met" : "NOT MET");
    const bool equal = few.equal && many.equal && rawFew.equal && rawMany.equal;
    if (!equal)
        std::printf("FAILED: a paste gave other rows than the raw side\n");
    return equal ? 0 : 1;
}
