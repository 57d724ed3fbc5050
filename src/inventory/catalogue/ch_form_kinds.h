#pragma once

#include "forms/form_kind_registry.h"

#include <QList>

class IFormFrameFactory;

// The inventory module's form kinds (template ids 150 ... 158) and their
// entries in the template box, in the order the box lists them. A kind
// joins the module only once its document class is installed here, so the
// box never offers an entry that would open an empty window; the libraries
// that build the documents install them before the modules initialise.
namespace ChFormKinds {

using Entry = FormKindEntry;
using Kind = FormKind;

// Every kind in registration order, installed or not.
const QList<Kind>& Kinds();
// Every entry in list order, installed or not.
const QList<Entry>& Entries();
// The document classes installed for the module's kinds.
CFormKindRegistry& Installed();

// Installs the document class of a kind in the module (frames: null for the
// form framework's default frames). A second call replaces the first.
inline void Install(int templateId, CKvDocTemplate::DocFactory docFactory, IFormFrameFactory* frames = nullptr)
{
    Installed().Install(templateId, std::move(docFactory), frames);
}
inline void UninstallAll()
{
    Installed().UninstallAll();
}

} // namespace ChFormKinds
