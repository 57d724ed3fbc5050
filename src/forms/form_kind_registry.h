#pragma once

#include "forms/kv_doc_template.h"

#include <QHash>
#include <QList>

class IFormFrameFactory;

// One entry of a module's form kinds in the template box.
struct FormKindEntry
{
    int templateId;
    int form;
    const char* name;
    const char* caption;
    int openOnly; // 1: opened only, no new document
    const char* code; // also the right the operator needs
    int icon;
};

// A form kind a module offers.
struct FormKind
{
    int templateId;
    int userForms; // 1: the list also offers the user's forms of the kind
};

// The document classes installed for a module's form kinds. A kind joins
// its module only once its document class is installed, so the template box
// never offers an entry that would open an empty window; the libraries that
// build the documents install them before the modules initialise.
class CFormKindRegistry
{
public:
    // The registry of the module (its module id); one per module, empty
    // until a kind is installed in it.
    static CFormKindRegistry& OfModule(int moduleId);

    // Installs the document class of a kind (frames: null for the form
    // framework's default frames). A second call replaces the first.
    void Install(int templateId, CKvDocTemplate::DocFactory docFactory, IFormFrameFactory* frames = nullptr);
    // Removes every installed kind.
    void UninstallAll();
    bool IsInstalled(int templateId) const;
    CKvDocTemplate::DocFactory DocFactory(int templateId) const;
    IFormFrameFactory* FrameFactory(int templateId) const;

    // Adds a document template to the template list for every installed
    // kind, in the order of kinds, with the kind's entries in list order;
    // their documents take their session from sessions (the module's).
    void AddTemplates(unsigned resourceId, int groupId, const QList<FormKind>& kinds,
                      const QList<FormKindEntry>& entries, std::shared_ptr<const CKvSessionSource> sessions) const;

private:
    struct Installed
    {
        CKvDocTemplate::DocFactory docFactory;
        IFormFrameFactory* frames = nullptr;
    };
    QHash<int, Installed> m_installed;
};
