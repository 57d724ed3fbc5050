/*
 * Builds a report document from a database number or a path, hands it to the installed window
 * maker and keeps it only once a window was made. Until then a local unique_ptr owns it, so a
 * failed step returns null and deletes it. The pointers handed out stay valid until CloseDocument
 * or CloseAll drops the entry.
 */
#include "report/engine/kvar_doc_template.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_ui_services.h"

#include <algorithm>

// Defaulted here because deleting the kept documents needs CKvarDoc complete, and the header only
// declares it.
CKvarDocTemplate::~CKvarDocTemplate() = default;

CKvarDoc* CKvarDocTemplate::OpenReport(const QString& path, bool fromDatabase, int nNo, const QString& sSubNo,
                                       bool readOnly, bool visible, std::shared_ptr<const CKvSessionSource> sessions)
{
    auto doc = std::make_unique<CKvarDoc>();
    doc->SetSessionSource(std::move(sessions));
    doc->SetNumber(nNo);
    doc->SetDatabaseFormat(fromDatabase);
    doc->SetSubNumber(sSubNo);
    doc->SetReadOnly(readOnly);
    // Report number 0 counts as an existing one; a negative number or an empty path leads to a new
    // document.
    const bool exists = fromDatabase ? nNo >= 0 : !path.isEmpty();
    if (exists) {
        CReportWaitCursor wait;
        if (!doc->OnOpenDocument(path))
            return nullptr;
    } else if (!doc->OnNewDocument()) {
        return nullptr;
    }
    doc->SetPathName();
    return ShowDocument(std::move(doc), visible);
}

CKvarDoc* CKvarDocTemplate::ShowDocument(std::unique_ptr<CKvarDoc> doc, bool visible)
{
    if (!m_maker || !m_maker(*doc, visible)) {
        KvMessageBox(QStringLiteral("建立空文档失败。"), MsgIcon::Error);
        return nullptr;
    }
    m_docs.push_back(std::move(doc));
    return m_docs.back().get();
}

void CKvarDocTemplate::CloseDocument(CKvarDoc* doc)
{
    auto it = std::find_if(m_docs.begin(), m_docs.end(), [doc](const auto& d) { return d.get() == doc; });
    if (it != m_docs.end())
        m_docs.erase(it);
}

QStringList CKvarDocTemplate::OpenInYearFile(const CDaoDatabase* db, int nNo, const QString& sSubNo) const
{
    const auto sameFile = [db](const CDaoDatabase* other) {
        return other == db || (other && db && other->GetName() == db->GetName());
    };
    QStringList out;
    for (const auto& doc : m_docs) {
        if (!doc->IsDatabaseFormat() || doc->Number() != nNo || nNo < 0 || !sameFile(doc->Database()))
            continue;
        const QString sub = doc->IsSubTable() ? doc->SubNumber() : QString();
        // The backslash keeps siblings apart: for "2" the sub-tables "2" and "2\1" match, but "21"
        // does not.
        if (sSubNo.isEmpty() || sub == sSubNo || sub.startsWith(sSubNo + u'\\'))
            out << doc->YearFileLabel();
    }
    return out;
}

void CKvarDocTemplate::CloseAll()
{
    m_docs.clear();
}

CKvarDocTemplate& KvarDocTemplate()
{
    static CKvarDocTemplate instance;
    return instance;
}
