#pragma once

#include "forms/kv_doc_template.h"

#include <QList>

class IFormFrameFactory;

// The current-accounts module's form kinds (template ids 160 ... 165) and
// their entries in the template box, in the order the box lists them. A
// kind joins the module only once its document class is installed here, so
// the box never offers an entry that would open an empty window; the
// libraries that build the documents install them before the modules
// initialise.
namespace ChMFormKinds {

constexpr int kSettlementBill = 160;
constexpr int kAccountLedger = 161;
constexpr int kPayables = 162;
constexpr int kReceivables = 163;
constexpr int kMoneyLedger = 164;
constexpr int kPartyBrowse = 165;

struct Entry
{
    int templateId;
    int form;
    const char* name;
    const char* caption;
    int openOnly; // 1: opened only, no new document
    const char* code; // also the right the operator needs
    int icon;
};

struct Kind
{
    int templateId;
    int userForms; // 1: the list also offers the user's forms of the kind
};

// Every kind in registration order, installed or not.
const QList<Kind>& Kinds();
// Every entry in list order, installed or not.
const QList<Entry>& Entries();

// Installs the document class of a kind (frames: null for the form
// framework's default frames). A second call replaces the first.
void Install(int templateId, CKvDocTemplate::DocFactory docFactory, IFormFrameFactory* frames = nullptr);
void UninstallAll();
bool IsInstalled(int templateId);
CKvDocTemplate::DocFactory DocFactory(int templateId);
IFormFrameFactory* FrameFactory(int templateId);

} // namespace ChMFormKinds
