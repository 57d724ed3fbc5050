#include "forms_ui/third_view.h"

#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/calendar/local_date.h"
#include "core/print/list_page_model.h"
#include "core/session/kv_env.h"
#include "forms/form_head_note.h"
#include "forms/form_page_setup.h"
#include "forms/kv_doc.h"
#include "forms_ui/form_print_job.h"
#include "forms_ui/form_view_commands.h"
#include "forms_ui/pagesetup/form_page_setup_dlg.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/wait_popup.h"
#include "ui/print/app_printer.h"
#include "ui/print/qt_grid_metrics.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <tuple>

#include <optional>

namespace {

CThirdView::PageSetupRunner& PageSetupRunnerSlot()
{
    static CThirdView::PageSetupRunner runner;
    return runner;
}

// Printer dots per inch to pixels per 0.1 mm.
constexpr double kDotsPerTenthMm = 0.003937824;

} // namespace

// ---- Notes and system fields ---------------------------------------------------

void CThirdView::DrawNotes(QPainter* p)
{
    if (!m_bTemplateLayout || Geometry().RowsPerPage() < 1)
        return;
    OutputAreaText(0, p, m_FormTemplate.sFna, QStringLiteral("MID"), FormArea::kTopic);
    // The head and foot notes are drawn once, with the page's extras, which
    // every page draws after this.
    DrawHeadingBoxes(p);
}

void CThirdView::DrawPageExtras(QPainter* p)
{
    if (m_bTemplateLayout)
        DrawPrintNotes(p);
}

void CThirdView::OutputAreaText(int row, QPainter* p, const QString& text, const QString& align,
                                const QString& area)
{
    DrawAreaText(row, p, text, align, area);
}

void CThirdView::DrawPrintNotes(QPainter* p)
{
    const bool overprinting = IsPrinting() && m_bOverprint;
    QList<CFormHeadNote> notes;
    for (const CFormHeadNote& stored : m_FormTemplate.m_aHeadNotes) {
        CFormHeadNote note = stored;
        FillSystemNoteField(p, note);
        FormatNoteField(note);
        if (note.sWords.isEmpty() || note.bIsSystem != 0 || (overprinting && !note.bIsUse))
            continue;
        notes.append(note);
    }
    // Each note row in the order along it. The paper's font may take more
    // of the page than the screen's does of the window: a note whose text
    // would run into the next pushes that one on, in thousandths of the
    // page's width between its margins as the notes are placed.
    std::stable_sort(notes.begin(), notes.end(), [](const CFormHeadNote& a, const CFormHeadNote& b) {
        return std::tie(a.bIsTail, a.nRow, a.nColPecent) < std::tie(b.bIsTail, b.nRow, b.nColPecent);
    });
    const CGridGeometry& g = Geometry();
    int left = 0, top = 0, right = 0, bottom = 0;
    g.Margins(left, top, right, bottom);
    const double usable = std::max(g.PageSize().width() - left - right, 1);
    const auto thousandths = [usable](int width) { return int(std::ceil(width * 1000.0 / usable)); };
    for (qsizetype first = 0; first < notes.size();) {
        qsizetype end = first;
        QList<int> starts, widths;
        const QString area = notes[first].bIsTail ? FormArea::kFoot : FormArea::kHead;
        const QFontMetrics metrics(GetAreaFont(area, g.Printing()), p->device());
        for (; end < notes.size() && notes[end].bIsTail == notes[first].bIsTail && notes[end].nRow == notes[first].nRow;
             ++end) {
            starts.append((notes[end].nColPecent % 100) * 10);
            widths.append(thousandths(metrics.horizontalAdvance(notes[end].sWords)));
        }
        const QList<int> placed = KeepNotesApart(starts, widths, thousandths(metrics.horizontalAdvance(u' ')));
        for (qsizetype k = first; k < end; ++k)
            OutputCellText(notes[k].nRow, placed[k - first], p, notes[k].sWords, QStringLiteral("PERCENT"), area, 0);
        first = end;
    }
}

void CThirdView::FillSystemNoteField(QPainter* p, CFormHeadNote& note)
{
    if (CFormSystemFields::IsPageNumberField(note.sNote)) {
        FillPageNumberField(p, note);
        return;
    }
    if (CFormSystemFields::IsSessionField(note.sNote))
        CFormSystemFields::Fill(note, SessionValues());
}

void CThirdView::FillPageNumberField(QPainter*, CFormHeadNote& note)
{
    const QString pattern = note.sWords;
    const CGridGeometry& g = Geometry();
    note.sWords = CFormSystemFields::PageNumberText(note.sNote, pattern, g.Printing(), m_bOverprint,
                                                    g.Surface().scrollRow, g.RowsPerPage(), m_layout.bodyRows);
}

CFormSystemFields::Session CThirdView::SessionValues() const
{
    CFormSystemFields::Session s;
    s.today = KvComputerDate();
    if (CKvApp* app = KvApp()) {
        CKvEnv& env = app->GetEnv();
        s.unitName = env.GetUnitName();
        s.supervisor = env.GetSupervisor();
        s.operatorName = env.GetOperatorName();
        s.operatorNo = env.GetOperatorNo();
        s.fileYear = env.GetYear();
    }
    return s;
}

// ---- Commands -----------------------------------------------------------------

void CThirdView::AddCommands(CKvCommandTable& table)
{
    CSecondView::AddCommands(table);
    AddCommand(table, CommandId::FilePrint, [this] {
        FilePrint(false);
        viewport()->repaint();
    }, {});
    AddCommand(table, CommandId::FilePrintDirect, [this] { FilePrint(true); }, {});
    AddCommand(table, CommandId::Overprint, [this] {
        m_bOverprint = true;
        FilePrint(false);
        m_bOverprint = false;
        viewport()->update();
    }, {});
    AddCommand(table, CommandId::FilePrintPreview, [this] { FilePrintPreview(false); }, {});
    AddCommand(table, CommandId::OverprintPreview, [this] { FilePrintPreview(true); }, {});
    AddCommand(
        table, CommandId::OddPages, [this] { m_nOddEven = m_nOddEven == 1 ? 0 : 1; }, {}, [this] { return m_nOddEven == 1; });
    AddCommand(
        table, CommandId::EvenPages, [this] { m_nOddEven = m_nOddEven == 2 ? 0 : 2; }, {}, [this] { return m_nOddEven == 2; });
    AddCommand(table, CommandId::FilePageSetup, [this] { OnPageSetup(); }, {});
}

// ---- Printing -------------------------------------------------------------------

bool CThirdView::PreparePrintJob(CPrintInfo& info, CGridSurface& paper)
{
    std::optional<CWaitPopup> wait(std::in_place);
    auto error = [&wait](const QString& text) {
        wait.reset();
        KvMessageBox(text, MsgIcon::Error);
    };

    // The sheet in portrait, short side first.
    const bool landscape = m_PageSet.PageCopies == 0;
    int width = landscape ? m_PageSet.PageLength : m_PageSet.PageWidth;
    int length = landscape ? m_PageSet.PageWidth : m_PageSet.PageLength;
    int xDpi = 0, yDpi = 0;
    if (!AppPrinter().SetPrinterPaper(width, length, xDpi, yDpi)) {
        error(QStringLiteral("未安装打印机！"));
        return false;
    }
    QPrinter* printer = AppPrinter().Printer();
    // A printer that lists no papers reports no resolution: take its own.
    if (xDpi <= 0 && printer)
        xDpi = printer->logicalDpiX();
    if (yDpi <= 0 && printer)
        yDpi = printer->logicalDpiY();

    paper = CGridSurface();
    paper.printing = true;
    paper.mx = AppPrinter().PrintableOffsetX();
    paper.my = AppPrinter().PrintableOffsetY();
    const int margins[4] = {m_PageSet.PageLeft, m_PageSet.PageTop, m_PageSet.PageRight, m_PageSet.PageBottom};
    const QString warning = ListPage::MarginWarning(margins, paper.mx, paper.my);
    if (!warning.isEmpty()) {
        error(warning);
        wait.emplace();
    }

    m_layout.hScale = xDpi * kDotsPerTenthMm;
    m_layout.vScale = yDpi * kDotsPerTenthMm;
    m_layout.fontScale = yDpi * 0.01;
    m_metrics->Reset();

    OnBeforePrinting();

    const int pages = MakeGeometry(paper).PageCount();
    if (pages == 0) {
        error(QStringLiteral("行距太大，或纸张太小！"));
        return false;
    }
    if (pages > m_layout.bodyRows)
        return false;

    info.m_nMinPage = 1;
    info.m_nMaxPage = pages;
    AppPrinter().SetLandscape(landscape);
    return true;
}

bool CThirdView::FilePrint(bool direct)
{
    CFormPrintJob job(this);
    return job.Print(direct ? CommandId::FilePrintDirect : CommandId::FilePrint);
}

void CThirdView::FilePrintPreview(bool overprint)
{
    if (overprint)
        m_bOverprint = true;
    CFormPrintJob job(this);
    job.Preview(KvMainWindow());
    OnEndPrintPreview();
}

void CThirdView::OnEndPrintPreview()
{
    m_bOverprint = false;
    UpdateScrollSizes(true);
}

// ---- Page set-up ------------------------------------------------------------------

CThirdView::PageSetupRunner CThirdView::SetPageSetupRunner(PageSetupRunner runner)
{
    PageSetupRunner previous = PageSetupRunnerSlot();
    PageSetupRunnerSlot() = std::move(runner);
    return previous;
}

void CThirdView::OnPageSetup()
{
    m_PageSet.Widths = QList<qint32>(m_layout.widths.begin(), m_layout.widths.end());
    CPageSet copy = m_PageSet;
    CFormPageSetupDlg dlg(&copy, m_nTemplateId, KvMainWindow());
    const PageSetupRunner& runner = PageSetupRunnerSlot();
    const bool ok = (runner ? runner(dlg) : dlg.exec()) == QDialog::Accepted;
    if (ok && copy != m_PageSet) {
        m_PageSet = copy;
        m_metrics->Reset();
        UpdateScrollSizes(true);
    }
    if (m_bEditable)
        viewport()->update();
    if (!ok)
        return;
    m_PageSet = copy;
    m_PageSet.FieldMode = m_strFieldMode;
    SyncColumnWidths();
    if (CDaoDatabase* db = PageSetDatabase())
        CFormPageSetup::SaveSettings(db, m_nTemplateId, m_PageSet, m_FormTemplate.sFna, GetFormTemplate() != nullptr);
}
