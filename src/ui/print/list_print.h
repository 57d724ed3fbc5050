#pragma once

#include "core/print/list_print_data.h"
#include "core/print/list_print_set.h"
#include "ui/print/special_print.h"

#include <QList>
#include <QStringList>

class CDaoDatabase;

// Prints a list as a ruled table: a title, page-head lines, the column
// titles and the rows, and page-foot lines, with the list's print settings
// (loaded from the database the list names under the settings' print key).
// Pages are counted and rows placed with one rows-per-page figure, so every
// row is printed; an empty list prints one page with an empty table.
class CListPrint : public CSpecialPrint
{
public:
    CListPrint(const IListPrintData* data, CDaoDatabase* db);

    // Loads the settings, reads the columns, counts pages ("纸张长度太小！"
    // when not one row fits), chooses the paper ("未安装打印机！"), warns
    // about margins the printer cannot print, sets the orientation and shows
    // the print dialog.
    bool OnPreparePrinting(CPrintInfo& info) override;
    // Converts the settings to the printer's pixels.
    void OnBeginPrinting(QPainter* dc, CPrintInfo& info) override;
    // Prints page info.m_nCurPage of the page count.
    void OnPrint(QPainter* dc, CPrintInfo& info) override;

    int RowsPerPage() const { return m_nRowsPerPage; }
    int PageCount() const { return m_nPageCount; }

    // The settings; the caller fills the print key and the title.
    CListPrintSet m_set;

private:
    void DrawLines(QPainter* dc, const QStringList& lines, int part, int top, int page) const;

    const IListPrintData* m_pData;
    CDaoDatabase* m_pDb;

    QList<int> m_screenWidths;
    QList<IListPrintData::Align> m_aligns;
    QStringList m_titles;
    QStringList m_headLines;
    QStringList m_footLines;
    int m_nRowsPerPage = 0;
    int m_nPageCount = 1;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;

    // In printer pixels, from OnBeginPrinting.
    int m_rowHeight[4] = {};
    int m_margin[4] = {};
    int m_fontHeight[4] = {};
    int m_nPrintWidth = 0;
    int m_nPrintLength = 0;
    QList<int> m_widths;
};
