#pragma once

#include "report/engine/report_window_maker.h"

// Opens report windows in the main window's document area (a free window
// while there is no main window).
class CKvarWindowMaker final : public IReportWindowMaker
{
public:
    CKvarDoc* OpenWindow(std::unique_ptr<CKvarDoc> doc, bool visible) override;
};
