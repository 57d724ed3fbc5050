#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CDaoDatabase;
class CKvarDoc;
class CKvSessionSource;

// Opens report documents and keeps the open ones. The report window is the
// editor's: its widget library's window maker, installed at start-up, shows
// a document in a new window and closes it through CloseDocument when its
// window goes. Without a maker no report can be opened.
class CKvarDocTemplate
{
public:
    // Shows the document (visible or not); false when no window was made.
    using WindowMaker = std::function<bool(CKvarDoc& doc, bool visible)>;

    CKvarDocTemplate() = default;
    ~CKvarDocTemplate();
    CKvarDocTemplate(const CKvarDocTemplate&) = delete;
    CKvarDocTemplate& operator=(const CKvarDocTemplate&) = delete;

    void SetWindowMaker(WindowMaker maker) { m_maker = std::move(maker); }
    bool HasWindowMaker() const { return bool(m_maker); }

    // Opens an existing report (fromDatabase with nNo >= 0, or a path) or
    // starts a new one in the session sessions gives (null: none), and
    // shows it; null when opening failed or was cancelled (its message
    // shown) or no window could be made.
    CKvarDoc* OpenReport(const QString& path, bool fromDatabase, int nNo, const QString& sSubNo, bool readOnly,
                         bool visible, std::shared_ptr<const CKvSessionSource> sessions);
    // Shows an opened or new document through the window maker and keeps
    // it; null, the message shown, when no window could be made.
    CKvarDoc* ShowDocument(std::unique_ptr<CKvarDoc> doc, bool visible);
    // Forgets and deletes an open document.
    void CloseDocument(CKvarDoc* doc);
    void CloseAll();
    const std::vector<std::unique_ptr<CKvarDoc>>& Documents() const { return m_docs; }
    // The open documents of report nNo kept in the year file db that
    // deleting the report (empty sSubNo: the report and all its sub-tables)
    // or the sub-table sSubNo (with those below it) would take from under
    // them, each as CKvarDoc::YearFileLabel names it.
    QStringList OpenInYearFile(const CDaoDatabase* db, int nNo, const QString& sSubNo) const;

private:
    WindowMaker m_maker;
    std::vector<std::unique_ptr<CKvarDoc>> m_docs;
};

// The report module's template.
CKvarDocTemplate& KvarDocTemplate();
