/*
 * Edits a form's layout on a private copy and stores it when the sheet is confirmed. Init fills
 * the copy from the database, or from the document when no stored row can be read, and has to run
 * before Confirm, which relies on the document it sets. Confirm validates, asks about heading
 * gaps, refuses a taken number, and only then lets Store write, moves the query strings and
 * refreshes the list. The document's own layout is the yardstick for whether there is anything to
 * store.
 */
#include "forms/designer/form_props_model.h"

#include "core/app/app_services.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/pageset/page_set.h"
#include "core/param/sys_cs_groups.h"
#include "forms/designer/heading_cells.h"
#include "forms/form_data_type.h"
#include "forms/form_list_window.h"
#include "forms/kv_doc.h"

namespace {
CFormDataType* ModuleOf(const CKvDoc* doc)
{
    CKvApp* app = KvApp();
    // The cast gives null when the group's data type is not a form type, so callers test the
    // result.
    return app ? dynamic_cast<CFormDataType*>(app->FindDataType(doc->GroupId())) : nullptr;
}

QString RightTrimmed(const QString& s)
{
    // Unlike trimmed(), this keeps leading blanks, so an indented title stays indented.
    int n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}
} // namespace

void CFormPropsModel::Init(CKvDoc* doc)
{
    m_pDoc = doc;
    m_nNewForm = doc->FormEntry().nForm;
    m_Layout = CFormTemplate();
    m_Layout.Attach(doc->Database(), doc->TemplateId(), doc->FormEntry().nForm);
    if (doc->Database() && m_Layout.ReadFormRow()) {
        m_Layout.ReadColumns();
        m_Layout.ReadTopWords();
        m_Layout.ReadHeadNotes();
        doc->SelectShownColumns(m_Layout);
    } else {
        // The assignment replaces the layout attached above, so it is attached again under the
        // same keys.
        m_Layout = doc->FormTemplate();
        m_Layout.Attach(doc->Database(), doc->TemplateId(), doc->FormEntry().nForm);
    }
}

int CFormPropsModel::TopRowMinimum() const
{
    return CHeadingCells::HighestUsedRow(m_Layout);
}

bool CFormPropsModel::CanRenumber() const
{
    return m_pDoc && m_pDoc->FormEntry().bUserForm;
}

bool CFormPropsModel::IsFormNumberTaken(int form) const
{
    // A number can be in use in two ways: as a stored form, or as an entry the module knows
    // without a row in the table. Both are asked.
    if (DaoSelectLong(m_pDoc->Database(),
                      QStringLiteral("SELECT COUNT(*) FROM KvFormList WHERE nFlag = ? AND nForm = ?"),
                      {m_pDoc->TemplateId(), form})
        > 0)
        return true;
    CFormEntry entry;
    CFormDataType* type = ModuleOf(m_pDoc);
    return type && type->FindFormEntry(entry, m_pDoc->TemplateId(), form);
}

CFormPropsModel::Result CFormPropsModel::Confirm(const QString& topNumText)
{
    m_Layout.sFna = RightTrimmed(m_Layout.sFna);
    if (m_Layout.sFna.isEmpty()) {
        KvMessageBox(QStringLiteral("标题名称不能为空，返回修改。"));
        return Stay;
    }
    bool ok = false;
    const int top = topNumText.trimmed().toInt(&ok);
    // The lower limit follows the words: with a word reaching row 3, an input of 2 is refused and
    // 3 to 10 are accepted.
    if (!ok || top < TopRowMinimum() || top > kTopRowMaximum) {
        KvMessageBox(QStringLiteral("栏头行数不合适，返回修改。"));
        return Stay;
    }
    // This must precede the coverage check, which measures the words against nTopNum. The count
    // stays in the working copy even if a later test keeps the sheet open.
    m_Layout.nTopNum = top;

    const QString warning = CHeadingCells::CheckCoverage(m_Layout);
    if (!warning.isEmpty()
        && KvMessageBox(warning, MsgIcon::Warning, MsgButtons::YesNo) != MsgAnswer::Yes)
        return Stay;

    const int oldForm = m_pDoc->FormEntry().nForm;
    const bool renumber = m_nNewForm != oldForm;
    // The test is limited to a changed number, since the form's own stored row would otherwise
    // count as taken.
    if (renumber && IsFormNumberTaken(m_nNewForm)) {
        KvMessageBox(QStringLiteral("文档模板的序号已被使用，返回修改！"), MsgIcon::Error);
        return StayOnNumber;
    }

    // A renumbered form is stored under its new number even when nothing
    // else changed, or its layout would stay behind under the old one.
    if (renumber || !m_Layout.IsEqual(m_pDoc->FormTemplate())) {
        m_pDoc->SelectShownColumns(m_Layout);
        // Attaching under the new number decides where Save writes. The lengths are checked before
        // Store, so that a text that is too long stops the work while the old layout is still
        // there.
        m_Layout.Attach(m_pDoc->Database(), m_pDoc->TemplateId(), m_nNewForm);
        const QString tooLong = m_Layout.CheckLengths();
        if (!tooLong.isEmpty()) {
            KvMessageBox(tooLong, MsgIcon::Error);
            return Stay;
        }
        Store(oldForm);
        if (renumber)
            MoveQueryStrings(oldForm, m_nNewForm);
    }

    // With number and title both unchanged, the form list would show nothing new. The document
    // still holds the old title here.
    if (!renumber && m_Layout.sFna == m_pDoc->FormTemplate().sFna)
        return Closed;
    RefreshFormList();
    return Closed;
}

void CFormPropsModel::Store(int oldForm)
{
    CDaoDatabase* db = m_pDoc->Database();
    const int kind = m_pDoc->TemplateId();
    const QString oldMode = QString::number(oldForm);
    const QString newMode = QString::number(m_nNewForm);
    const bool hasPages = db->TableExists(QStringLiteral("KVPAGESET"));

    // The moves, the deletion and the new layout belong together: stopping between deletion and
    // save would leave the form without a layout.
    CDaoTransaction t(db);
    if (oldForm != m_nNewForm) {
        // These tables hold the form number as text, compared without trailing blanks. Going from
        // 3 to 7, their rows "3" become "7" before form 3 is deleted. The table name is put into
        // the statement because a name cannot be bound as a parameter.
        for (const char* table : {"KVPAGESET", "KVFONT", "FIELDWIDTH"})
            if (db->TableExists(QLatin1String(table)))
                db->Execute(QStringLiteral("UPDATE %1 SET SFIELDMODE = ? WHERE nFlag = ? AND rtrim(SFIELDMODE) = ?")
                                .arg(QLatin1String(table)),
                            {newMode, kind, oldMode});
    }
    // Deleting the old form takes its page settings too; those of the number
    // the form keeps are read first and written back.
    const bool keepPages =
        hasPages
        && DaoSelectLong(db, QStringLiteral("SELECT COUNT(*) FROM KVPAGESET WHERE nFlag = ? AND rtrim(SFIELDMODE) = ?"),
                         {kind, newMode})
               > 0;
    CPageSet pages;
    if (keepPages)
        pages.Load(db, kind, newMode);
    CFormTemplate::DeleteForm(kind, oldForm, db);
    m_Layout.Save();
    if (keepPages)
        pages.Save(db, kind, newMode);
    t.Commit();
}

void CFormPropsModel::MoveQueryStrings(int oldForm, int newForm)
{
    // The settings live in a database of their own, outside the transaction of Store, so this runs
    // after Store has returned.
    CDaoDatabase* settings = AppServices::SettingsDatabase();
    if (!settings || !settings->TableExists(QStringLiteral("SysCsTab")))
        return;
    settings->Execute(
        QStringLiteral("UPDATE SysCsTab SET CSNA = ? WHERE CS = ? AND CSN = ? AND rtrim(CSNA) = ?"),
        {QString::number(newForm), int(SysCsGroup::QueryStrings), m_pDoc->TemplateId(), QString::number(oldForm)});
}

void CFormPropsModel::RefreshFormList()
{
    CFormDataType* type = ModuleOf(m_pDoc);
    if (!type || !type->FormList())
        return;
    type->FormList()->Refill();
    // The position is looked up after the refill, so it fits the new contents; a negative one
    // leaves the selection alone.
    const int position = type->GetFormIndex(m_pDoc->TemplateId(), m_nNewForm);
    if (position >= 0)
        type->FormList()->SelectPosition(position);
}
