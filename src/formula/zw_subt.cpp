/*
 * Describes the subjects or projects of an accounting book to the coded-record base, along with
 * the places that refer to their codes. One flag in the record's extra values selects the
 * catalogue table and, with it, which references apply. Checking and renaming references keep
 * separate table lists, so a new place that holds codes has to be considered in both; columns
 * reported by the data types reach both through ModuleReferences.
 */
#include "formula/zw_subt.h"

#include "core/app/kv_app.h"
#include "core/coded/code_condition.h"
#include "core/coded/column_desc.h"

namespace {

const QString kSep = QStringLiteral("-");

// Builds the reference that matches a code and its descendants in one column. extra stands in
// front of the subtree condition, so it must end in "And " and can hold no placeholder, as no
// value is added for it.
CKvReference SubtreeReference(const QString& table, const QString& column, const QString& code,
                              const QString& extra = {})
{
    CKvReference ref;
    ref.table = table;
    ref.where = QStringLiteral("Where ") + extra + KvSubtreeCondition(column, code, kSep, &ref.params);
    return ref;
}

} // namespace

CZwSubt::CZwSubt()
{
    // While the base is being constructed this override is not yet reachable, so the values are
    // sized here.
    InitFields();
}

void CZwSubt::InitFields()
{
    // The 3 and the 9 match the twelve names of GetSchema: CLAS, DLF and DLW, then the texts in
    // the order of TextColumn. The last 1 makes room for the flag that IsSubjects reads.
    ResizeValues(3, 0, 9, 1);
}

QString CZwSubt::Table() const
{
    return IsSubjects() ? QStringLiteral("Subt") : QStringLiteral("XM");
}

void CZwSubt::GetSchema(QString* table, QStringList* names) const
{
    *table = Table();
    *names = {QStringLiteral("|CLAS"), QStringLiteral("DLF"), QStringLiteral("DLW"), QStringLiteral("#-#KNO"),
              QStringLiteral("?NA"),   QStringLiteral("OP"),  QStringLiteral("FZ"),  QStringLiteral("FZN"),
              QStringLiteral("DL"),    QStringLiteral("K0"),  QStringLiteral("K1"),  QStringLiteral("DW")};
}

// Assigns by index, so the caller's list must already hold at least five entries.
void CZwSubt::GetColumnDescs(QList<CColumnDesc>* columns) const
{
    (*columns)[0].Set(QStringLiteral("级次"), QStringLiteral("NUMBER 1 13"), 2, 0, 1);
    (*columns)[1].Set(QStringLiteral("多栏式子目栏方向"), QStringLiteral("NUMBER -1 1"), 1, 0, 1);
    (*columns)[2].Set(QStringLiteral("多栏式子目栏的栏宽"), QStringLiteral("NUMBER 0 99"), 2, 0, 1);
    (*columns)[3].Set(QStringLiteral("账户代码"), QStringLiteral("CLASSNOSTRING"), 13, 25, 0);
    (*columns)[4].Set(QStringLiteral("账户名称"), QStringLiteral("MDBSTRING"), 30, 0, 0);
}

void CZwSubt::ModuleReferences(QStringList* tables, QStringList* columns)
{
    // Without an application object nothing is added to the lists.
    if (CKvApp* app = KvApp())
        for (const auto& type : app->DataTypes())
            type->GetKeyReferences(QStringLiteral("SUBT"), *tables, *columns);
}

void CZwSubt::GetReferenceTables(QList<CKvReference>* list) const
{
    const QString code = Code();
    list->append(SubtreeReference(IsSubjects() ? QStringLiteral("P0") : QStringLiteral("PX"), QStringLiteral("KNO"), code));
    list->append(SubtreeReference(QStringLiteral("Wbt"), QStringLiteral("HO"), code));
    list->append(SubtreeReference(Table(), QStringLiteral("KNO"), code, QStringLiteral("OP<>'0' And ")));
    if (IsSubjects()) {
        // PM and AST are matched by the exact code, without its descendants.
        CKvReference pm;
        pm.table = QStringLiteral("PM");
        pm.where = QStringLiteral("Where KNO = ?");
        pm.params = {code};
        list->append(pm);
        CKvReference ast;
        ast.table = QStringLiteral("AST");
        ast.where = QStringLiteral("Where KNO = ? Or MO = ? Or ZO = ?");
        ast.params = {code, code, code};
        list->append(ast);
    }
    QStringList tables, columns;
    ModuleReferences(&tables, &columns);
    // The two lists pair up by index; stopping at the shorter one avoids reading past the end of
    // the other.
    for (int i = 0; i < tables.size() && i < columns.size(); ++i)
        list->append(SubtreeReference(tables[i], columns[i], code));
}

void CZwSubt::RenameReferences(CDaoDatabase* db, const CKvData& old)
{
    const QString newCode = Code();
    const QString oldCode = old.Text(KNO);
    // tables[i] belongs to columns[i], so both lists must grow in step. AST is entered three times
    // because three of its columns hold codes.
    QStringList tables = {IsSubjects() ? QStringLiteral("P0") : QStringLiteral("PX"), QStringLiteral("Wbt")};
    QStringList columns = {QStringLiteral("KNO"), QStringLiteral("HO")};
    if (IsSubjects()) {
        tables << QStringLiteral("PzMakerKno") << QStringLiteral("PM") << QStringLiteral("AST") << QStringLiteral("AST")
               << QStringLiteral("AST");
        columns << QStringLiteral("ZWNO") << QStringLiteral("KNO") << QStringLiteral("KNO") << QStringLiteral("MO")
                << QStringLiteral("ZO");
    }
    ModuleReferences(&tables, &columns);
    for (int i = 0; i < tables.size() && i < columns.size(); ++i)
        KvRenameCodeReferences(db, tables[i], columns[i], newCode, oldCode, kSep);
}

void CZwSubt::AdjustBeforeSave(CDaoDatabase* db, CKvData* newRecord, CKvData* oldRecord)
{
    if (!newRecord || !oldRecord)
        return;
    if (newRecord->Text(FZ) != QLatin1String("1") || oldRecord->Text(FZ) == QLatin1String("0"))
        return;
    std::unique_ptr<CKvData> probe = oldRecord->Clone();
    // The subtree includes the record itself, so a count above 1 means that it has descendants.
    if (probe->Select(db, kvWhereSubtree, false) > 1)
        newRecord->SetText(FZ, QStringLiteral("0"));
}
