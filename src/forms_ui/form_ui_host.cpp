/*
 * Passes the form documents' requests on to the main window and its parts. Install() publishes the
 * object and a default frame factory through FormServices, adds the view commands to two of the
 * frame's menus, and the destructor withdraws what it published. The frame's bars and information
 * box are asked for on each call, and a missing one is passed over, so documents can also run
 * without a window. Properties and text export open built-in dialogs unless a replacement function
 * is set.
 */
#include "forms_ui/form_ui_host.h"

#include "forms/form_services.h"
#include "forms/info_box.h"
#include "forms_ui/designer/kv_public_sheet.h"
#include "forms_ui/export/save_as_text_sheet.h"
#include "forms_ui/form_frame_factory.h"
#include "forms_ui/form_view_commands.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/kv_template_box.h"
#include "ui/frame/mdi_client.h"
#include "ui/frame/out_box.h"

#include <QListWidget>
#include <QStatusBar>
#include <QToolBar>

// The documents' view of the information box's list.
class CFormUiHost::CListInfoBox final : public IInfoBox
{
public:
    explicit CListInfoBox(const CFormUiHost& host) : m_host(host) {}
    void Clear() override
    {
        if (QListWidget* list = m_host.InfoBoxList())
            list->clear();
    }
    void AddLine(const QString& line) override
    {
        if (QListWidget* list = m_host.InfoBoxList())
            list->addItem(line);
    }

private:
    // The host owns this adapter through m_infoBox, so the reference stays valid for the adapter's
    // whole life.
    const CFormUiHost& m_host;
};

CFormUiHost::CFormUiHost(CKvMainFrm* frame)
    : m_frame(frame)
    , m_factory(std::make_unique<CFormFrameFactory>(frame ? frame->MdiClient() : nullptr))
    , m_infoBox(std::make_unique<CListInfoBox>(*this))
{
}

CFormUiHost::~CFormUiHost()
{
    // A host that was never installed has registered nothing. Otherwise a service is cleared only
    // if it still points here, so a host installed later keeps its place.
    if (!m_installed)
        return;
    if (FormServices::Host() == this)
        FormServices::SetHost(nullptr);
    if (FormServices::DefaultFrameFactory() == m_factory.get())
        FormServices::SetDefaultFrameFactory(nullptr);
}

void CFormUiHost::Install()
{
    FormServices::SetHost(this);
    // FormServices receives plain pointers while m_factory keeps ownership; that is why the
    // destructor body withdraws them before the members are destroyed.
    FormServices::SetDefaultFrameFactory(m_factory.get());
    m_installed = true;
    if (m_frame) {
        m_frame->AddChildCommands(QStringLiteral("文件(&F)"), FormViewMenus::File(), FormViewMenus::Text);
        m_frame->AddChildCommands(QStringLiteral("编辑(&E)"), FormViewMenus::Edit(), FormViewMenus::Text);
    }
}

bool CFormUiHost::HasActiveChild() const
{
    return m_frame && m_frame->MdiClient() && m_frame->MdiClient()->activeSubWindow();
}

void CFormUiHost::SetMainBarsVisible(bool visible)
{
    if (!m_frame)
        return;
    if (m_frame->ToolBar())
        m_frame->ToolBar()->setVisible(visible);
    m_frame->statusBar()->setVisible(visible);
}

void CFormUiHost::ShowTemplateBar(bool show)
{
    if (m_frame)
        m_frame->ShowTemplateBar(show);
}

void CFormUiHost::ActivateCurrentModule()
{
    if (!m_frame)
        return;
    // The bar is brought up first, then the current index is selected again on the template box.
    if (!m_frame->IsTemplateBarVisible())
        m_frame->ShowTemplateBar(true);
    if (CKvTemplateBox* box = m_frame->TemplateBox())
        box->SelectModule(box->CurrentIndex());
}

void CFormUiHost::RunPropertiesSheet(CKvDoc* doc)
{
    // A replacement is called even for a null document; only the built-in sheet below is guarded
    // against one.
    if (m_propertiesSheet) {
        m_propertiesSheet(doc);
        return;
    }
    if (doc)
        CKvPublicSheet::Run(doc, m_frame);
}

void CFormUiHost::RunTextExport(CKvDoc* doc)
{
    if (m_textExport) {
        m_textExport(doc);
        return;
    }
    if (!doc)
        return;
    CSaveAsTextSheet sheet(doc, m_frame);
    sheet.exec();
}

void CFormUiHost::ShowInfoBox(bool show)
{
    if (m_frame && m_frame->OutBox())
        m_frame->OutBox()->setVisible(show);
}

IInfoBox* CFormUiHost::InfoBox()
{
    return m_infoBox.get();
}

QListWidget* CFormUiHost::InfoBoxList() const
{
    return m_frame && m_frame->OutBox() ? m_frame->OutBox()->List() : nullptr;
}
