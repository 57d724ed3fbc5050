#pragma once

#include "report/engine/report_window_maker.h"

class CKvarChildFrm;

// Opens report windows in the main window's document area (a free window
// while there is no main window).
class CKvarWindowMaker final : public IReportWindowMaker
{
public:
    CKvarDoc* OpenWindow(std::unique_ptr<CKvarDoc> doc, bool visible) override;
    // Shows a document the report template keeps; the template forgets it
    // when its window goes. The report template's window maker.
    static bool ShowTemplateDocument(CKvarDoc& doc, bool visible);

private:
    static void Show(CKvarChildFrm* frame, bool visible);
};
