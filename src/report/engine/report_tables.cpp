/*
 * Describes the report tables as data: each function returns the columns and indexes of one table,
 * and no database is touched until CreateReportTables walks the definitions. UpgradeToLevels takes
 * bbInfo6 and bbInfo7 from the same functions, so a changed definition alters new files and
 * upgraded ones alike. The group tables are only described here; CreateOrUpgrade creates them.
 */
#include "report/engine/report_tables.h"

#include "core/db/dao_database.h"
#include "core/session/operator.h"

namespace ReportTables {

namespace {
DaoFieldDef L(const char* n)
{
    return DaoLong(QString::fromLatin1(n));
}
DaoFieldDef T(const char* n, int w)
{
    return DaoText(QString::fromLatin1(n), w);
}

// Each table has one index named after it.
DaoTableDef Table(const char* name, QList<DaoFieldDef> fields, QStringList indexColumns)
{
    // The name is kept in a local because it is used twice, for the table and for its index.
    const QString n = QString::fromLatin1(name);
    return {n, std::move(fields), {DaoIndexDef{n, std::move(indexColumns), false}}};
}
} // namespace

DaoTableDef BbInfo()
{
    // The passwords hold salted digest texts, as wide as the operators'.
    return Table("bbInfo",
                 {L("nNo"), T("sNa", kNameWidth), T("sCopyRight", 10), T("sWritePsd", COperator::PasswordWidth),
                  T("sReadPsd", COperator::PasswordWidth), L("nRowNum"), L("nColNum")},
                 {QStringLiteral("nNo")});
}

DaoTableDef BbInfo1()
{
    return Table("bbInfo1",
                 {L("nNo"), T("rectBound", 30), T("rectStatic", 30), T("sizePaper", 12), L("bIsRowFirst"),
                  L("nScrFact"), L("nLpFact")},
                 {QStringLiteral("nNo")});
}

DaoTableDef BbInfo2()
{
    return Table("bbInfo2", {L("nNo"), T("sFlg", 1), T("sValue", kBreakWidth)},
                 {QStringLiteral("nNo"), QStringLiteral("sFlg")});
}

// Row heights and column widths share the one position column nxy. sFlg stands before it in the
// index, so the entries of one flag lie together in position order.
DaoTableDef BbInfo3()
{
    return Table("bbInfo3", {L("nNo"), T("sFlg", 1), L("nxy"), L("nValue")},
                 {QStringLiteral("nNo"), QStringLiteral("sFlg"), QStringLiteral("nxy")});
}

DaoTableDef BbInfo4()
{
    // The index named after the table leads with the flag, for finding one kind of value; the one
    // appended below leads with the position.
    DaoTableDef def =
        Table("bbInfo4", {L("nNo"), T("sFlg", 1), L("nx"), L("ny"), T("sValue", kFormatWidth)},
              {QStringLiteral("nNo"), QStringLiteral("sFlg"), QStringLiteral("nx"), QStringLiteral("ny")});
    // A report's formats are loaded in the order of their positions: this
    // index holds every column in that order, so the load reads it alone,
    // neither sorting nor looking up the table row by row.
    def.indexes.append(DaoIndexDef{kFormatReadIndex,
                                   {QStringLiteral("nNo"), QStringLiteral("nx"), QStringLiteral("ny"),
                                    QStringLiteral("sFlg"), QStringLiteral("sValue")},
                                   false});
    return def;
}

DaoTableDef BbInfo5()
{
    return Table("bbInfo5", {L("nNo"), T("sFlg", 1), L("nx"), L("ny"), T("sValue", kCellWidth)},
                 {QStringLiteral("nNo"), QStringLiteral("sFlg"), QStringLiteral("nx"), QStringLiteral("ny")});
}

// UpgradeToLevels fills this table with an INSERT that names its columns, so a column renamed here
// must be renamed there too.
DaoTableDef BbInfo6()
{
    return Table("bbInfo6", {L("nNo"), T("sSubNo", kSubNoWidth), L("nx"), L("ny"), T("sValue", kCellWidth)},
                 {QStringLiteral("nNo"), QStringLiteral("sSubNo"), QStringLiteral("nx"), QStringLiteral("ny")});
}

// The row with an empty sSubNo is the report itself. Other rows hold the whole path below it,
// joined by "\", so "3\2" is sub-table 2 of sub-table 3 and kSubNoWidth limits the path, not one
// level.
DaoTableDef BbInfo7()
{
    return Table("bbInfo7", {L("nNo"), T("sSubNo", kSubNoWidth), T("sNa", kNameWidth), T("srptNo", kReportNoWidth)},
                 {QStringLiteral("nNo"), QStringLiteral("sSubNo")});
}

DaoTableDef BbInfo8()
{
    return Table("bbInfo8", {L("nNo"), L("nChanges"), L("nMark")}, {QStringLiteral("nNo")});
}

// CreateOrUpgrade reaches this list only when bbInfo1 is missing, so a table added here does not
// by itself get into older year files at login.
QList<DaoTableDef> All()
{
    return {BbInfo(), BbInfo1(), BbInfo2(), BbInfo3(), BbInfo4(), BbInfo5(), BbInfo6(), BbInfo7()};
}

DaoTableDef Fmt1()
{
    return {QStringLiteral("FMT1"), {L("N1"), T("Na", 100)}, {}};
}

DaoTableDef Fmt2()
{
    return {QStringLiteral("FMT2"), {L("N1"), L("N2"), T("Na", 100)}, {}};
}

// Each group level adds one number to the key of the level above: the default row (2, 2, 5) is
// month 5 under (2, 2) in FMT2, which belongs to format 2 in FMT1.
DaoTableDef Fmt3()
{
    return {QStringLiteral("FMT3"), {L("N1"), L("N2"), L("N3"), T("Na", 100)}, {}};
}

DaoTableDef SheetTab()
{
    return {QStringLiteral("SheetTab"), {L("N1"), L("N2"), T("Na", 250), T("pth", 250)}, {}};
}

QList<DaoTableDef> GroupTables()
{
    return {Fmt1(), Fmt2(), Fmt3(), SheetTab()};
}

// Opens no transaction of its own; CreateOrUpgrade wraps the call in one.
void CreateReportTables(CDaoDatabase* db)
{
    for (const DaoTableDef& def : All()) {
        if (db->TableExists(def.name))
            db->CreateMissingIndexes(def);
        else
            db->CreateTable(def);
    }
    // A file rebuilt from a backup takes the backup's layout marks.
    const DaoTableDef marks = BbInfo8();
    if (!db->TableExists(marks.name))
        db->CreateTable(marks);
}

} // namespace ReportTables
