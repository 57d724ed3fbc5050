#pragma once

#include "core/session/kv_session.h"
#include "formula/data_check_store.h"
#include "formula/data_check_topic.h"
#include "formula/formula_var_set.h"

#include <QList>
#include <QString>

#include <functional>

// The data-relation check of a session's year file: its topics with the state
// of each, kept by topic number across refills, and the operations of the
// check dialog. Every operation checks its right itself: changing topics and
// the common variables needs "0004", running the check "0003".
class CDataCheck
{
public:
    using RightCheck = std::function<bool(const QString& code)>;

    // The check works on the session's year file and evaluates in the
    // session. hasRight defaults to the rights of the application's session.
    explicit CDataCheck(const CKvSession& session, RightCheck hasRight = {});

    const CKvSession& Session() const { return m_session; }

    static QString RightEdit() { return QStringLiteral("0004"); }
    static QString RightCheckCode() { return QStringLiteral("0003"); }
    bool CanEdit() const { return m_hasRight(RightEdit()); }
    bool CanCheck() const { return m_hasRight(RightCheckCode()); }

    // On opening: the common defaults are saved when the file has no common
    // variable, and the topics are read.
    void Open();
    // Rereads the topics; each keeps the state it had (0 for a new one).
    void Refill();
    const QList<CDataCheckTopic>& Topics() const { return m_topics; }
    int State(int row) const { return m_states.value(row, DATA_CHECK_NOT_RUN); }
    // The row of a topic number, -1 when not shown.
    int RowOf(int number) const;

    // Checks the topics of the rows (all when rows is empty) for a month of
    // the open year: a formula that fails is marked failed, a value below 0.1
    // in absolute value balanced, any other not balanced. False without the
    // right.
    bool Check(int month, const QList<int>& rows);

    // Stores a topic of the topic dialog. False when refused: message holds
    // the text to show, or is empty when the right is missing.
    bool SaveTopic(bool isNew, int oldNumber, const CDataCheckTopic& topic, QString* message);
    bool RemoveTopic(int number);
    QString CopyText(const QList<int>& rows) const;
    // The numbers of the pasted topics; none without the right.
    QList<int> Paste(const QString& text);

    // The common variables as stored.
    CFormulaVarSet LoadCommonVariables() const;
    // Saves an edited set of common variables when it differs from the one
    // loaded; false when nothing was saved.
    bool SaveCommonVariables(const CFormulaVarSet& edited, const CFormulaVarSet& loaded);

    CDataCheckStore& Store() { return m_store; }

private:
    CKvSession m_session;
    CDaoDatabase* m_db;
    CDataCheckStore m_store;
    RightCheck m_hasRight;
    QList<CDataCheckTopic> m_topics;
    QList<int> m_states;
};
