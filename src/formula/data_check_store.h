#pragma once

#include "formula/data_check_topic.h"

#include <QList>
#include <QString>

class CDaoDatabase;
class CFormulaVarSet;

// The check topics of a year file. Engine failures arrive as CDaoException.
class CDataCheckStore
{
public:
    explicit CDataCheckStore(CDaoDatabase* db) : m_db(db) {}

    // Every topic in number order.
    QList<CDataCheckTopic> Load() const;
    // The highest topic number plus 1 (1 when there is none).
    int NextNumber() const;
    // False when there is no topic with that number.
    bool Select(int number, CDataCheckTopic* out) const;
    // Stores a topic; in change mode the topic oldNumber is replaced, in one
    // transaction. Refused with "此序号的主题已存在！" when adding, or when the
    // number was changed, and a topic with the number exists. Returns the
    // message, empty on success.
    QString Save(bool isNew, int oldNumber, const CDataCheckTopic& topic) const;
    void Remove(int number) const;

    // The clipboard text of topics: topic and formula, each followed by "\n".
    static QString CopyText(const QList<CDataCheckTopic>& topics);
    // Stores the records of a clipboard text as new topics numbered after the
    // highest one, in one transaction; returns their numbers.
    QList<int> Paste(const QString& text) const;

    // The common formula variables (scope 0/0) of the year file.
    void LoadCommonVariables(CFormulaVarSet* set) const;
    // Saves the common defaults when the year file holds no common variable.
    void EnsureCommonVariables() const;

private:
    CDaoDatabase* m_db;
};
