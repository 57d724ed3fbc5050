#pragma once

#include "core/session/operator_array.h"

#include <QList>
#include <QString>
#include <QStringList>

class CDaoDatabase;
class CKvApp;

// One right as the rights list shows it for an operator.
struct KvRightRow
{
    QString code;
    QString name;
    bool granted = false;
};

// The operators of the open year file and their rights, as the
// administrator keeps them: the right groups, the rights of one operator in
// one group, granting and revoking, the code proposed for a new operator,
// the checks and writes of adding, changing and deleting an operator.
// Every change is written at once and logged after it succeeded (category
// 10, 操作员管理). Only the administrator "101" may change anything: every
// write refuses for another logged-in operator.
class COperatorAdmin
{
public:
    // Where a refused save puts the focus.
    enum class Field { None, Code, Name };
    struct SaveResult
    {
        bool saved = false;
        QString message; // the refusal shown, empty when saved
        Field focus = Field::None;
    };
    enum class DeleteResult { Deleted, HasRecords, NotAllowed };

    explicit COperatorAdmin(CKvApp& app);

    // True while the logged-in operator is the administrator.
    bool IsAllowed() const;
    // The year file's name (the operator list prints under it).
    QString DatabaseName() const;

    // ---- Right groups: tab 0 the shared rights ("00"), then one per module
    // in the module list's order, its prefix the module id in two digits.
    const QStringList& TabLabels() const { return m_tabLabels; }
    const QStringList& TabPrefixes() const { return m_tabPrefixes; }
    // The rows of one tab for an operator. The administrator has the one
    // fixed row of the first right (系统管理), granted, on every tab; any
    // other operator the tab's rights without that one, each with its state.
    QList<KvRightRow> Rights(const QString& operatorNo, int tab) const;
    // Grants or revokes one right; false (nothing written) for the
    // administrator's own rights or when not allowed.
    bool SetRight(const QString& operatorNo, const KvRightRow& right, bool grant);

    // ---- Operators
    // Every operator, "101" included, in code order.
    COperatorArray LoadOperators() const;
    // The largest listed code read as a number (a code that is none counts
    // 0) plus 1, in three digits with leading zeros (1000 keeps "000").
    static QString ProposeCode(const COperatorArray& operators);
    // The checks of the edit dialog in order, then the write: a new
    // operator is inserted; a changed code or name moves the operator's
    // rights and the modules' references to the code and renames the row,
    // all in one transaction. Unchanged code and name write nothing.
    SaveResult Save(bool isNew, const QString& oldCode, const QString& oldName, const QString& code,
                    const QString& name);
    // Deletes an operator and his rights unless a module's table names him;
    // the administrator is never deleted.
    DeleteResult Delete(const COperator& op);

private:
    CDaoDatabase* Db() const;
    void Log(const QString& note);

    CKvApp& m_app;
    QStringList m_tabLabels;
    QStringList m_tabPrefixes;
    QStringList m_codes;
    QStringList m_names;
};
