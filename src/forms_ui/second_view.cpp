/*
 * Lays out and draws a grid from a form template: InitLayout takes the area row counts, the
 * columns and the page settings key from it, and the drawing methods take the title, notes and
 * heading words from it. Notes and cells are drawn through DrawCellText, which treats labels
 * placed by position apart from text aligned in a cell. For runs of body cells, m_cellRun
 * remembers the painter's font area and pen between calls, so it has to match what the painter
 * really holds.
 */
#include "forms_ui/second_view.h"

#include "forms/kv_doc.h"
#include "forms_ui/grid_line.h"
#include "forms_ui/shaped_text.h"
#include "ui/print/qt_grid_metrics.h"
#include "ui/sys/colours.h"
#include "ui/sys/print_scale.h"

#include <QPainter>

#include <algorithm>

CSecondView::CSecondView(QWidget* parent) : CKvFormView(parent) {}

void CSecondView::InitLayout()
{
    m_bTemplateLayout = true;
    m_layout.linesFromHeadings = false;
    // The template is read only while it has no columns, so one that is already filled is kept and
    // not loaded again.
    if (m_FormTemplate.m_aColumns.isEmpty() && PageSetDatabase()) {
        m_FormTemplate.Attach(PageSetDatabase(), TemplateId(), 0);
        m_FormTemplate.Load();
        m_FormTemplate.ReadColumns();
        m_FormTemplate.ReadTopWords();
        m_FormTemplate.ReadHeadNotes();
    }
    // Without columns or heading rows, the counts, widths and page settings stay as they were.
    if (m_FormTemplate.m_aColumns.isEmpty() || m_FormTemplate.nTopNum < 1)
        return;
    SetAreaCounts(m_layout.bodyRows, m_FormTemplate.nTopNum, m_layout.totalsRows,
                  m_FormTemplate.GetNoteRowCount(0, false), m_FormTemplate.GetNoteRowCount(1, false));
    // Every column starts with width 8, so three columns give {8, 8, 8}. The field mode is set
    // before the page settings load because it is part of their key.
    SetColumnWidths(QList<int>(m_FormTemplate.m_aColumns.size(), 8));
    SetFieldMode(QString::number(m_FormTemplate.nForm));
    if (CDaoDatabase* db = PageSetDatabase())
        m_PageSet.Load(db, TemplateId(), FieldMode());
    SyncColumnWidths();
}

void CSecondView::DrawNotes(QPainter* p)
{
    DrawTitleAndNotes(p);
}

void CSecondView::DrawTitleAndNotes(QPainter* p)
{
    if (!m_bTemplateLayout || Geometry().RowsPerPage() < 1)
        return;
    DrawAreaText(0, p, m_FormTemplate.sFna, QStringLiteral("MID"), FormArea::kTopic);
    for (const CFormHeadNote& stored : m_FormTemplate.m_aHeadNotes) {
        // The note is formatted in a copy, so drawing does not alter the template's own note.
        CFormHeadNote note = stored;
        FormatNoteField(note);
        // For PERCENT the column argument carries a position, not a column index: 35 is passed as
        // 350, and 100 wraps to 0.
        if (!note.sWords.isEmpty() && note.bIsUse)
            DrawCellText(note.nRow, (note.nColPecent % 100) * 10, p, note.sWords, QStringLiteral("PERCENT"),
                         note.bIsTail ? FormArea::kFoot : FormArea::kHead, 0);
    }
    DrawHeadingBoxes(p);
}

void CSecondView::DrawHeadingBoxes(QPainter* p)
{
    const CGridGeometry& g = Geometry();
    const int n = m_layout.ColumnCount();
    const int pw = GetPrintScale(p->device());
    for (const CFormTopWord& word : m_FormTemplate.m_aTopWords) {
        // A word whose columns lie beyond the shown ones is clipped to them.
        const int c1 = std::clamp(word.nCol1 - 1, 0, n);
        const int c2 = std::clamp(word.nCol2, 0, n);
        if (c2 <= c1)
            continue;
        const int left = g.ColumnLineX(c1);
        const int right = g.ColumnLineX(c2);
        const int top = g.RowLineY(word.nRow1 - 1, FormArea::kFormHead);
        const int bottom = g.RowLineY(word.nRow2, FormArea::kFormHead);
        p->save();
        p->setPen(QPen(ToQColor(m_PageSet.FormLine), pw, Qt::SolidLine, Qt::FlatCap));
        // Only the left and top edges are drawn here, and neither at coordinate 0.
        if (left > 0)
            GridLine::Draw(p, left, top, left, bottom);
        if (top > 0)
            GridLine::Draw(p, left, top, right, top);
        p->restore();
        DrawBoxWords(p, QRect(left, top, right - left, bottom - top), word.sWords, QStringLiteral("MID"),
                     FormArea::kFormHead);
    }
}

void CSecondView::DrawCellText(int row, int column, QPainter* p, const QString& text, const QString& align,
                               const QString& area, int yOffset)
{
    const CGridGeometry& g = Geometry();
    const bool printing = g.Printing();
    const bool field = align == QLatin1String("FIELD");
    const bool label = field || align == QLatin1String("PERCENT");
    // Within a run of body cells the painter is saved around the run, not
    // around each cell.
    const bool run = m_cellRun.active && !printing && !label;
    // Outside a run each call saves and restores the painter. Inside one, font and pen are set
    // only when they differ from the last cell's, so other code that changes them during a run
    // must update m_cellRun too.
    if (!run) {
        p->save();
        p->setFont(GetAreaFont(area, printing));
    } else if (m_cellRun.fontArea != area) {
        p->setFont(GetAreaFont(area, printing));
        m_cellRun.fontArea = area;
    }
    if (label) {
        // A note field is coloured like a cell: by its position in its note
        // row; a label takes the area's colour. Both sit in their row's band
        // (inside the frame's thick lines); a field's text stays inside its
        // field.
        const int x = g.FieldLeft(column, area, row, field);
        p->setPen(ToQColor(field ? GetCellTextColor(column, row, area) : GetAreaTextColor(area)));
        // A label has no column of its own; column 0 serves only to find the row's top and height.
        const QRect box = g.CellRect(row, field ? column : 0, area);
        if (field)
            p->setClipRect(QRect(QPoint(box.left(), box.top()), QPoint(box.right() - 1, box.bottom() - 1)));
        DrawTextLine(p, x, box.top() + yOffset, box.height() - 1, text);
        p->restore();
        return;
    }
    const QRect rect = g.CellRect(row, column, area);
    // Half of TWidth is kept free on each side. With edges 0 and 100 and a TWidth of 10 the text
    // has 5 to 95, so a text 30 wide starts at 35 for MID and 65 for RIGHT.
    const int a = g.TWidth(area) / 2;
    const int innerLeft = rect.left() + a;
    const int innerRight = rect.right() - a;
    const int w = m_metrics->TextWidth(text, area, printing);
    int x = innerLeft;
    if (align == QLatin1String("MID"))
        x = innerLeft + (innerRight - innerLeft - w) / 2;
    else if (align == QLatin1String("RIGHT"))
        x = innerRight - w;
    const QRect clip(QPoint(rect.left(), rect.top()), QPoint(innerRight - 2, rect.bottom() - 1));
    const QRect cell(QPoint(rect.left(), rect.top()), QPoint(rect.right() - 1, rect.bottom() - 1));
    // Unless the caller clipped the painter, the fill leaves the clip white.
    const bool whiteGround = !printing && !p->hasClipping();
    const QColor color = ToQColor(GetCellTextColor(column, row, area));
    if (!run) {
        p->setPen(color);
    } else if (m_cellRun.pen != color) {
        p->setPen(color);
        m_cellRun.pen = color;
    }
    // A cell drawn before comes from its picture, written straight into the
    // screen's image.
    if (whiteGround && ShapedText::CopyCellOverWhite(p, x, rect.top() + yOffset, rect.height() - 1, text, clip, cell)) {
        // No clip has been set on this path, so a run has nothing to undo.
        if (!run)
            p->restore();
        return;
    }
    // The fill comes before the clip, so the strip to the right of the text area is whitened as
    // well.
    if (!printing)
        p->fillRect(cell, Qt::white);
    // whiteGround had to be settled before this line, since hasClipping() is true from here on.
    p->setClipRect(clip);
    // Over white, a text drawn there before is copied from its picture.
    if (whiteGround)
        ShapedText::DrawInBandOverWhite(p, x, rect.top() + yOffset, rect.height() - 1, text, clip);
    else
        DrawTextLine(p, x, rect.top() + yOffset, rect.height() - 1, text);
    // A run does not restore the painter, so the clip is removed by hand; left on, it would cut
    // the next cell's fill and turn off its whiteGround path.
    if (run)
        p->setClipping(false);
    else
        p->restore();
}
