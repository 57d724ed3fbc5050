#pragma once

#include "report/engine/kvar_doc.h"

#include <memory>

class CKvarChildFrm;
class CKvMainFrm;

// Opens report windows in the main window's document area (a free window
// while there is no main window). A report window takes the main window's
// place: the template box, the information box and the main tool and status
// bars are hidden while it opens and come back when the last document
// window closes.
class CKvarWindowMaker final
{
public:
    // Shows a document the report template keeps; the template forgets it
    // when its window goes. Start-up installs it as the report template's
    // window maker (CKvarDocTemplate::SetWindowMaker).
    static bool ShowTemplateDocument(CKvarDoc& doc, bool visible);

    // With the last document window gone: the template box comes back on
    // its current tab with the window of that tab focused, and the main
    // tool and status bars are shown again; the information box stays
    // hidden. Nothing while any document window is left.
    static void RestoreMainWindow(CKvMainFrm* main);

private:
    static void Show(CKvarChildFrm* frame, bool visible);
};
