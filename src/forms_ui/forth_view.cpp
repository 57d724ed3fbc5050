/*
 * Binds the grid view to a CKvDoc: rows, widths, cell texts and the editable state come from the
 * document, and edits go back to it. InitLayout() copies the document's shape into the layout
 * before the base class finishes, and the drawing methods read the document afresh on each paint.
 * The totals row is drawn here in three parts, caption, values and column lines. Commands are
 * forwarded to the document, except New and Open, which close it and open the same form again. The
 * view does not own the document, and most methods accept a null one.
 */
#include "forms_ui/forth_view.h"

#include "core/text/number_format.h"
#include "core/text/number_text.h"
#include "forms/form_host.h"
#include "forms/form_services.h"
#include "forms/grid_totals.h"
#include "forms/kv_doc.h"
#include "forms/kv_doc_template.h"
#include "forms_ui/form_ui_host.h"
#include "forms_ui/form_view_commands.h"
#include "forms_ui/grid_line.h"
#include "ui/frame/kv_command_table.h"
#include "ui/sys/colours.h"
#include "ui/sys/print_scale.h"

#include <QListWidget>
#include <QPainter>
#include <QPointer>

namespace {
constexpr int kNew = CommandId::FileNew;
constexpr int kOpen = CommandId::FileOpen;

bool IsPerPageSums(const CKvDoc& doc)
{
    // Either the form's entry or its template can ask for sums by page; one of them is enough.
    return doc.FormEntry().bPageSum != 0 || doc.FormTemplate().m_bPageSum != 0;
}
} // namespace

CForthView::CForthView(CKvDoc* doc, QWidget* parent) : CThirdView(parent), m_pDoc(doc) {}

void CForthView::InitLayout()
{
    if (m_pDoc) {
        // The document's totals stay: it keeps them for its rows and
        // columns as they are (opening kept them over every row).
        m_pDoc->UpdateReadOnly();
        m_layout.left = m_layout.top = m_layout.right = m_layout.bottom = 10;
        Cursor().editable = !m_pDoc->IsReadOnlyNow();
        // A document without rows still gets one body row to show. GetCellData() checks against
        // the real row count, so that row reads as blank.
        m_layout.bodyRows = std::max(m_pDoc->GetRowCount(), 1);
        if (m_pDoc->Columns().ShownCount() > 0)
            SetColumnWidths(m_pDoc->Columns().ShownWidths());
        // An editable form shows the information box for its messages; the
        // box starts empty either way.
        IFormHost* host = FormServices::Host();
        if (host && Cursor().editable && NeedsInfoBox())
            host->ShowInfoBox(true);
        if (QListWidget* list = GetInfoBoxList())
            list->clear();
    }
    CThirdView::InitLayout();
}

QListWidget* CForthView::GetInfoBoxList() const
{
    // The list exists only behind a CFormUiHost. With no host, or one of another type, the cast
    // gives null and callers get no list.
    auto* host = dynamic_cast<CFormUiHost*>(FormServices::Host());
    return host ? host->InfoBoxList() : nullptr;
}

void CForthView::AppendRows(int n)
{
    if (m_pDoc)
        m_pDoc->AppendRows(n);
}

void CForthView::InsertDeleteRows(int position, int lastRow, int count)
{
    if (m_pDoc)
        m_pDoc->InsertDeleteRows(position, lastRow, count);
}

void CForthView::GetCellData(int row, int column, const QString& area, QString& text, QString& mask, int& limit,
                             int& limit2, bool entering)
{
    // The grid may ask for cells the document does not have, such as the single row shown for an
    // empty document. Body cells are checked by row and column, note fields against the field
    // count of their row.
    const bool valid = m_pDoc
                       && ((area == FormArea::kText && row >= 0 && row < m_pDoc->GetRowCount() && column >= 0
                            && column < m_pDoc->Columns().ShownCount())
                           || (area == FormArea::kHead && column < m_pDoc->HeadNotes().FieldCount(row))
                           || (area == FormArea::kFoot && column < m_pDoc->TailNotes().FieldCount(row)));
    if (!valid) {
        text.clear();
        // A cell outside the document reads as an empty string with both limits zero, so the
        // caller's variables are set on every path.
        mask = QStringLiteral("STRING");
        limit = limit2 = 0;
        return;
    }
    m_pDoc->GetCellData(row, column, area, text, mask, limit, limit2, entering);
}

void CForthView::SetCellData(int row, int column, const QString& area, const QString& text)
{
    if (m_pDoc)
        m_pDoc->SetCellData(row, column, area, text);
}

void CForthView::DrawCell(QPainter* p, int row, int column, const QString& area)
{
    if (!m_pDoc)
        return;
    const bool field = area == FormArea::kHead || area == FormArea::kFoot;
    // When overprinting, a note field is printed only if its place in the template's list is found
    // and marked as used. On the screen and in normal printing this test is skipped.
    if (field && IsPrinting() && IsOverprint()) {
        const int k = m_pDoc->NoteRows(area != FormArea::kHead).Position(row, column);
        if (k < 0 || k >= m_pDoc->FormTemplate().m_aHeadNotes.size() || !m_pDoc->FormTemplate().m_aHeadNotes[k].bIsUse)
            return;
    }
    // A derived view can draw the cell itself by returning true here; the standard drawing below
    // is then left out.
    if (DrawTextCell(p, row, column, area))
        return;
    if (area == FormArea::kText) {
        if (row >= m_pDoc->GetRowCount() || column >= m_pDoc->Columns().ShownCount())
            return;
        QString text = m_pDoc->Rows().cell(row, column);
        // Columns are counted here as shown, while type, decimals and alignment are kept by
        // template position, so the index is converted first.
        const int t = m_pDoc->Columns().TemplatePosition(column);
        // Number cells are stored as text; they are parsed and formatted again with the column's
        // lowest and highest number of decimals.
        if (m_pDoc->Columns().IsNumber(t))
            text = FormatNumber(TextToDouble(text), 0, m_pDoc->Columns().LessDecimals(t),
                                m_pDoc->Columns().MoreDecimals(t));
        OutputCellText(row, column, p, text, m_pDoc->Columns().Align(t), FormArea::kText, 0);
        return;
    }
    if (field) {
        if (column >= m_layout.FieldCount(area, row))
            return;
        OutputCellText(row, column, p, m_pDoc->NoteRows(area != FormArea::kHead).Text(row, column),
                       QStringLiteral("FIELD"), area, 0);
    }
}

void CForthView::DrawPageExtras(QPainter* p)
{
    // The values go before the base class's extras and the column lines after them, so the lines
    // end up on top.
    if (m_layout.totalsRows > 0)
        DrawTotals(p);
    CThirdView::DrawPageExtras(p);
    if (m_layout.totalsRows > 0)
        DrawTotalsLines(p);
}

void CForthView::DrawNotes(QPainter* p)
{
    if (m_layout.totalsRows > 0)
        DrawTotalsRow(p);
    CThirdView::DrawNotes(p);
}

const CFormTemplate* CForthView::GetFormTemplate()
{
    return m_pDoc ? &m_pDoc->FormTemplate() : nullptr;
}

CDaoDatabase* CForthView::PageSetDatabase()
{
    return m_pDoc ? m_pDoc->Database() : nullptr;
}

CFormSystemFields::Session CForthView::SessionValues() const
{
    // The base values stand when there is no document; otherwise the five session fields are
    // overwritten from the document's current session.
    CFormSystemFields::Session s = CThirdView::SessionValues();
    if (!m_pDoc)
        return s;
    const CKvSession session = m_pDoc->CurrentSession();
    s.unitName = session.UnitName();
    s.supervisor = session.Supervisor();
    s.operatorName = session.OperatorName();
    s.operatorNo = session.OperatorNo();
    s.fileYear = session.Year();
    return s;
}

void CForthView::DrawTotalsRow(QPainter* p)
{
    DrawTotalsCaption(p);
    DrawTotalsLines(p);
}

void CForthView::DrawTotalsCaption(QPainter* p)
{
    if (!m_pDoc)
        return;
    const int column = CGridTotals::CaptionColumn(*m_pDoc);
    if (column < 0)
        return;
    // The running caption matches DrawTotals(): on paper without page sums the figures add up from
    // the first row of the form, not of the page.
    const bool running = IsPrinting() && !IsPerPageSums(*m_pDoc);
    OutputCellText(0, column, p, CGridTotals::CaptionText(m_pDoc->Columns().ShownWidth(column), running),
                   QStringLiteral("MID"), FormArea::kFormFoot, 0);
}

void CForthView::DrawTotalsLines(QPainter* p)
{
    if (!m_pDoc)
        return;
    // The caller's pen is put back at the end, as the code that draws next may rely on it.
    p->save();
    p->setPen(QPen(ToQColor(m_PageSet.FormLine), GetPrintScale(p->device()), Qt::SolidLine, Qt::FlatCap));
    for (int s = 0; s < m_pDoc->Columns().ShownCount(); ++s)
        if (CGridTotals::IsTotalColumn(*m_pDoc, s))
            DrawTotalsColumnLines(s, p);
    p->restore();
}

void CForthView::DrawTotalsColumnLines(int column, QPainter* p)
{
    if (IsOverprint() && IsPrinting())
        return;
    const CGridGeometry& g = Geometry();
    const int top = g.RowLineY(0, FormArea::kFormFoot);
    const int bottom = g.RowLineY(1, FormArea::kFormFoot);
    // A total column is closed on both sides; neighbouring total columns draw their shared line
    // twice at the same place.
    for (int x : {g.ColumnLineX(column), g.ColumnLineX(column + 1)})
        GridLine::Draw(p, x, top, x, bottom);
}

void CForthView::DrawTotals(QPainter* p)
{
    if (!m_pDoc)
        return;
    const CGridGeometry& g = Geometry();
    int first = 0;
    int end = m_layout.bodyRows;
    // On the screen the totals cover every body row. On paper with 45 rows, 10 to a page and
    // scrollRow 20, end is min(30, 45) = 30: page sums add rows 20 to 29, running sums rows 0 to
    // 29. For scrollRow 40 the end is cut to 45.
    if (g.Printing()) {
        first = g.Surface().scrollRow;
        end = std::min(first + g.RowsPerPage(), m_layout.bodyRows);
        if (!IsPerPageSums(*m_pDoc))
            first = 0;
    }
    DrawTotalsValues(m_pDoc->GetTotals(first, end), p);
}

void CForthView::RedrawTotals()
{
    // The document keeps its totals, so they must be dropped before the repaint, or the old
    // figures would be drawn again.
    if (m_pDoc)
        m_pDoc->InvalidateTotals();
    viewport()->update();
}

void CForthView::DrawTotalsValues(const QStringList& totals, QPainter* p)
{
    // The list may be shorter than the shown columns, so both lengths bound the loop. A column
    // whose total kind is 0 gets no figure.
    for (int s = 0; s < m_pDoc->Columns().ShownCount() && s < totals.size(); ++s) {
        const int t = m_pDoc->Columns().TemplatePosition(s);
        if (!CGridTotals::IsTotalColumn(*m_pDoc, s) || m_pDoc->Columns().TotalKind(t) == 0)
            continue;
        OutputCellText(0, s, p, CGridTotals::Display(*m_pDoc, s, totals[s]), QStringLiteral("RIGHT"),
                       FormArea::kFormFoot, 0);
    }
}

void CForthView::AddCommands(CKvCommandTable& table)
{
    // The base class registers its commands first; those below are added to the same table.
    CThirdView::AddCommands(table);
    // New is offered only while the form can be edited, Open whenever there is a document.
    AddCommand(
        table, kNew, [this] { ReopenForm(kNew); }, [this] { return m_pDoc && Cursor().editable; });
    AddCommand(table, kOpen, [this] { ReopenForm(kOpen); }, [this] { return m_pDoc != nullptr; });
    // The document's own commands.
    for (int id : {CommandId::FileClose, CommandId::Properties, CommandId::SaveAsText})
        AddCommand(
            table, id, [this, id] { m_pDoc->OnCommand(id); },
            [this, id] { return m_pDoc && m_pDoc->IsCommandEnabled(id); });
    // A save may change what the view shows (the number a bill was stored
    // under when another program took its own): shown as soon as it ends.
    for (int id : {CommandId::FileSave, CommandId::FileSaveAs})
        AddCommand(
            table, id,
            [this, id] {
                m_pDoc->OnCommand(id);
                viewport()->update();
            },
            [this, id] { return m_pDoc && m_pDoc->IsCommandEnabled(id); });
}

void CForthView::ReopenForm(int command)
{
    CKvDoc* doc = m_pDoc;
    if (!doc)
        return;
    // The entry and the template are copied out before closing, because the close command can
    // destroy the document, and this view with it.
    const CFormEntry entry = doc->FormEntry();
    CKvDocTemplate* docTemplate = doc->GetDocTemplate();
    QPointer<CForthView> self(this);
    doc->OnCommand(CommandId::FileClose);
    // Cancel on the save question keeps the document: nothing new opens.
    if (docTemplate && docTemplate->GetDocuments().contains(doc))
        return;
    // If the view outlived the document, its pointer is cleared so that later paints and enable
    // checks find no document.
    if (self)
        self->m_pDoc = nullptr;
    // A disabled entry is not opened again, and an open-only entry cannot be reopened by New. The
    // form is then simply left closed.
    if (!docTemplate || !entry.bEnabled || (command == kNew && entry.bOpenOnly))
        return;
    docTemplate->OpenForm(entry, command == kOpen ? 1 : 0, true, false);
}
