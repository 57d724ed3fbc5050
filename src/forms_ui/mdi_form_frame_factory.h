#pragma once

#include "forms/form_frame.h"
#include "forms_ui/form_frame_factory.h"

// Makes a form kind's windows inside the main window's document area: the
// main window is made after the form kinds are registered, so its area is
// looked up each time a window opens (a free window while there is none).
class CMdiFormFrameFactory final : public IFormFrameFactory
{
public:
    explicit CMdiFormFrameFactory(CFormFrameFactory::ViewMaker maker) : m_maker(std::move(maker)) {}

    IFormFrame* CreateFrame(CKvDocTemplate* docTemplate, CKvDoc* doc) override;

private:
    CFormFrameFactory::ViewMaker m_maker;
};
