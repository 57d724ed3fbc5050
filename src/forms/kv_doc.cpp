/*
 * Takes a form document from set-up to closing and answers its file commands. SetIdentity has to
 * run before InitDocument, because the ids it stores select both the layout and the remembered
 * query strings. While the document is open those strings live in its template, where QueryStrings
 * exposes them, and OnCloseDocument writes them back. A close command passes through SaveModified
 * first and goes on only when that returns true. Closing then refills the form list, destroys the
 * frames and lets the template remove the document.
 */
#include "forms/kv_doc.h"
#include "core/app/app_services.h"

#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/calendar/business_months.h"
#include "core/calendar/local_date.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "core/text/gbk.h"
#include "forms/form_data_type.h"
#include "forms/form_frame.h"
#include "forms/form_host.h"
#include "forms/form_list_window.h"
#include "forms/form_services.h"
#include "forms/kv_doc_template.h"

#include <QDir>

namespace {
constexpr int kTitleWidth = 30;
constexpr int kTitleCut = 28;
} // namespace

CKvDoc::CKvDoc() = default;

CKvDoc::~CKvDoc()
{
    // A document that goes with its windows still open (its template went
    // first) takes them with it.
    const QList<IFormFrame*> frames = m_aFrames;
    // The member list is emptied first and the loop walks a copy, so a frame that calls
    // RemoveFrame while being destroyed cannot disturb the iteration.
    m_aFrames.clear();
    for (IFormFrame* f : frames)
        f->Destroy();
}

CKvSession CKvDoc::CurrentSession() const
{
    if (m_pDocTemplate && m_pDocTemplate->SessionSource())
        return m_pDocTemplate->SessionSource()->Current();
    return m_session;
}

void CKvDoc::InitDocument()
{
    m_FormTemplate.Attach(Database(), m_nTemplateId, m_FormEntry.nForm);
    // Reset before OnInitDocument runs, so a count of extra cells set there is kept.
    m_columns.SetExtraCells(0);
    if (m_pDocTemplate) {
        QStringList strings;
        if (CDaoDatabase* settings = AppServices::SettingsDatabase())
            CSysCsTab().GetNamedList(SysCsGroup::QueryStrings, m_nTemplateId, m_FormEntry.nForm, strings, settings);
        // Positions beyond the remembered list are skipped below, so a short or empty list is
        // never lengthened.
        const QList<int> dated = RememberedDatePositions();
        if (Database() && !dated.isEmpty()) {
            const QString yearStart = GetDateText(Database(), 1, false);
            const QString yearEnd = GetDateText(Database(), 12, true);
            for (int k : dated)
                if (k >= 0 && k < strings.size())
                    strings[k] = KvDateIntoYear(strings[k], yearStart, yearEnd);
        }
        // Assigned even without a settings database; the list is then empty rather than left over
        // from an earlier document. It must be in place before OnInitDocument, which may read it
        // through QueryStrings.
        m_pDocTemplate->m_aQueryStrings = strings;
    }
    OnInitDocument();
}

void CKvDoc::NewDocument()
{
    AddEmptyRow();
}

QStringList& CKvDoc::QueryStrings()
{
    // The caller gets the live list: with a template, an edit is seen by the kind's other
    // documents and is what OnCloseDocument stores.
    return m_pDocTemplate ? m_pDocTemplate->m_aQueryStrings : m_aOwnQueryStrings;
}

void CKvDoc::SetTitle(const QString&)
{
    const QString& name = m_FormEntry.sName;
    // A name 30 wide stays whole; one 31 wide is cut to 28 at most and gains three dots, so a
    // title never exceeds 31.
    if (Gbk::Width(name) > kTitleWidth)
        m_strTitle = Gbk::Left(name, kTitleCut) + QStringLiteral("...");
    else
        m_strTitle = name;
}

bool CKvDoc::IsDocModified(QString& prompt)
{
    // An empty prompt makes SaveModified ask its standard question. This base answer of false lets
    // the document close without asking.
    prompt.clear();
    return false;
}

bool CKvDoc::UpdateReadOnly()
{
    // The virtual IsReadOnly decides and the flag keeps the answer for the commands and
    // IsViewModified. The base decision is true, so a kind must override it to become editable.
    m_bReadOnly = IsReadOnly() ? 1 : 0;
    return m_bReadOnly != 0;
}

bool CKvDoc::IsViewModified() const
{
    if (m_bReadOnly)
        return false;
    for (const IFormFrame* f : m_aFrames)
        if (f->IsViewModified())
            return true;
    return false;
}

bool CKvDoc::SaveModified()
{
    // The flag is decided afresh here; a read-only form has nothing to save and may close.
    if (UpdateReadOnly())
        return true;
    QString prompt;
    if (!IsDocModified(prompt))
        return true;
    if (prompt.isEmpty())
        prompt = QStringLiteral("当前文档已发生了变化，存盘吗？");
    switch (KvMessageBox(prompt, MsgIcon::Question, MsgButtons::YesNoCancel)) {
    case MsgAnswer::Cancel:
        return false;
    case MsgAnswer::Yes:
    case MsgAnswer::Ok:
        // A failed save returns false and so keeps the document open, just as Cancel does. Any
        // other answer, such as No, closes without saving.
        return DoFileSave();
    default:
        return true;
    }
}

bool CKvDoc::DoFileSave()
{
    // The frames keep their modified flags when saving fails.
    if (!SaveDocument(false))
        return false;
    for (IFormFrame* f : m_aFrames)
        f->SetViewModified(false);
    return true;
}

void CKvDoc::OnCloseDocument()
{
    // The kind's query strings are shared by its documents: the last one
    // closed decides what is kept.
    // Written only when they changed: closing a form the user only read
    // writes nothing.
    CDaoDatabase* settings = AppServices::SettingsDatabase();
    if (settings && m_pDocTemplate) {
        QStringList stored;
        CSysCsTab().GetNamedList(SysCsGroup::QueryStrings, m_nTemplateId, m_FormEntry.nForm, stored, settings);
        if (stored != m_pDocTemplate->m_aQueryStrings)
            CSysCsTab().ReplaceNamedList(SysCsGroup::QueryStrings, m_nTemplateId, m_FormEntry.nForm,
                                         m_pDocTemplate->m_aQueryStrings, settings);
    }

    if (KvApp()) {
        if (auto* type = dynamic_cast<CFormDataType*>(KvApp()->FindDataType(m_nGroupId))) {
            if (IFormListWindow* list = type->FormList()) {
                // Taken before the refill and restored by position, not by entry.
                const QList<int> selected = list->GetSelectedPositions();
                list->Refill();
                if (!selected.isEmpty())
                    list->SelectPosition(selected.first());
            }
        }
    }

    const QList<IFormFrame*> frames = m_aFrames;
    m_aFrames.clear();
    for (IFormFrame* f : frames)
        f->Destroy();
    // The template owns the document: nothing of this object may be touched
    // after RemoveDocument.
    if (CKvDocTemplate* owner = m_pDocTemplate)
        owner->RemoveDocument(this);

    IFormHost* host = FormServices::Host();
    if (host && !host->HasActiveChild()) {
        host->SetMainBarsVisible(true);
        host->ActivateCurrentModule();
    }
}

bool CKvDoc::OnCommand(int id)
{
    switch (id) {
    case CommandId::FileSave:
        if (!m_bReadOnly)
            DoFileSave();
        // True means the id was recognised, even when a read-only form ignored the save.
        return true;
    case CommandId::FileSaveAs:
        if (IsCommandEnabled(id))
            SaveDocument(true);
        return true;
    case CommandId::FileClose:
        if (SaveModified())
            OnCloseDocument();
        return true;
    case CommandId::Properties:
        if (m_FormTemplate.nTopNum != 0) {
            if (IFormHost* host = FormServices::Host())
                host->RunPropertiesSheet(this);
            if (!m_aFrames.isEmpty())
                m_aFrames.first()->MoveToCurrentCell();
        }
        return true;
    case CommandId::SaveAsText:
        if (IFormHost* host = FormServices::Host())
            host->RunTextExport(this);
        return true;
    }
    return false;
}

bool CKvDoc::IsCommandEnabled(int id) const
{
    switch (id) {
    case CommandId::FileSave:
    case CommandId::FileSaveAs:
        return m_bReadOnly == 0;
    case CommandId::Properties:
        return m_FormTemplate.nTopNum != 0;
    case CommandId::FileClose:
    case CommandId::SaveAsText:
        return true;
    }
    return false;
}

QString CKvDoc::GetDefaultTextFileName(QString& name)
{
    // The path goes out both through name and as the result; an sFna of LIST gives LIST.TXT in the
    // home directory.
    name = QDir(QDir::homePath()).filePath(m_FormTemplate.sFna + QStringLiteral(".TXT"));
    return name;
}

void CKvDoc::SetIdentity(int groupId, int templateId, const CFormEntry& entry, bool opened)
{
    m_nGroupId = groupId;
    m_nTemplateId = templateId;
    m_FormEntry = entry;
    m_bOpen = opened ? 1 : 0;
}
