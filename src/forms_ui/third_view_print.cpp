/*
 * Draws the title, labels and system fields of a form view and runs its printing, preview and page
 * set-up. The print commands set the overprint flag where needed and hand over to CFormPrintJob,
 * while PreparePrintJob turns the page settings into a paper surface and a page range. Drawing and
 * printing share m_layout, m_PageSet and m_metrics, so a change of scales or settings is followed
 * by a reset of the metrics before anything is measured again.
 */
#include "forms_ui/third_view.h"

#include "core/app/message_sink.h"
#include "core/calendar/local_date.h"
#include "core/print/list_page_model.h"
#include "forms/form_head_note.h"
#include "forms/form_page_setup.h"
#include "forms/form_print_notes.h"
#include "forms/form_print_pages.h"
#include "forms/form_print_sheet.h"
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

#include <optional>

namespace {

CThirdView::PageSetupRunner& PageSetupRunnerSlot()
{
    static CThirdView::PageSetupRunner runner;
    return runner;
}

} // namespace

// ---- Notes and system fields ---------------------------------------------------

void CThirdView::DrawNotes(QPainter* p)
{
    if (!IsTemplateLayout() || Geometry().RowsPerPage() < 1)
        return;
    OutputAreaText(0, p, FormTemplate().sFna, QStringLiteral("MID"), FormArea::kTopic);
    // The head and foot notes are drawn once, with the page's extras, which
    // every page draws after this.
    DrawHeadingBoxes(p);
}

void CThirdView::DrawPageExtras(QPainter* p)
{
    if (IsTemplateLayout())
        DrawPrintNotes(p);
}

void CThirdView::OutputAreaText(int row, QPainter* p, const QString& text, const QString& align,
                                const QString& area)
{
    DrawAreaText(row, p, text, align, area);
}

void CThirdView::DrawPrintNotes(QPainter* p)
{
    QList<CFormHeadNote> filled;
    for (const CFormHeadNote& stored : FormTemplate().m_aHeadNotes) {
        // A copy is filled, so the template keeps its pattern, such as that of the page number,
        // for the next page.
        CFormHeadNote note = stored;
        FillSystemNoteField(p, note);
        FormatNoteField(note);
        filled.append(note);
    }
    const CGridGeometry& g = Geometry();
    int left = 0, top = 0, right = 0, bottom = 0;
    g.Margins(left, top, right, bottom);
    // The width between the margins: a page 800 wide with margins of 60 and 40 leaves 700. At
    // least 1 is kept, so margins wider than the page do not give zero or a negative width.
    const double usable = std::max(g.PageSize().width() - left - right, 1);
    // Each side's font is measured in the printed page's resolution.
    std::optional<QFontMetrics> fonts[2];
    // Each font is made on the first text of its side and reused for the rest; index 0 is the
    // head, 1 the foot.
    const auto width = [&](bool tail, const QString& text) {
        std::optional<QFontMetrics>& font = fonts[tail ? 1 : 0];
        if (!font)
            font.emplace(GetAreaFont(tail ? FormArea::kFoot : FormArea::kHead, g.Printing()), p->device());
        return font->horizontalAdvance(text);
    };
    // Both conditions are needed: on the screen the overprint flag does not reduce the labels.
    const bool overprinting = IsPrinting() && IsOverprint();
    for (const CFormPrintNotes::Placed& note :
         CFormPrintNotes::Place(CFormPrintNotes::Printed(filled, overprinting), usable, width))
        OutputCellText(note.row, note.position, p, note.text, QStringLiteral("PERCENT"),
                       note.tail ? FormArea::kFoot : FormArea::kHead, 0);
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
    // The pattern is taken out first, because the same member receives the finished text.
    const QString pattern = note.sWords;
    const CGridGeometry& g = Geometry();
    note.sWords = CFormSystemFields::PageNumberText(note.sNote, pattern, g.Printing(), IsOverprint(),
                                                    g.Surface().scrollRow, g.RowsPerPage(), m_layout.bodyRows);
}

CFormSystemFields::Session CThirdView::SessionValues() const
{
    CFormSystemFields::Session s;
    s.today = KvComputerDate();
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
    AddCommand(table, CommandId::Overprint,
               [this] {
                   // The flag has to be up while the job draws, since DrawPrintNotes and the page
                   // number read it, and it is taken back as soon as FilePrint returns.
                   SetOverprint(true);
                   FilePrint(false);
                   SetOverprint(false);
                   viewport()->update();
               },
               {});
    AddCommand(table, CommandId::FilePrintPreview, [this] { FilePrintPreview(false); }, {});
    AddCommand(table, CommandId::OverprintPreview, [this] { FilePrintPreview(true); }, {});
    // Odd and even pages share one variable, so their check marks exclude each other.
    AddCommand(
        table, CommandId::OddPages,
        [this] { m_nOddEven = CFormPrintPages::Toggled(m_nOddEven, CFormPrintPages::OddPages); }, {},
        [this] { return m_nOddEven == CFormPrintPages::OddPages; });
    AddCommand(
        table, CommandId::EvenPages,
        [this] { m_nOddEven = CFormPrintPages::Toggled(m_nOddEven, CFormPrintPages::EvenPages); }, {},
        [this] { return m_nOddEven == CFormPrintPages::EvenPages; });
    AddCommand(table, CommandId::FilePageSetup, [this] { OnPageSetup(); }, {});
}

// ---- Printing -------------------------------------------------------------------

bool CThirdView::PreparePrintJob(CPrintInfo& info, CGridSurface& paper)
{
    // Held in an optional so that the popup can be taken down before a message and put up again
    // when the work goes on.
    std::optional<CWaitPopup> wait(std::in_place);
    auto error = [&wait](const QString& text) {
        wait.reset();
        KvMessageBox(text, MsgIcon::Error);
    };

    const CFormPrintSheet sheet(m_PageSet);
    int width = sheet.Width();
    int length = sheet.Length();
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

    // The surface starts from default values, so nothing of an earlier job stays in the caller's
    // object. The printable offsets are read after SetPrinterPaper has set the paper.
    paper = CGridSurface();
    paper.printing = true;
    paper.mx = AppPrinter().PrintableOffsetX();
    paper.my = AppPrinter().PrintableOffsetY();
    const int margins[4] = {m_PageSet.PageLeft, m_PageSet.PageTop, m_PageSet.PageRight, m_PageSet.PageBottom};
    // A margin warning does not end the job: the message is shown, then the popup returns and the
    // preparation continues.
    const QString warning = ListPage::MarginWarning(margins, paper.mx, paper.my);
    if (!warning.isEmpty()) {
        error(warning);
        wait.emplace();
    }

    // The scales are set and the metrics reset before the geometry is made, so that the page count
    // below rests on the printer's resolution and not on the screen's.
    CFormPrintSheet::SetPrinterScales(m_layout, xDpi, yDpi);
    m_metrics->Reset();

    // Called before the pages are counted, so a change it makes to the layout is included in the
    // count.
    OnBeforePrinting();

    const int pages = MakeGeometry(paper).PageCount();
    const CFormPrintSheet::PageCheck check = CFormPrintSheet::CheckPageCount(pages, m_layout.bodyRows);
    if (check == CFormPrintSheet::NoPage) {
        error(QStringLiteral("行距太大，或纸张太小！"));
        return false;
    }
    if (check == CFormPrintSheet::TooManyPages)
        return false;

    // The page range is filled only for an accepted job: 12 pages give the range 1 to 12. The
    // surface has been written by then, even when the job is refused.
    info.m_nMinPage = 1;
    info.m_nMaxPage = pages;
    AppPrinter().SetLandscape(sheet.IsLandscape());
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
        SetOverprint(true);
    CFormPrintJob job(this);
    job.Preview(KvMainWindow());
    OnEndPrintPreview();
}

void CThirdView::OnEndPrintPreview()
{
    // Clears the flag after a plain preview too, where it does no harm to set it to false again.
    SetOverprint(false);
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
    // The present column widths go into the settings before the copy is made, so the dialog shows
    // them and the comparison below finds only what the dialog changed.
    m_PageSet.Widths = QList<qint32>(m_layout.widths.begin(), m_layout.widths.end());
    CPageSet copy = m_PageSet;
    CFormPageSetupDlg dlg(&copy, TemplateId(), KvMainWindow());
    const PageSetupRunner& runner = PageSetupRunnerSlot();
    // A runner that is set answers in place of the dialog's own loop; the dialog object is made in
    // both cases.
    const bool ok = (runner ? runner(dlg) : dlg.exec()) == QDialog::Accepted;
    // Only a real change costs new metrics and scroll sizes.
    if (ok && copy != m_PageSet) {
        m_PageSet = copy;
        m_metrics->Reset();
        UpdateScrollSizes(true);
    }
    if (Cursor().editable)
        viewport()->update();
    // After a cancel nothing is saved, and the copy with its edits is dropped.
    if (!ok)
        return;
    m_PageSet = copy;
    // The field mode is the view's own and is written over whatever the copy carried, before the
    // settings are saved.
    m_PageSet.FieldMode = FieldMode();
    SyncColumnWidths();
    // OK saves even when nothing was changed. Without a database the settings apply to this view
    // only.
    if (CDaoDatabase* db = PageSetDatabase())
        CFormPageSetup::SaveSettings(db, TemplateId(), m_PageSet, FormTemplate().sFna, GetFormTemplate() != nullptr);
}
