/*
 * Keeps, for each module id, which form kinds have a document factory, and turns the installed
 * ones into document templates in the shared list. Install fills a hash keyed by template id and
 * AddTemplates reads it later, so a kind installed after that call gets no template from it.
 */
#include "forms/form_kind_registry.h"

#include "forms/kv_doc_template_list.h"

#include <map>

CFormKindRegistry& CFormKindRegistry::OfModule(int moduleId)
{
    // A map keeps each registry where it is as others are added.
    static std::map<int, CFormKindRegistry> registries;
    return registries[moduleId];
}

void CFormKindRegistry::Install(int templateId, CKvDocTemplate::DocFactory docFactory, IFormFrameFactory* frames)
{
    m_installed.insert(templateId, Installed{std::move(docFactory), frames});
}

void CFormKindRegistry::UninstallAll()
{
    m_installed.clear();
}

bool CFormKindRegistry::IsInstalled(int templateId) const
{
    return m_installed.contains(templateId);
}

// An id that was not installed yields a default entry: an empty factory here, a null pointer from
// FrameFactory. IsInstalled tells that null apart from a kind installed without frames.
CKvDocTemplate::DocFactory CFormKindRegistry::DocFactory(int templateId) const
{
    return m_installed.value(templateId).docFactory;
}

IFormFrameFactory* CFormKindRegistry::FrameFactory(int templateId) const
{
    return m_installed.value(templateId).frames;
}

void CFormKindRegistry::AddTemplates(unsigned resourceId, int groupId, const QList<FormKind>& kinds,
                                     const QList<FormKindEntry>& entries,
                                     std::shared_ptr<const CKvSessionSource> sessions) const
{
    for (const FormKind& kind : kinds) {
        if (!IsInstalled(kind.templateId))
            continue;
        auto t = std::make_unique<CKvDocTemplate>(resourceId, DocFactory(kind.templateId),
                                                  FrameFactory(kind.templateId), kind.templateId, kind.userForms);
        t->m_nGroupId = groupId;
        t->SetSessionSource(sessions);
        // Ownership moves into the list, so the entries go in through the returned pointer and t
        // must not be used again.
        CKvDocTemplate* added = KvDocTemplates().Add(std::move(t));
        for (const FormKindEntry& e : entries)
            if (e.templateId == kind.templateId)
                added->AddFormEntry(e.form, QString::fromUtf8(e.name), QString::fromUtf8(e.caption), e.openOnly,
                                    QString::fromLatin1(e.code), e.icon, 0);
    }
}
