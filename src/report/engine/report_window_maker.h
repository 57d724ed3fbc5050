#pragma once

#include "core/app/ui_services.h"
#include "report/engine/kvar_doc.h"

#include <memory>

// How an opened report reaches the screen. The report editor's widget
// library installs the window maker at start-up (KvInstallWidgets); the
// module asks for it as KvUiServices<IReportWindowMaker>::Get(). Without an
// installed maker (a run without windows) no window opens.
class IReportWindowMaker
{
public:
    virtual ~IReportWindowMaker() = default;
    // Shows the document in a new report window, which owns it from then on;
    // with visible false the window is made but not shown. The document
    // back, or null when no window was made (the document is gone then).
    virtual CKvarDoc* OpenWindow(std::unique_ptr<CKvarDoc> doc, bool visible)
    {
        (void)doc;
        (void)visible;
        return nullptr;
    }
};

inline IReportWindowMaker& ReportWindowMaker()
{
    return KvUiServices<IReportWindowMaker>::Get();
}
