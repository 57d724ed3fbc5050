/*
 * Keeps search texts and the whole-match switch as rows of one table, where CS is the group and
 * CSN the item number. Adding a text renumbers the rows of its group so that item 0 is free for
 * the newest. Without a database, reads give empty or false and writes do nothing.
 */
#include "forms/form_find_history.h"

#include "core/db/dao_database.h"
#include "core/param/sys_cs_tab.h"

QStringList CFormFindHistory::Load(long group) const
{
    QStringList texts;
    if (!m_db)
        return texts;
    QList<CSysCsTab> rows;
    CSysCsTab(m_db).SelectRows(group, &rows);
    for (const CSysCsTab& row : rows)
        texts.append(row.CsVal);
    return texts;
}

bool CFormFindHistory::Contains(const QStringList& entries, const QString& text)
{
    for (const QString& e : entries)
        if (e.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool CFormFindHistory::Add(long group, const QString& text) const
{
    // A text already present is not moved to the front; the history stays as it is.
    if (!m_db || Contains(Load(group), text))
        return false;
    CDaoTransaction tr(m_db);
    // The order matters: moving every item up by one frees item 0, then items above 50 are
    // deleted. That leaves at most items 1 to 50, and the new text makes 51.
    m_db->Execute(QStringLiteral("UPDATE SysCsTab SET CSN = CSN + 1 WHERE CS = ?"), {qint64(group)});
    m_db->Execute(QStringLiteral("DELETE FROM SysCsTab WHERE CS = ? AND CSN > ?"),
                  {qint64(group), qint64(kMaxEntries - 1)});
    CSysCsTab row;
    row.SetValues(group, 0, QString(), text.left(kMaxTextLength));
    CSysCsTab(m_db).InsertRow(row, m_db, dbFailOnError);
    tr.Commit();
    return true;
}

bool CFormFindHistory::WholeMatch() const
{
    if (!m_db)
        return false;
    // A missing row reads as 0, so the switch is off until it has been stored.
    return CSysCsTab(m_db).GetNumber(kWholeMatchGroup, 0) == 1;
}

void CFormFindHistory::StoreWholeMatch(bool whole) const
{
    if (!m_db)
        return;
    CSysCsTab row;
    row.SetValues(kWholeMatchGroup, 0, QString(), whole ? QStringLiteral("1") : QStringLiteral("0"));
    CSysCsTab(m_db).ReplaceRow(row);
}
