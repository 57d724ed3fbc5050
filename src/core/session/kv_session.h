#pragma once

#include <QString>

class CDaoDatabase;
class CKvEnv;

// What a document, list or dialog of a module knows of the work session it
// was opened in: the year file, its data year, the logged-in operator and
// the unit with its supervisor. A plain value: whoever opens a document
// hands it one, and the document reads it rather than asking the
// application.
class CKvSession
{
public:
    CKvSession() = default;
    explicit CKvSession(CDaoDatabase* database, int year = 0, const QString& operatorNo = QString(),
                        const QString& operatorName = QString(), const QString& unitName = QString(),
                        const QString& supervisor = QString());

    // The session of the application's year file as env holds it now.
    static CKvSession Of(CKvEnv& env);

    // The year file; null for a session without one.
    CDaoDatabase* Database() const { return m_database; }
    // The year file's year; 0 while no year file is open.
    int Year() const { return m_year; }
    // The year the data belongs to: the year file's, or the computer's year
    // while no year file is open.
    int DataYear() const;
    QString OperatorNo() const { return m_operatorNo; }
    QString OperatorName() const { return m_operatorName; }
    QString UnitName() const { return m_unitName; }
    // The unit's supervisor as the year file names it.
    QString Supervisor() const { return m_supervisor; }

private:
    CDaoDatabase* m_database = nullptr;
    int m_year = 0;
    QString m_operatorNo;
    QString m_operatorName;
    QString m_unitName;
    QString m_supervisor;
};
