#pragma once

#include <memory>
#include <vector>

class CKvDocTemplate;

// The application's document templates in registration order. Templates
// are registered while the modules initialise and live until the end.
class CKvDocTemplateList
{
public:
    CKvDocTemplate* Add(std::unique_ptr<CKvDocTemplate> t);
    const std::vector<std::unique_ptr<CKvDocTemplate>>& Templates() const { return m_templates; }
    // Drops every template (and their documents).
    void Clear();

private:
    std::vector<std::unique_ptr<CKvDocTemplate>> m_templates;
};

// The application's list.
CKvDocTemplateList& KvDocTemplates();
