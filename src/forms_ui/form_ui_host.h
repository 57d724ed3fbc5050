#pragma once

#include "forms/form_host.h"

#include <functional>
#include <memory>

class CFormFrameFactory;
class CKvMainFrm;
class QListWidget;

// The main window as the form documents see it, and the frame factory of
// the form kinds that bring none of their own. Install() puts both in place
// for the life of this object.
class CFormUiHost final : public IFormHost
{
public:
    explicit CFormUiHost(CKvMainFrm* frame);
    ~CFormUiHost() override;
    CFormUiHost(const CFormUiHost&) = delete;
    CFormUiHost& operator=(const CFormUiHost&) = delete;

    void Install();

    bool HasActiveChild() const override;
    void SetMainBarsVisible(bool visible) override;
    void ShowTemplateBar(bool show) override;
    void ActivateCurrentModule() override;
    void RunPropertiesSheet(CKvDoc* doc) override;
    void RunTextExport(CKvDoc* doc) override;
    void ShowInfoBox(bool show) override;
    IInfoBox* InfoBox() override;

    // The list of the main frame's information box; null without one.
    QListWidget* InfoBoxList() const;

    // The properties sheet (CKvPublicSheet) and the text-export wizard
    // (CSaveAsTextSheet) run modally over the main window; these replace
    // them when set (tests).
    std::function<void(CKvDoc*)> m_propertiesSheet;
    std::function<void(CKvDoc*)> m_textExport;

private:
    class CListInfoBox;

    CKvMainFrm* m_frame;
    std::unique_ptr<CFormFrameFactory> m_factory;
    std::unique_ptr<CListInfoBox> m_infoBox;
    bool m_installed = false;
};
