/*
 * Prints a list as a ruled table with title, page head and page foot. The three handlers build on
 * each other and must run in order. OnPreparePrinting loads the settings, copies the column data,
 * counts the pages and matches the paper. OnBeginPrinting then knows the device and converts
 * lengths from 0.1 mm to pixels. OnPrint draws one page from these results and asks the data
 * source for the row texts.
 */
#include "ui/print/list_print.h"

#include "core/app/message_sink.h"
#include "core/print/list_page_model.h"
#include "ui/print/app_printer.h"
#include "ui/print/print_font.h"
#include "ui/sys/colours.h"
#include "ui/sys/print_scale.h"

#include <QPaintDevice>
#include <QPainter>

// Both pointers may be null: without data an empty grid is printed, without a database the
// settings are used as they stand.
CListPrint::CListPrint(const IListPrintData* data, CDaoDatabase* db) : m_pData(data), m_pDb(db) {}

bool CListPrint::OnPreparePrinting(CPrintInfo& info)
{
    if (m_pDb)
        m_set.Load(m_pDb);
    // Emptied first, because preparing the same object again would otherwise append the columns a
    // second time.
    m_screenWidths.clear();
    m_aligns.clear();
    m_titles.clear();
    const int columns = m_pData ? m_pData->ColumnCount() : 0;
    for (int c = 0; c < columns; ++c) {
        m_screenWidths << m_pData->ColumnWidth(c);
        m_titles << m_pData->ColumnTitle(c);
        m_aligns << m_pData->ColumnAlign(c);
    }
    m_headLines = ListPage::SplitLines(m_set.m_sText[CListPrintSet::PageHead]);
    m_footLines = ListPage::SplitLines(m_set.m_sText[CListPrintSet::PageFoot]);

    m_nRowsPerPage = ListPage::RowsPerPage(m_set, int(m_headLines.size()), int(m_footLines.size()));
    // Below one row the table could hold no items, so the job stops before the printer is touched.
    if (m_nRowsPerPage < 1) {
        KvMessageBox(QStringLiteral("纸张长度太小！"), MsgIcon::Error);
        return false;
    }
    m_nPageCount = ListPage::PageCount(m_pData ? m_pData->ItemCount() : 0, m_nRowsPerPage);

    // Copies, because the matching overwrites them with the sides of the sheet found; the settings
    // keep the size the user asked for. The resolutions are needed only as arguments.
    int w = m_set.m_nPaperWidth, l = m_set.m_nPaperLength, xRes = 0, yRes = 0;
    if (!AppPrinter().SetPrinterPaper(w, l, xRes, yRes)) {
        KvMessageBox(QStringLiteral("未安装打印机！"), MsgIcon::Error);
        return false;
    }
    m_nOffsetX = AppPrinter().PrintableOffsetX();
    m_nOffsetY = AppPrinter().PrintableOffsetY();
    const QString warning = ListPage::MarginWarning(m_set.m_nMargin, m_nOffsetX, m_nOffsetY);
    // Only a warning: printing goes on after the message.
    if (!warning.isEmpty())
        KvMessageBox(warning, MsgIcon::Error);

    // Must follow SetPrinterPaper, which sets portrait when it finds a paper.
    AppPrinter().SetLandscape(m_set.m_bLandscape != 0);
    info.m_nMinPage = 1;
    info.m_nMaxPage = m_nPageCount;
    return DoPreparePrinting(info);
}

void CListPrint::OnBeginPrinting(QPainter* dc, CPrintInfo&)
{
    const QPaintDevice* device = dc->device();
    const int dpiX = device->logicalDpiX();
    const int dpiY = device->logicalDpiY();
    // Pixels per 0.1 mm, the factor being close to 1/254 inch: 600 dpi gives about 2.363, so a row
    // height of 80 becomes 189 pixels.
    const double sx = dpiX * 0.003937824;
    const double sy = dpiY * 0.003937824;

    for (int i = 0; i < 4; ++i) {
        m_rowHeight[i] = int(m_set.m_nRowHeight[i] * sy);
        // Font heights are in hundredths of an inch, unlike the row heights: 12 at 600 dpi gives
        // 72 pixels.
        m_fontHeight[i] = int(m_set.m_font[i].lfHeight * (dpiX * 0.01));
    }
    // Margins count from the paper's edge but drawing starts at the printable corner, so the
    // offset comes off: margin 100 with offset 40 leaves 60, or 141 pixels at 600 dpi.
    m_margin[CListPrintSet::Left] = int((m_set.m_nMargin[CListPrintSet::Left] - m_nOffsetX) * sx);
    m_margin[CListPrintSet::Right] = int((m_set.m_nMargin[CListPrintSet::Right] - m_nOffsetX) * sx);
    m_margin[CListPrintSet::Top] = int((m_set.m_nMargin[CListPrintSet::Top] - m_nOffsetY) * sy);
    m_margin[CListPrintSet::Bottom] = int((m_set.m_nMargin[CListPrintSet::Bottom] - m_nOffsetY) * sy);
    // The offset is lost on both sides: 2100 with offset 40 leaves 2020, or 4772 pixels at 600
    // dpi.
    m_nPrintWidth = int((m_set.PageWidth() - 2 * m_nOffsetX) * sx);
    m_nPrintLength = int((m_set.PageLength() - 2 * m_nOffsetY) * sy);
    // The on-screen column widths are fitted to the space between the margins.
    m_widths = ListPage::SpreadWidths(m_screenWidths, m_nPrintWidth - m_margin[CListPrintSet::Right]
                                                          - m_margin[CListPrintSet::Left]);
}

// Draws one band per line and puts the page numbers in. top is passed by value, so the caller has
// to move its own position past the lines.
void CListPrint::DrawLines(QPainter* dc, const QStringList& lines, int part, int top, int page) const
{
    dc->setFont(MakePrintFont(m_set.m_font[part], m_fontHeight[part]));
    dc->setPen(ToQColor(m_set.m_colour[part]));
    const int left = m_margin[CListPrintSet::Left];
    const int width = m_nPrintWidth - m_margin[CListPrintSet::Right] - left;
    for (const QString& line : lines) {
        const QString text = ListPage::SubstitutePageNumbers(line, page, m_nPageCount);
        dc->drawText(QRect(left, top, width, m_rowHeight[part]), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     text);
        top += m_rowHeight[part];
    }
}

void CListPrint::OnPrint(QPainter* dc, CPrintInfo& info)
{
    using S = CListPrintSet;
    const int page = info.m_nCurPage;
    const int t = GetPrintScale(dc->device());
    const int left = m_margin[S::Left];
    const int right = m_nPrintWidth - m_margin[S::Right];
    const int R = m_nRowsPerPage;

    dc->save();
    // Title: centred in its band, drawn opaque and clipped to the band.
    int top = m_margin[S::Top];
    {
        const QRect band(left, top, right - left, m_rowHeight[S::Title]);
        dc->save();
        dc->setClipRect(band);
        dc->setFont(MakePrintFont(m_set.m_font[S::Title], m_fontHeight[S::Title]));
        dc->setPen(ToQColor(m_set.m_colour[S::Title]));
        dc->setBackgroundMode(Qt::OpaqueMode);
        dc->setBackground(Qt::white);
        // Centres by font height: a band of 189 with a font of 72 starts the text 58 pixels down.
        const int y = top + (m_rowHeight[S::Title] - m_fontHeight[S::Title]) / 2;
        // QRect's bottom() is the last row inside the rectangle, hence the + 1 to reach the full
        // height of the band.
        dc->drawText(QRect(left, y, right - left, band.bottom() + 1 - y), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     m_set.m_sText[S::Title]);
        dc->restore();
    }
    top += m_rowHeight[S::Title];

    DrawLines(dc, m_headLines, S::PageHead, top, page);
    top += int(m_headLines.size()) * m_rowHeight[S::PageHead];

    // The ruled table: column titles and R body rows, a double frame.
    const int rowH = m_rowHeight[S::Body];
    // One row more than R, for the column titles. The grid is ruled in full even when the last
    // page has fewer items.
    const QRect table(left, top, right - left, (R + 1) * rowH);
    dc->setPen(QPen(Qt::black, t, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    dc->setBrush(Qt::NoBrush);
    dc->drawRect(table.adjusted(-t, -t, t, t));
    dc->drawRect(table);
    for (int r = 1; r <= R; ++r)
        dc->drawLine(left, top + r * rowH, right, top + r * rowH);
    // Draws the right edge of each column; x is used again for the cells.
    int x = left;
    for (int w : m_widths) {
        x += w;
        dc->drawLine(x, top, x, top + (R + 1) * rowH);
    }

    // Cells.
    dc->setFont(MakePrintFont(m_set.m_font[S::Body], m_fontHeight[S::Body]));
    dc->setPen(ToQColor(m_set.m_colour[S::Body]));
    const int textTop = (rowH - m_fontHeight[S::Body]) / 2;
    const int items = m_pData ? m_pData->ItemCount() : 0;
    // Draws one text inset from the grid lines and clipped, so that a long text is cut off instead
    // of running into the next cell. A cell too small for the inset stays blank. It reads top by
    // reference, so top must not move until the rows are done.
    auto drawCell = [&](int row, int column, int cellLeft, const QString& text, Qt::Alignment align) {
        const QRect cell(cellLeft, top + row * rowH, m_widths[column], rowH);
        const QRect textRect = cell.adjusted(t + 4, t, -5, -(t + 4));
        if (textRect.width() <= 0 || textRect.height() <= 0)
            return;
        dc->save();
        dc->setClipRect(textRect);
        dc->drawText(QRect(textRect.left(), textRect.top() + textTop, textRect.width(), rowH),
                     align | Qt::AlignTop | Qt::TextSingleLine, text);
        dc->restore();
    };
    QList<Qt::Alignment> aligns;
    for (int c = 0; c < m_widths.size(); ++c)
        aligns << (m_aligns.value(c) == IListPrintData::AlignRight    ? Qt::AlignRight
                   : m_aligns.value(c) == IListPrintData::AlignCenter ? Qt::AlignHCenter
                                                                      : Qt::AlignLeft);
    for (int r = 0; r <= R; ++r) {
        // Row 0 holds the titles, so items start at r = 1: with R = 30, page 2 begins at 30 + 1 -
        // 1 = 30, right after items 0 to 29 of page 1.
        const int item = (page - 1) * R + r - 1;
        if (r > 0 && item >= items)
            break;
        x = left;
        for (int c = 0; c < m_widths.size(); ++c) {
            if (r == 0)
                drawCell(0, c, x, m_titles.value(c), Qt::AlignHCenter);
            else
                drawCell(r, c, x, m_pData->ItemText(item, c), aligns[c]);
            x += m_widths[c];
        }
    }

    // Placed under the full grid and clear of its outer frame, so the foot stands at the same
    // height on a part-filled last page.
    DrawLines(dc, m_footLines, S::PageFoot, table.bottom() + 1 + 2 * t, page);
    dc->restore();
}
