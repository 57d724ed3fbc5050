#pragma once

#include "formula/formula_var_array.h"

#include <QString>

class CDaoDatabase;

// The formula variables of one scope: the common set (0/0), a module's set
// (module id / 0) or one report's set (module id / report number). Stored in
// the year file's table KVVAR.
class CFormulaVarSet
{
public:
    CFormulaVarSet() = default;
    virtual ~CFormulaVarSet() = default;
    CFormulaVarSet(const CFormulaVarSet&) = default;
    CFormulaVarSet& operator=(const CFormulaVarSet&) = default;

    // Scope 0/0, no variables.
    void Clear();
    // Copies out the first variable whose name equals name (with case).
    bool Lookup(const QString& name, CFormulaVar* var) const;
    // Appends the scope's default variables: the common ones for scope 0,
    // otherwise those of the registered module whose id is nSoft (none when
    // no module has that id).
    void SetDefaults();
    // Appends the scope's rows of KVVAR, ordered by name.
    void Load(CDaoDatabase* db);
    // Replaces the scope's rows of KVVAR by the variables, in one
    // transaction. A name, expression or note wider than its column (10, 200,
    // 60 characters) is refused before anything changes. Failures arrive as
    // CDaoException.
    void Save(CDaoDatabase* db) const;

    // Same number of variables, equal at the same positions; the scopes are
    // not compared.
    bool operator==(const CFormulaVarSet& other) const { return m_vars == other.m_vars; }
    bool operator!=(const CFormulaVarSet& other) const { return !(*this == other); }

    int nSoft = 0;   // module id of the scope, 0 for the common set
    int nNo = 0;     // number within the module, 0 for the module-wide set
    CFormulaVarArray m_vars;
};
