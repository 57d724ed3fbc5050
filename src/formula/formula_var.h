#pragma once

#include "formula/calc_types.h"

#include <QString>

// A formula variable: a named formula. The name begins with "#"; the type is
// the declared CalcValueType (number, string or either).
class CFormulaVar
{
public:
    CFormulaVar() = default;
    CFormulaVar(const QString& name, const QString& expression, int type, const QString& note)
        : m_sName(name), m_sExpression(expression), m_nType(type), m_sNote(note)
    {
    }
    virtual ~CFormulaVar() = default;
    CFormulaVar(const CFormulaVar&) = default;
    CFormulaVar& operator=(const CFormulaVar&) = default;

    // Equal when all four members are equal.
    bool operator==(const CFormulaVar& other) const
    {
        return m_sName == other.m_sName && m_sExpression == other.m_sExpression && m_nType == other.m_nType
               && m_sNote == other.m_sNote;
    }
    bool operator!=(const CFormulaVar& other) const { return !(*this == other); }

    QString m_sName;         // KVVAR.SVAR
    QString m_sExpression;   // KVVAR.SEXP
    int m_nType = CALC_TYPE_NUMBER;   // KVVAR.NTYPE
    QString m_sNote;         // KVVAR.SNOTE
};
