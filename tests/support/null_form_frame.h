/*
 * The factory hands out a new heap frame per call, which ignores requests and reports no changes.
 */
#pragma once

#include "forms/form_frame.h"

// Frames that do nothing, for form documents opened without windows.
class NullFrame final : public IFormFrame
{
public:
    void InitialUpdate(bool) override {}
    void MergeMenu() override {}
    // The frame owns itself, so nothing may touch it after this call.
    void Destroy() override { delete this; }
    bool IsViewModified() const override { return false; }
    void SetViewModified(bool) override {}
    void MoveToCurrentCell() override {}
};

class NullFrameFactory final : public IFormFrameFactory
{
public:
    IFormFrame* CreateFrame(CKvDocTemplate*, CKvDoc*) override { return new NullFrame; }
};
