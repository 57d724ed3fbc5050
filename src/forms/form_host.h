#pragma once

class CKvDoc;
class IInfoBox;

// What the form documents need from the main window and the dialogs around
// them. The user interface installs one (FormServices::SetHost); without one
// the documents run headless and these steps do nothing.
class IFormHost
{
public:
    virtual ~IFormHost() = default;
    // True while the main frame has an active child window.
    virtual bool HasActiveChild() const = 0;
    // Shows or hides the main frame's tool bar and status bar.
    virtual void SetMainBarsVisible(bool visible) = 0;
    // Shows or hides the template box.
    virtual void ShowTemplateBar(bool show) = 0;
    // After the last document closed: shows the template box when hidden,
    // selects the current module tab again and focuses its window.
    virtual void ActivateCurrentModule() = 0;
    // Runs the properties sheet ("文档属性") on the document modally.
    virtual void RunPropertiesSheet(CKvDoc* doc) = 0;
    // Runs the text-export wizard on the document.
    virtual void RunTextExport(CKvDoc* doc) = 0;
    // Shows or hides the main frame's information box.
    virtual void ShowInfoBox(bool /*show*/) {}
    // The main frame's information box; null without one.
    virtual IInfoBox* InfoBox() { return nullptr; }
};
