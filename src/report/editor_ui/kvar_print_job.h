#pragma once

#include "report/editor/kvar_print_layout.h"
#include "ui/print/special_print.h"

#include <memory>

class CKvarDoc;

// Prints the report's current sheet through the program's print path:
// the paper the sheet asks for, the margin warning, the pages of the body
// framed by the fixed rows and columns, each page drawn by the report's
// cell painters on the printer (or in the preview when it is shown).
class CKvarPrintJob final : public CSpecialPrint
{
public:
    explicit CKvarPrintJob(const CKvarDoc& doc);
    ~CKvarPrintJob() override;

    // "未安装打印机！" without a printer; the margin warning (printing goes
    // on); "报表没有可打印的页！" when nothing can be printed; then the
    // orientation and the print dialog.
    bool OnPreparePrinting(CPrintInfo& info) override;
    void OnBeginPrinting(QPainter* dc, CPrintInfo& info) override;
    void OnPrint(QPainter* dc, CPrintInfo& info) override;

    int PageCount() const { return m_nPages; }
    // The layout of the device last drawn on (built when it changes).
    const CKvarPrintLayout& Layout(QPainter* dc);

private:
    const CKvarDoc& m_doc;
    std::unique_ptr<CKvarPrintLayout> m_layout;
    int m_dpiX = 0;
    int m_dpiY = 0;
    int m_nPages = 0;
};
