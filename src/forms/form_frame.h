#pragma once

class CKvDoc;
class CKvDocTemplate;

// The window side of one open form document: the form child frame with its
// grid view. The user interface implements it; documents only talk to their
// frames through it, so they run without widgets.
class IFormFrame
{
public:
    virtual ~IFormFrame() = default;
    // The views get their initial update; the frame is shown and activated
    // when makeVisible is set.
    virtual void InitialUpdate(bool makeVisible) = 0;
    // Merges the form kind's menu with the standard menus (once per kind).
    virtual void MergeMenu() = 0;
    // Destroys the frame and its views. The frame object is gone afterwards.
    virtual void Destroy() = 0;
    // The modified flag of the frame's grid views.
    virtual bool IsViewModified() const = 0;
    virtual void SetViewModified(bool modified) = 0;
    // The view moves to its current cell again (after the properties sheet).
    virtual void MoveToCurrentCell() = 0;
    // The view paints the document's present contents at the next chance,
    // so a message the document shows next stands over what it says.
    virtual void RedrawView() = 0;
};

// Creates the frame (and with it the view) of a document. A frame made
// here is not yet active: it counts as an active child window only after its
// InitialUpdate.
class IFormFrameFactory
{
public:
    virtual ~IFormFrameFactory() = default;
    // Null when the frame cannot be created.
    virtual IFormFrame* CreateFrame(CKvDocTemplate* docTemplate, CKvDoc* doc) = 0;
};
