/*
 * Keeps the formula variables of one scope in memory and exchanges them with KVVAR. The pair nSoft
 * and nNo selects the rows that Load reads and Save replaces, so it must be set before either
 * call. SetDefaults and Load append to what the set holds; Clear empties it but also resets the
 * scope to 0/0.
 */
#include "formula/formula_var_set.h"

#include "core/app/kv_app.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"

namespace {

// Column widths of KVVAR.
constexpr int kNameWidth = 10;
constexpr int kExpressionWidth = 200;
constexpr int kNoteWidth = 60;

// Characters as the store counts them (a surrogate pair is one).
int StoredLength(const QString& s)
{
    int n = 0;
    // A surrogate pair is counted at its high half, so a character that takes two QChars adds 1.
    for (qsizetype i = 0; i < s.size(); ++i)
        if (!s[i].isLowSurrogate())
            ++n;
    return n;
}

void CheckWidth(const CFormulaVar& var, const QString& value, int width, const QString& what)
{
    // A value of exactly the width passes: a name of 10 characters is accepted, one of 11 throws.
    if (StoredLength(value) > width)
        throw CDaoException(QStringLiteral("公式变量“%1”的%2超过%3个字符！").arg(var.m_sName, what).arg(width));
}

} // namespace

void CFormulaVarSet::Clear()
{
    nSoft = 0;
    nNo = 0;
    m_vars.RemoveAll();
}

bool CFormulaVarSet::Lookup(const QString& name, CFormulaVar* var) const
{
    // Duplicate names are possible, as adding does not check for them; the lowest index wins. A
    // null var just asks whether the name exists.
    for (int i = 0; i < m_vars.GetSize(); ++i) {
        if (m_vars[i].m_sName == name) {
            if (var)
                *var = m_vars[i];
            return true;
        }
    }
    return false;
}

void CFormulaVarSet::SetDefaults()
{
    // These are appended without looking for existing names, so a second call would double them.
    if (nSoft == 0) {
        m_vars.Add(CFormulaVar(QStringLiteral("#z"), QStringLiteral("zw()"), CALC_TYPE_STRING,
                               QStringLiteral("当前账务数据文件名")));
        m_vars.Add(CFormulaVar(QStringLiteral("#y"), QStringLiteral("pzt(1)"), CALC_TYPE_NUMBER,
                               QStringLiteral("当前业务月")));
        m_vars.Add(CFormulaVar(QStringLiteral("#y1"), QStringLiteral("\"1:\"+str(pzt(1))"), CALC_TYPE_STRING,
                               QStringLiteral("一月至当前业务月")));
        return;
    }
    // Without an application object nothing is added.
    if (CKvApp* app = KvApp())
        if (CKvDataType* type = app->FindDataType(nSoft))
            type->GetDefaultVariables(*this);
}

void CFormulaVarSet::Load(CDaoDatabase* db)
{
    KV_Dbset set(1, 0, 3, db);
    // The three text names stand for the RTRIM columns in SELECT order: name, expression, note.
    // The query, this list and the m_sValues indexes below must change together.
    set.SetNames({QStringLiteral("NTYPE")}, {},
                 {QStringLiteral("EXpr1000"), QStringLiteral("EXpr1001"), QStringLiteral("EXpr1002")});
    set.Open(QStringLiteral("SELECT RTRIM(SVAR),RTRIM(SEXP),RTRIM(SNOTE),NTYPE FROM KVVAR \t\t"
                            "Where nSoft=? And nNo=? Order By SVAR"),
             {nSoft, nNo});
    while (!set.IsEOF()) {
        m_vars.Add(CFormulaVar(set.m_sValues[0], set.m_sValues[1], set.m_lValues[0], set.m_sValues[2]));
        set.MoveNext();
    }
    set.Close();
}

void CFormulaVarSet::Save(CDaoDatabase* db) const
{
    // All widths are checked before the transaction opens, so a refused variable leaves the stored
    // rows untouched.
    for (int i = 0; i < m_vars.GetSize(); ++i) {
        const CFormulaVar& v = m_vars[i];
        CheckWidth(v, v.m_sName, kNameWidth, QStringLiteral("变量名"));
        CheckWidth(v, v.m_sExpression, kExpressionWidth, QStringLiteral("表达式"));
        CheckWidth(v, v.m_sNote, kNoteWidth, QStringLiteral("说明"));
    }
    CDaoTransaction transaction(db);
    // The whole scope is deleted first, so variables dropped from the set vanish from the table,
    // and saving an empty set clears the scope.
    db->Execute(QStringLiteral("DELETE FROM KVVAR Where nSoft=? And nNo=?"), {nSoft, nNo}, dbFailOnError);
    for (int i = 0; i < m_vars.GetSize(); ++i) {
        const CFormulaVar& v = m_vars[i];
        db->Execute(QStringLiteral("INSERT INTO KVVAR (nSoft,nNo,SVAR,SEXP,SNOTE,NTYPE) VALUES (?,?,?,?,?,?)"),
                    {nSoft, nNo, v.m_sName, v.m_sExpression, v.m_sNote, v.m_nType}, dbFailOnError);
    }
    // A failing statement throws past this line, leaving neither the delete nor the inserts
    // committed.
    transaction.Commit();
}
