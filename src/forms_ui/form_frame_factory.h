#pragma once

#include "forms/form_frame.h"

#include <functional>

class CForthView;
class QMdiArea;

// Makes the form child frames with their views inside the main window's
// document area (or as free windows when there is none).
class CFormFrameFactory final : public IFormFrameFactory
{
public:
    using ViewMaker = std::function<CForthView*(CKvDoc* doc)>;

    explicit CFormFrameFactory(QMdiArea* area = nullptr, ViewMaker maker = {});

    IFormFrame* CreateFrame(CKvDocTemplate* docTemplate, CKvDoc* doc) override;

private:
    QMdiArea* m_area;
    ViewMaker m_maker;
};
