/*
 * Maps check topics to rows of one parameter-table group and back: Row builds the row that Save
 * and Paste insert, while Load and Select turn rows into topics. Save and Paste look at the
 * numbers in use only after opening their write transaction, so the number they settle on still
 * holds when the row goes in. The common formula variables pass through CFormulaVarSet instead,
 * with its scope left at 0/0.
 */
#include "formula/data_check_store.h"

#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "core/text/line_records.h"
#include "formula/formula_var_set.h"

namespace {

constexpr long kGroup = SysCsGroup::DataCheckTopics;

CSysCsTab Row(const CDataCheckTopic& t)
{
    CSysCsTab row;
    row.SetValues(kGroup, t.number, t.topic, t.formula);
    return row;
}

} // namespace

QList<CDataCheckTopic> CDataCheckStore::Load() const
{
    QList<CSysCsTab> rows;
    CSysCsTab().SelectRows(kGroup, &rows, m_db);
    QList<CDataCheckTopic> topics;
    for (const CSysCsTab& r : rows)
        topics.append({int(r.CsN), r.CsNa, r.CsVal});
    return topics;
}

int CDataCheckStore::NextNumber() const
{
    // Over an empty group max gives NULL, which coalesce turns into 0, so numbering starts at 1.
    // Gaps are not refilled: topics 1, 2 and 7 give 8.
    return int(DaoSelectLong(m_db, QStringLiteral("SELECT coalesce(max(CsN), 0) FROM SysCsTab WHERE Cs = ?"),
                             {qlonglong(kGroup)}))
           + 1;
}

bool CDataCheckStore::Select(int number, CDataCheckTopic* out) const
{
    CSysCsTab row;
    if (CSysCsTab().SelectRow(kGroup, number, &row, m_db) != 1)
        return false;
    if (out)
        *out = {int(row.CsN), row.CsNa, row.CsVal};
    return true;
}

QString CDataCheckStore::Save(bool isNew, int oldNumber, const CDataCheckTopic& topic) const
{
    // The number is checked and taken under the write lock: another program
    // adding a topic meanwhile cannot take it too.
    CDaoTransaction trans(m_db, true);
    // A change that keeps its number skips this test, as the topic would find itself. Changing 3
    // to 5 looks for 5 only.
    if ((isNew || topic.number != oldNumber) && Select(topic.number, nullptr))
        return QStringLiteral("此序号的主题已存在！");
    CSysCsTab access;
    // Deleting must come before inserting: with an unchanged number, a later delete would take the
    // new row too.
    if (!isNew)
        access.DeleteRow(kGroup, oldNumber, m_db);
    access.InsertRow(Row(topic), m_db, dbFailOnError);
    trans.Commit();
    return QString();
}

void CDataCheckStore::Remove(int number) const
{
    CSysCsTab().DeleteRow(kGroup, number, m_db);
}

QString CDataCheckStore::CopyText(const QList<CDataCheckTopic>& topics)
{
    QString text;
    for (const CDataCheckTopic& t : topics)
        text += t.topic + u'\n' + t.formula + u'\n';
    return text;
}

QList<int> CDataCheckStore::Paste(const QString& text) const
{
    QList<CDataCheckTopic> records;
    // Two fields to a record, in the order CopyText writes them: topic, then formula.
    for (const QStringList& fields : SplitLineRecords(text, 2)) {
        CDataCheckTopic t;
        t.topic = fields[0];
        t.formula = fields[1];
        records.append(t);
    }
    QList<int> numbers;
    // Leaves before the transaction, so a text without records takes no write lock.
    if (records.isEmpty())
        return numbers;
    CDaoTransaction trans(m_db, true);
    // Read once, then counted up in memory: after a highest number of 7, three records become 8, 9
    // and 10.
    int next = NextNumber();
    CSysCsTab access;
    for (CDataCheckTopic& t : records) {
        t.number = next++;
        access.InsertRow(Row(t), m_db, dbFailOnError);
        numbers.append(t.number);
    }
    trans.Commit();
    return numbers;
}

void CDataCheckStore::LoadCommonVariables(CFormulaVarSet* set) const
{
    // Load appends and reads the scope from the set, so Clear must run first to empty it and put
    // the scope at 0/0.
    set->Clear();
    set->Load(m_db);
}

void CDataCheckStore::EnsureCommonVariables() const
{
    if (DaoSelectLong(m_db, QStringLiteral("SELECT count(*) FROM KvVar WHERE nSoft = 0")) >= 1)
        return;
    // A new set starts at scope 0/0, which makes SetDefaults choose the common variables and Save
    // write them there.
    CFormulaVarSet set;
    set.SetDefaults();
    set.Save(m_db);
}
