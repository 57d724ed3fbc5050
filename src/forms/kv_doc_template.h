#pragma once

#include "core/session/kv_session_source.h"
#include "forms/form_entry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CKvDoc;
class IFormFrame;
class IFormFrameFactory;

// The document template of one form kind (template id): the kind's form
// entries, the query strings its documents share, and the fixed order in
// which a form document is created, set up and opened. The template owns
// its open documents; frames come from a factory that the user interface
// provides, so documents also open without windows.
class CKvDocTemplate
{
public:
    using DocFactory = std::function<std::unique_ptr<CKvDoc>()>;

    // menuId is also the frame's resource id. frameFactory is not owned and
    // may be null (then no form can be opened or created).
    CKvDocTemplate(unsigned menuId, DocFactory docFactory, IFormFrameFactory* frameFactory, int templateId,
                   int userForms);
    virtual ~CKvDocTemplate();
    CKvDocTemplate(const CKvDocTemplate&) = delete;
    CKvDocTemplate& operator=(const CKvDocTemplate&) = delete;

    // Appends an enabled entry; an empty caption is the name.
    void AddFormEntry(int form, const QString& name, const QString& caption, int openOnly, const QString& code,
                      int icon, int userForm);

    // open 1 opens existing data, 0 creates a new document. With properties
    // set only the form's properties sheet is shown and null returned. The
    // window of an opened form takes the template box's place: the box is
    // hidden before the window shows.
    CKvDoc* OpenForm(CFormEntry entry, int open, bool makeVisible, bool properties);
    // Opens existing data with the given query strings instead of asking;
    // the template box stays as it is.
    CKvDoc* OpenFormWithParams(CFormEntry entry, QStringList strings, bool makeVisible);
    // The common tail of both: frame, rows, formulas, window, menus, log.
    // hideTemplateBar hides the template box once the document has its rows,
    // before its window shows.
    CKvDoc* FinishOpen(int open, std::unique_ptr<CKvDoc> doc, bool makeVisible, bool hideTemplateBar);
    // The frame of a document from the factory, or null.
    virtual IFormFrame* CreateNewFrame(CKvDoc* doc);

    // Where the template's documents take their session from as each is
    // made (its module's, CKvDataType::SessionSource); without one they are
    // made with an empty session.
    void SetSessionSource(std::shared_ptr<const CKvSessionSource> source) { m_sessionSource = std::move(source); }
    const std::shared_ptr<const CKvSessionSource>& SessionSource() const { return m_sessionSource; }
    // The session a document made now is given.
    CKvSession Session() const { return m_sessionSource ? m_sessionSource->Current() : CKvSession(); }

    unsigned GetResourceId() const { return m_nMenuId; }
    void SetFrameFactory(IFormFrameFactory* factory) { m_pFrameFactory = factory; }

    // Open documents, in opening order.
    QList<CKvDoc*> GetDocuments() const;
    // Deletes an open document of this template (its frames are gone).
    void RemoveDocument(CKvDoc* doc);

    int m_nGroupId = 0;
    int m_nTemplateId = 0;
    int m_bUserForms = 0;
    QList<CFormEntry> m_aEntries;
    QStringList m_aQueryStrings;
    int m_nUntitledCount = 0;

private:
    std::unique_ptr<CKvDoc> CreateDocument(const CFormEntry& entry, int open);
    CKvDoc* Fail(std::unique_ptr<CKvDoc> doc, const QString& message);

    unsigned m_nMenuId;
    DocFactory m_docFactory;
    IFormFrameFactory* m_pFrameFactory;
    std::shared_ptr<const CKvSessionSource> m_sessionSource;
    std::vector<std::unique_ptr<CKvDoc>> m_docs;
};
