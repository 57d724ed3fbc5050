#pragma once

#include "forms/form_frame.h"

// Makes the windows of the operation-log form: a form child frame around a
// log view, inside the main window's document area (a free window while
// there is no main window).
class CKvLogFrameFactory final : public IFormFrameFactory
{
public:
    // Null for a document that is not a log document.
    IFormFrame* CreateFrame(CKvDocTemplate* docTemplate, CKvDoc* doc) override;
};
