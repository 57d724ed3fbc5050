#pragma once

#include "forms/form_frame.h"

// Frames without windows, for form documents opened headless (tests,
// benchmarks): they show nothing and only keep the grid's modified mark.
class NullFrame final : public IFormFrame
{
public:
    void InitialUpdate(bool) override {}
    void MergeMenu() override {}
    void Destroy() override { delete this; }
    bool IsViewModified() const override { return m_modified; }
    void SetViewModified(bool modified) override { m_modified = modified; }
    void MoveToCurrentCell() override {}
    void RedrawView() override {}

private:
    bool m_modified = false;
};

class NullFrameFactory final : public IFormFrameFactory
{
public:
    IFormFrame* CreateFrame(CKvDocTemplate*, CKvDoc*) override { return new NullFrame; }
};
