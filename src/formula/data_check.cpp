/*
 * Runs the check topics of a year file and guards their editing by rights. Topics and states are
 * parallel lists indexed by row, both rebuilt by Refill. Saving, removing and pasting change only
 * the store, so the caller must call Refill afterwards to see the new topics and valid row
 * numbers.
 */
#include "formula/data_check.h"

#include "core/db/dao_database.h"
#include "core/session/right_code.h"
#include "formula/caculate_child.h"

#include <QHash>

#include <algorithm>
#include <cmath>

CDataCheck::CDataCheck(const CKvSession& session, RightCheck hasRight)
    : m_session(session), m_db(session.Database()), m_store(session.Database()),
      m_hasRight(hasRight ? std::move(hasRight) : RightCheck([](const QString& code) { return HasRightCode(code); }))
{
}

void CDataCheck::Open()
{
    m_store.EnsureCommonVariables();
    Refill();
}

void CDataCheck::Refill()
{
    // Rows shift when topics are added or removed, so states are carried over by topic number. A
    // topic whose number was changed starts again as not run.
    QHash<int, int> kept;
    for (int i = 0; i < m_topics.size(); ++i)
        kept.insert(m_topics[i].number, m_states.value(i));
    m_topics = m_store.Load();
    m_states.clear();
    for (const CDataCheckTopic& t : m_topics)
        m_states.append(kept.value(t.number, DATA_CHECK_NOT_RUN));
}

int CDataCheck::RowOf(int number) const
{
    for (int i = 0; i < m_topics.size(); ++i)
        if (m_topics[i].number == number)
            return i;
    return -1;
}

bool CDataCheck::Check(int month, const QList<int>& rows)
{
    if (!CanCheck())
        return false;
    // One evaluator serves all chosen rows, dated to day 1 of the given month in the session's
    // year.
    CCaculateChild calc;
    calc.SetSession(m_session);
    calc.SetDataFile(m_db->GetName());
    calc.m_srcDefault.m_nYear = calc.Session().Year();
    calc.m_srcDefault.m_nMonth = month;
    calc.m_srcDefault.m_nDay = 1;
    m_store.LoadCommonVariables(&calc.m_varSet);
    calc.m_bPrepass = true;
    calc.m_bSelectCase = false;
    calc.Prepare();

    QList<int> chosen = rows;
    if (chosen.isEmpty())
        for (int i = 0; i < m_topics.size(); ++i)
            chosen.append(i);
    for (int row : chosen) {
        if (row < 0 || row >= m_topics.size())
            continue;
        double value = 0;
        // A failure marks its own row and the loop goes on. A value of 0.05 is balanced; 0.1 or
        // -0.1 is not, the limit being exclusive.
        if (!calc.EvaluateNumber(&value, m_topics[row].formula))
            m_states[row] = DATA_CHECK_FAILED;
        else
            m_states[row] = std::fabs(value) < 0.1 ? DATA_CHECK_BALANCED : DATA_CHECK_UNBALANCED;
    }
    return true;
}

bool CDataCheck::SaveTopic(bool isNew, int oldNumber, const CDataCheckTopic& topic, QString* message)
{
    // Cleared before the right is tested, so false with an empty message can only mean the right
    // is missing.
    message->clear();
    if (!CanEdit())
        return false;
    *message = m_store.Save(isNew, oldNumber, topic);
    return message->isEmpty();
}

bool CDataCheck::RemoveTopic(int number)
{
    if (!CanEdit())
        return false;
    m_store.Remove(number);
    return true;
}

QString CDataCheck::CopyText(const QList<int>& rows) const
{
    QList<int> sorted = rows;
    // Copies follow the order of the rows, not of the selection; rows outside the list are
    // dropped.
    std::sort(sorted.begin(), sorted.end());
    QList<CDataCheckTopic> chosen;
    for (int row : sorted)
        if (row >= 0 && row < m_topics.size())
            chosen.append(m_topics[row]);
    return CDataCheckStore::CopyText(chosen);
}

QList<int> CDataCheck::Paste(const QString& text)
{
    if (!CanEdit())
        return {};
    return m_store.Paste(text);
}

CFormulaVarSet CDataCheck::LoadCommonVariables() const
{
    CFormulaVarSet set;
    m_store.LoadCommonVariables(&set);
    return set;
}

bool CDataCheck::SaveCommonVariables(const CFormulaVarSet& edited, const CFormulaVarSet& loaded)
{
    // An unchanged set returns false just as a missing right does, so false is not by itself an
    // error.
    if (!CanEdit() || edited == loaded)
        return false;
    CFormulaVarSet set = edited;
    // Whatever numbers the edited set carries, it is stored under 0 and 0.
    set.nSoft = 0;
    set.nNo = 0;
    set.Save(m_db);
    return true;
}
