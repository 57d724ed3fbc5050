/*
 * Owns the registered templates and hands out plain pointers, which stay valid as the list grows,
 * until Clear.
 */
#include "forms/kv_doc_template_list.h"

#include "forms/kv_doc_template.h"

CKvDocTemplate* CKvDocTemplateList::Add(std::unique_ptr<CKvDocTemplate> t)
{
    m_templates.push_back(std::move(t));
    return m_templates.back().get();
}

void CKvDocTemplateList::Clear()
{
    m_templates.clear();
}

CKvDocTemplateList& KvDocTemplates()
{
    static CKvDocTemplateList list;
    return list;
}
