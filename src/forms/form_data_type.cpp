/*
 * Connects a module's form list with the document templates registered for that module. A list
 * position is resolved by walking the module's templates and their entries in order, so the list
 * must be filled in the same order. The commands to create, open and show properties all go
 * through OpenSelectedForm, while OpenFormWithParams finds its entry by template id and form
 * number. The operation log is kept apart under group id 0.
 */
#include "forms/form_data_type.h"

#include "core/app/app_services.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "core/text/c_format.h"
#include "forms/form_host.h"
#include "forms/form_list_window.h"
#include "forms/kv_doc_template_list.h"

namespace {
constexpr int kLogTemplateId = 990;
constexpr unsigned kLogMenuId = 308;
constexpr int kLogIcon = 130;

// Kept here until RegisterLogTemplate hands them to the log template. Setting them after that does
// not reach a template already registered.
CKvDocTemplate::DocFactory g_logDocFactory;
IFormFrameFactory* g_logFrameFactory = nullptr;

} // namespace

void CFormDataType::Initialize()
{
    Register();
    RegisterLogTemplate();
}

void CFormDataType::RefreshModuleWindow()
{
    if (m_pFormList)
        m_pFormList->Refill();
}

// Uses the list pointer directly instead of FormList(), so loading a style does not cause a window
// to be made. Without a list or a settings database nothing happens.
void CFormDataType::LoadListStyle()
{
    CDaoDatabase* settings = AppServices::SettingsDatabase();
    if (!m_pFormList || !settings)
        return;
    CSysCsTab row;
    // Only the two lowest bits count as the view style, so a stored 6 is applied as 2. When no row
    // is found the list keeps its present style.
    if (CSysCsTab().SelectRow(SysCsGroup::TemplateBoxLayout, m_nModuleId, &row, settings) == 1)
        m_pFormList->SetViewStyle(ScanInt(row.CsVal) & 3);
}

void CFormDataType::SaveListStyle()
{
    CDaoDatabase* settings = AppServices::SettingsDatabase();
    if (!m_pFormList || !settings)
        return;
    CSysCsTab row;
    row.SetValues(SysCsGroup::TemplateBoxLayout, m_nModuleId, QString(),
                  QString::number(m_pFormList->GetViewStyle() & 3));
    CSysCsTab().ReplaceRow(row, settings);
}

void CFormDataType::SetLogDocClasses(CKvDocTemplate::DocFactory docFactory, IFormFrameFactory* frameFactory)
{
    g_logDocFactory = std::move(docFactory);
    g_logFrameFactory = frameFactory;
}

// The template list is shared by the modules and each module's Initialize comes here, so an
// existing template of group 0 ends the call and keeps the log from being added twice.
void CFormDataType::RegisterLogTemplate()
{
    for (const auto& t : KvDocTemplates().Templates())
        if (t->m_nGroupId == 0)
            return;
    auto t = std::make_unique<CKvDocTemplate>(kLogMenuId, g_logDocFactory, g_logFrameFactory, kLogTemplateId, 1);
    t->m_nGroupId = 0;
    t->SetSessionSource(SessionSource());
    CKvDocTemplate* added = KvDocTemplates().Add(std::move(t));
    added->AddFormEntry(0, QStringLiteral("操作日志"), QStringLiteral("操作日志查询"), 1, QStringLiteral("0001"),
                        kLogIcon, 0);
}

// Opens the first entry of the log template. A template of group 0 without entries ends the
// search, and the result is true even when nothing was opened.
bool CFormDataType::OpenOperationLog()
{
    for (const auto& t : KvDocTemplates().Templates()) {
        if (t->m_nGroupId != 0)
            continue;
        if (t->m_aEntries.isEmpty())
            break;
        if (t->m_nTemplateId == kLogTemplateId) {
            t->OpenForm(t->m_aEntries.first(), 1, true, false);
            break;
        }
    }
    return true;
}

void CFormDataType::NewForm()
{
    OpenSelectedForm(0, 0);
}

void CFormDataType::OpenForm()
{
    OpenSelectedForm(1, 0);
}

void CFormDataType::ShowFormProperties()
{
    OpenSelectedForm(1, 1);
}

// Filters the shared list on each call, so templates added later are seen. The pointers are
// borrowed, as the shared list keeps ownership.
QList<CKvDocTemplate*> CFormDataType::ModuleTemplates() const
{
    QList<CKvDocTemplate*> out;
    for (const auto& t : KvDocTemplates().Templates())
        if (t->m_nGroupId == m_nModuleId)
            out.append(t.get());
    return out;
}

CKvDocTemplate* CFormDataType::FindTemplate(int templateId) const
{
    for (CKvDocTemplate* t : ModuleTemplates())
        if (t->m_nTemplateId == templateId)
            return t;
    return nullptr;
}

// entry receives a copy and is written only when a match is found.
CKvDocTemplate* CFormDataType::FindFormEntry(CFormEntry& entry, int templateId, int form) const
{
    for (CKvDocTemplate* t : ModuleTemplates()) {
        if (t->m_nTemplateId != templateId)
            continue;
        for (const CFormEntry& e : t->m_aEntries) {
            if (e.nForm == form) {
                entry = e;
                return t;
            }
        }
    }
    return nullptr;
}

// Treats the entries of the module's templates as one continuous list. With templates of 3 and 2
// entries, position 4 is past the first, n becomes 3, and entry 1 of the second is returned. On
// null, templateId and entry are left as they were.
CKvDocTemplate* CFormDataType::GetFormEntryAt(int position, int& templateId, CFormEntry& entry) const
{
    if (position < 0)
        return nullptr;
    int n = 0;
    for (CKvDocTemplate* t : ModuleTemplates()) {
        if (position < n + t->m_aEntries.size()) {
            templateId = t->m_nTemplateId;
            entry = t->m_aEntries[position - n];
            return t;
        }
        n += int(t->m_aEntries.size());
    }
    return nullptr;
}

// The reverse of GetFormEntryAt: it counts entries in the same order, so the two must be changed
// together. The -1 for an unknown form is a position GetFormEntryAt rejects.
int CFormDataType::GetFormIndex(int templateId, int form) const
{
    int n = 0;
    for (CKvDocTemplate* t : ModuleTemplates()) {
        for (const CFormEntry& e : t->m_aEntries) {
            if (t->m_nTemplateId == templateId && e.nForm == form)
                return n;
            ++n;
        }
    }
    return -1;
}

// Applies the same conditions as OpenSelectedForm, so a command enabled by this test is not turned
// down there.
bool CFormDataType::CanOpenForm(bool create) const
{
    if (!m_pFormList)
        return false;
    const QList<int> selected = m_pFormList->GetSelectedPositions();
    if (selected.size() != 1)
        return false;
    int templateId = 0;
    CFormEntry entry;
    const CKvDocTemplate* t = GetFormEntryAt(selected.first(), templateId, entry);
    return t && entry.bEnabled && !(create && entry.bOpenOnly);
}

// open is 0 to create and 1 to open. A result of 1 means one form was selected, not that it
// opened: a disabled entry, or an open-only one when creating, also returns 1.
int CFormDataType::OpenSelectedForm(int open, int properties)
{
    if (!m_pFormList)
        return 0;
    const QList<int> selected = m_pFormList->GetSelectedPositions();
    if (selected.size() != 1)
        return int(selected.size());
    int templateId = 0;
    CFormEntry entry;
    CKvDocTemplate* t = GetFormEntryAt(selected.first(), templateId, entry);
    if (!t || !entry.bEnabled || (open == 0 && entry.bOpenOnly))
        return 1;
    t->OpenForm(entry, open, true, properties != 0);
    return 1;
}

// Needs no form list or selection. The open-only flag is not tested, and strings is the method's
// own copy, so the caller's list stays unchanged.
CKvDoc* CFormDataType::OpenFormWithParams(int templateId, int form, QStringList strings)
{
    CFormEntry entry;
    CKvDocTemplate* t = FindFormEntry(entry, templateId, form);
    if (!t || !entry.bEnabled)
        return nullptr;
    return t->OpenFormWithParams(entry, strings, true);
}
