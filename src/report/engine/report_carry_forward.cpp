#include "report/engine/report_carry_forward.h"

#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "report/engine/kvar_store.h"

#include <QStringList>

namespace ReportCarryForward {

namespace {

struct TableKeys
{
    const char* table;
    QStringList keys;
};

QList<TableKeys> TablesOf(int selector)
{
    const QString nNo = QStringLiteral("nNo"), sFlg = QStringLiteral("sFlg");
    const QString nx = QStringLiteral("nx"), ny = QStringLiteral("ny");
    switch (selector) {
    case 0:
        // A report has one page-break row per break: the break itself is
        // part of the key, so that every break is carried.
        return {{"bbInfo", {nNo}},
                {"bbInfo1", {nNo}},
                {"bbInfo2", {nNo, sFlg, QStringLiteral("sValue")}},
                {"bbInfo3", {nNo, sFlg, QStringLiteral("nxy")}},
                {"bbInfo4", {nNo, sFlg, nx, ny}},
                {"bbInfo5", {nNo, sFlg, nx, ny}},
                {"bbInfo7", {nNo, QStringLiteral("sSubNo")}}};
    case 1:
        return {{"FMT1", {QStringLiteral("N1")}},
                {"FMT2", {QStringLiteral("N1"), QStringLiteral("N2")}},
                {"FMT3", {QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3")}},
                {"SheetTab", {QStringLiteral("N1")}}};
    default: return {};
    }
}

} // namespace

bool Run(int selector, CDaoDatabase* previous, CDaoDatabase* current, const Progress& progress)
{
    // One item is carried whole or not at all.
    CDaoTransaction tr(current, true);
    for (const TableKeys& t : TablesOf(selector)) {
        const QString table = QString::fromLatin1(t.table);
        if (!DaoTableExists(previous, table) || !DaoTableExists(current, table))
            continue;
        if (!DaoCopyTableRows(previous, current, table, progress, t.keys))
            return false;
    }
    // Reports carried over whole: a window of one opened before holds other
    // rows.
    if (selector == 0 && DaoTableExists(previous, QStringLiteral("bbInfo"))) {
        QList<int> numbers;
        CDaoStatement st(previous, QStringLiteral("SELECT nNo FROM bbInfo"));
        while (st.Step())
            numbers << int(st.ColumnInt(0));
        for (int number : numbers)
            CKvarStore::NoteLayoutChange(number, current);
    }
    tr.Commit();
    return true;
}

} // namespace ReportCarryForward
