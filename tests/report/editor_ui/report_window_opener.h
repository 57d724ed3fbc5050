#pragma once

#include "report/editor_ui/kvar_window_maker.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_doc_template.h"

#include <memory>

// Opens a report window as the program does: the report template keeps the
// document and shows it through the window maker start-up installs; the
// template forgets it when its window goes. Null when no window was made.
inline CKvarDoc* OpenReportWindow(std::unique_ptr<CKvarDoc> doc, bool visible = true)
{
    KvarDocTemplate().SetWindowMaker(&CKvarWindowMaker::ShowTemplateDocument);
    return KvarDocTemplate().ShowDocument(std::move(doc), visible);
}
