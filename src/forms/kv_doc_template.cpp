/*
 * Takes a form entry through to an open document: create it, settle its query, build its layout,
 * then give it a frame and rows and show the window. OpenForm and OpenFormWithParams differ in how
 * the query is settled and meet in FinishOpen. Until FinishOpen stores the document in m_docs a
 * local unique_ptr owns it; from then on the template does, and callers get a plain pointer.
 * Database errors and failed steps end in Fail, which takes down the frames and the document, and
 * the caller gets null.
 */
#include "forms/kv_doc_template.h"
#include "core/app/app_services.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "forms/form_frame.h"
#include "forms/form_host.h"
#include "forms/form_services.h"
#include "forms/kv_doc.h"

#include <algorithm>
#include <optional>

namespace {
// The framework's own message when a document or its window cannot be made.
const QString kCreateFailed = QStringLiteral("未能创建空文档。");

// Framework log operations of opening forms (module 0).
constexpr int kLogNewDocument = 12;
constexpr int kLogOpenDocument = 13;
} // namespace

CKvDocTemplate::CKvDocTemplate(unsigned menuId, DocFactory docFactory, IFormFrameFactory* frameFactory,
                               int templateId, int userForms)
    : m_nTemplateId(templateId)
    , m_bUserForms(userForms)
    , m_nMenuId(menuId)
    , m_docFactory(std::move(docFactory))
    , m_pFrameFactory(frameFactory)
{
}

CKvDocTemplate::~CKvDocTemplate() = default;

void CKvDocTemplate::AddFormEntry(int form, const QString& name, const QString& caption, int openOnly,
                                  const QString& code, int icon, int userForm)
{
    CFormEntry e;
    e.nForm = form;
    e.sName = name;
    e.sCaption = caption.isEmpty() ? name : caption;
    e.bOpenOnly = openOnly;
    e.sCode = code;
    e.nIcon = icon;
    e.bEnabled = 1;
    e.bUserForm = userForm;
    m_aEntries.append(e);
}

// The identity, template and session are set before InitDocument, so it can rely on them. A
// missing factory and one that returns null are told to the user in the same way.
std::unique_ptr<CKvDoc> CKvDocTemplate::CreateDocument(const CFormEntry& entry, int open)
{
    std::unique_ptr<CKvDoc> doc = m_docFactory ? m_docFactory() : nullptr;
    if (!doc) {
        KvMessageBox(kCreateFailed, MsgIcon::Warning);
        return nullptr;
    }
    doc->SetIdentity(m_nGroupId, m_nTemplateId, entry, open != 0);
    doc->SetDocTemplate(this);
    doc->SetSession(Session());
    doc->InitDocument();
    return doc;
}

// Accepts a null document, as the callers' catch blocks may hold one that was already moved into
// FinishOpen. Returns null so that a caller can return its result directly.
CKvDoc* CKvDocTemplate::Fail(std::unique_ptr<CKvDoc> doc, const QString& message)
{
    if (doc) {
        // Loops over a copy of the list, since RemoveFrame changes the document's own. The frames
        // go before the document they were made for.
        const QList<IFormFrame*> frames = doc->Frames();
        for (IFormFrame* f : frames) {
            doc->RemoveFrame(f);
            f->Destroy();
        }
    }
    // The document is gone before the message box opens, so nothing can reach it while the box
    // waits. An empty message fails silently.
    doc.reset();
    if (!message.isEmpty())
        KvMessageBox(message, MsgIcon::Warning);
    return nullptr;
}

CKvDoc* CKvDocTemplate::OpenForm(CFormEntry entry, int open, bool makeVisible, bool properties)
{
    std::unique_ptr<CKvDoc> doc;
    try {
        doc = CreateDocument(entry, open);
        if (!doc)
            return nullptr;
        // When the query is refused the document is dropped without a message. The properties path
        // skips the query, as it loads no rows.
        if (!properties && !doc->QueryCondition(open))
            return nullptr;
        doc->BuildLayout();
        if (!properties)
            return FinishOpen(open, std::move(doc), makeVisible, true);
        // The document lives only for the sheet: it is deleted when this returns null.
        if (doc->HasProperties())
            if (IFormHost* host = FormServices::Host())
                host->RunPropertiesSheet(doc.get());
        return nullptr;
    } catch (const CDaoException& e) {
        return Fail(std::move(doc), e.message());
    }
}

CKvDoc* CKvDocTemplate::OpenFormWithParams(CFormEntry entry, QStringList strings, bool makeVisible)
{
    std::unique_ptr<CKvDoc> doc;
    try {
        doc = CreateDocument(entry, 1);
        if (!doc)
            return nullptr;
        // The user is asked only if the given strings cannot be restored.
        if (!doc->RestoreQuery(strings) && !doc->QueryCondition(1))
            return nullptr;
        doc->BuildLayout();
        return FinishOpen(1, std::move(doc), makeVisible, false);
    } catch (const CDaoException& e) {
        return Fail(std::move(doc), e.message());
    }
}

// Up to the push into m_docs a failure hands owned to Fail; after it, the document has to be taken
// out of the list first.
CKvDoc* CKvDocTemplate::FinishOpen(int open, std::unique_ptr<CKvDoc> owned, bool makeVisible, bool hideTemplateBar)
{
    IFormFrame* frame = CreateNewFrame(owned.get());
    if (!frame)
        return Fail(std::move(owned), kCreateFailed);
    owned->AddFrame(frame);
    owned->SetTitle(QString());
    // A refusal here closes the document without a message of its own.
    if (!owned->OnNewDocument())
        return Fail(std::move(owned), QString());
    ++m_nUntitledCount;

    // Taken before the move, which leaves owned empty.
    CKvDoc* doc = owned.get();
    m_docs.push_back(std::move(owned));
    // Ended before the window's first paint, and before a failure is told.
    std::optional<CDaoReadTransaction> reads;
    // A new document, or one whose opening also writes, gets no read transaction.
    if (open && doc->OpensByReadingOnly())
        reads.emplace(doc->Database());
    try {
        if (open)
            doc->LoadRows();
        else
            doc->NewDocument();
        // The grid gets at least one row to stand on, even when the query found nothing.
        if (doc->GetRowCount() == 0)
            doc->AddEmptyRow();
        if (open) {
            // Formulas fill cells, so formatting comes after them. A new document skips both.
            doc->ComputeFormulas();
            doc->FormatNumberColumns();
        }
    } catch (const CDaoException& e) {
        reads.reset();
        auto it = std::find_if(m_docs.begin(), m_docs.end(), [doc](const auto& d) { return d.get() == doc; });
        // Moved out before the erase, which then removes an empty slot and leaves the document
        // alive for Fail.
        std::unique_ptr<CKvDoc> back = std::move(*it);
        m_docs.erase(it);
        return Fail(std::move(back), e.message());
    }

    // The first document window brings its own bars in place of the main
    // frame's. Both leave before the window shows, so the window is shown
    // and maximised once, at the size the area keeps.
    IFormHost* host = FormServices::Host();
    if (host && hideTemplateBar)
        host->ShowTemplateBar(false);
    if (host && !host->HasActiveChild())
        host->SetMainBarsVisible(false);
    // Comes after loading, so the window first shows with its rows in place.
    frame->InitialUpdate(makeVisible);
    if (reads) {
        try {
            reads->Commit();
        } catch (const CDaoException&) {
            // Everything was read: the end of a read loses nothing.
        }
    }
    frame->MergeMenu();
    if (open)
        AppServices::WriteLog(0, kLogOpenDocument, QStringLiteral("打开文档：") + doc->FormEntry().sName);
    else
        AppServices::WriteLog(0, kLogNewDocument, QStringLiteral("新建文档：") + doc->FormEntry().sName);
    return doc;
}

// The template's own factory goes before the default one. Null from here makes FinishOpen report
// that the document could not be created.
IFormFrame* CKvDocTemplate::CreateNewFrame(CKvDoc* doc)
{
    IFormFrameFactory* factory = m_pFrameFactory ? m_pFrameFactory : FormServices::DefaultFrameFactory();
    return factory ? factory->CreateFrame(this, doc) : nullptr;
}

QList<CKvDoc*> CKvDocTemplate::GetDocuments() const
{
    QList<CKvDoc*> out;
    for (const auto& d : m_docs)
        out.append(d.get());
    return out;
}

// Erasing deletes the document, so the pointer is dead afterwards; one that is not in the list is
// ignored.
void CKvDocTemplate::RemoveDocument(CKvDoc* doc)
{
    auto it = std::find_if(m_docs.begin(), m_docs.end(), [doc](const auto& d) { return d.get() == doc; });
    if (it != m_docs.end())
        m_docs.erase(it);
}
