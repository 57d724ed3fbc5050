/*
 * Describes the framework's tables as data: one function per table returns its columns and
 * indexes, and All gathers them in creation order. CreateMissingIndexes goes through All, while
 * CopiedToNewYear is a separate list of names, so a new table has to be considered for both.
 */
#include "core/schema/framework_tables.h"

#include "core/db/dao_database.h"
#include "core/param/sys_cs_tab.h"

namespace FrameworkTables {

namespace {
// Shorthands for a long column and a text column of the given width; names pass through fromLatin1
// and must stay within Latin-1.
DaoFieldDef L(const char* n) { return DaoLong(QString::fromLatin1(n)); }
DaoFieldDef T(const char* n, int w) { return DaoText(QString::fromLatin1(n), w); }
// Every form open reads the rows of one form: nFlag and nForm.
DaoIndexDef FormIndex(const char* table)
{
    // The index bears the table's own name, and the table must define both columns, as the four
    // KvForm tables below do.
    return DaoIndexDef{QString::fromLatin1(table), {QStringLiteral("nFlag"), QStringLiteral("nForm")}, false};
}
} // namespace

DaoTableDef SysTab()
{
    return {QStringLiteral("SYSTAB"),
            {T("NA", kUnitNameWidth), T("KJ", 8), T("AN", 10), L("PY"), L("MM"), T("JT", 3), T("T1", 8), T("T13", 8)},
            {}};
}

DaoTableDef SysCsTab()
{
    // The definition comes from the class that reads and writes the rows, so the columns are not
    // repeated here.
    return CSysCsTab::TableDef();
}

DaoTableDef Opr()
{
    // PSD holds the password verifier: a salted digest text.
    return {QStringLiteral("OPR"), {T("OPNO", 3), T("NA", 8), T("PSD", 200)}, {}};
}

DaoTableDef Pwr()
{
    return {QStringLiteral("PWR"), {T("OPNO", 3), T("PWR", 4)},
            {DaoIndexDef{QStringLiteral("PWR"), {QStringLiteral("OPNO")}, false}}};
}

DaoTableDef KvFormList()
{
    return {QStringLiteral("KvFormList"), {L("nFlag"), L("nForm"), T("sFna", 200), L("nOpen"), L("nTopNum")}, {FormIndex("KvFormList")}};
}

DaoTableDef KvFormFormula()
{
    return {QStringLiteral("KvFormFormula"),
            {L("nFlag"), L("nForm"), L("nCol"), L("nType"), L("nFact"), L("nLess"), L("nMore"), T("sFormula", 200)},
            {FormIndex("KvFormFormula")}};
}

DaoTableDef KvFormTopWord()
{
    return {QStringLiteral("KvFormTopWord"),
            {L("nFlag"), L("nForm"), L("nCol1"), L("nRow1"), L("nCol2"), L("nRow2"), T("sWords", 100)},
            {FormIndex("KvFormTopWord")}};
}

DaoTableDef KvFormHeadNote()
{
    // The bIs columns are long integers like the other numbers, not a boolean type.
    return {QStringLiteral("KvFormHeadNote"),
            {L("nFlag"), L("nForm"), L("bIsTail"), L("nRow"), L("nColPecent"), L("bIsUse"), L("bIsSystem"),
             T("sNote", 20), T("sWords", 200)},
            {FormIndex("KvFormHeadNote")}};
}

DaoTableDef KvVar()
{
    return {QStringLiteral("KVVAR"),
            {L("nSoft"), L("nNo"), T("SVAR", 10), T("SEXP", 200), T("SNOTE", 60), L("NTYPE")},
            {DaoIndexDef{QStringLiteral("KVVAR"), {QStringLiteral("nSoft"), QStringLiteral("nNo")}, false}}};
}

QList<DaoTableDef> All()
{
    // The position in this list is the creation order, so a new table's place matters.
    return {SysTab(), SysCsTab(), Opr(), Pwr(), KvFormList(), KvFormFormula(), KvFormTopWord(), KvFormHeadNote(),
            KvVar()};
}

void CreateMissingIndexes(CDaoDatabase* db)
{
    // Reaches just the tables in All; tables defined elsewhere, such as KVFONT, are not visited.
    // SYSTAB and OPR pass through with an empty index list.
    for (const DaoTableDef& def : All())
        db->CreateMissingIndexes(def);
}

QStringList CopiedToNewYear()
{
    // SYSTAB is absent, so its row is not carried over by this list. KVFONT, KVPAGESET and
    // FIELDWIDTH are named here although All does not define them, so the two lists cannot be
    // derived from each other.
    return {QStringLiteral("OPR"),        QStringLiteral("PWR"),           QStringLiteral("KVFONT"),
            QStringLiteral("KVPAGESET"),  QStringLiteral("FIELDWIDTH"),    QStringLiteral("KvFormList"),
            QStringLiteral("KvFormFormula"), QStringLiteral("KvFormTopWord"), QStringLiteral("KvFormHeadNote"),
            QStringLiteral("SysCsTab"),   QStringLiteral("KVVAR")};
}

} // namespace FrameworkTables
