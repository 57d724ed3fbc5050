#pragma once

#include "forms/form_frame.h"

#include <functional>

class CForthView;

// Makes the windows of one of the module's form kinds: a form child frame
// around the kind's view, inside the main window's document area (a free
// window while there is none).
class CAccountsFrameFactory final : public IFormFrameFactory
{
public:
    using ViewMaker = std::function<CForthView*(CKvDoc* doc)>;
    explicit CAccountsFrameFactory(ViewMaker maker) : m_maker(std::move(maker)) {}

    // Null for a document the maker does not take.
    IFormFrame* CreateFrame(CKvDocTemplate* docTemplate, CKvDoc* doc) override;

private:
    ViewMaker m_maker;
};
