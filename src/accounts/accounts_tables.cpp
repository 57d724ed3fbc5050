/*
 * Describes the four current-accounts tables as plain values; nothing here opens or changes a
 * database. Small helpers turn literal names into field and index definitions. The settlement
 * headers and the account lines start from one shared column list, so a line repeats its header's
 * columns in the same order and a change to that list reaches both tables.
 */
#include "accounts/accounts_tables.h"

namespace AccountsTables {

namespace {
DaoFieldDef T(const char* name, int width)
{
    return DaoText(QString::fromLatin1(name), width);
}

DaoIndexDef Index(const char* name, QStringList columns)
{
    return DaoIndexDef{QString::fromLatin1(name), std::move(columns), false};
}

// The nine columns a settlement bill header and each of its lines share.
QList<DaoFieldDef> HeaderColumns()
{
    return {T("Yw", 1), T("JT", 8), T("JTT", 2), T("JNo", 6), T("FNO", 14),
            T("OP2", 3), T("TT", 2), T("CER", 4), T("OP3", 3)};
}
} // namespace

DaoTableDef MoneyDir()
{
    return {QStringLiteral("MONEYDIR"), {T("KNO", 4), T("NA", 50), T("MNO", 14)}, {}};
}

DaoTableDef Frd()
{
    QList<DaoFieldDef> fields{T("YW", 1), T("KNO", 14), T("NA", 50), T("FNO", 14), T("ISGOODS", 1),
                              DaoLong(QStringLiteral("CLAS"))};
    // Adds NT0 to NT9 after the six fixed columns, sixteen in all.
    for (int i = 0; i < 10; ++i)
        fields << DaoText(QStringLiteral("NT%1").arg(i), 50);
    return {QStringLiteral("FRD"), fields, {Index("Frd", {QStringLiteral("Yw"), QStringLiteral("KNo")})}};
}

DaoTableDef MoneySheetDir()
{
    return {QStringLiteral("MoneySheetDir"),
            HeaderColumns(),
            {Index("MoneySheetDir", {QStringLiteral("Yw"), QStringLiteral("FNo")}),
             Index("MoneySheetDir1", {QStringLiteral("JNo"), QStringLiteral("JT")})}};
}

DaoTableDef MoneySheet()
{
    QList<DaoFieldDef> fields = HeaderColumns();
    // A line's own seven columns follow the nine shared ones, so KNo is the tenth.
    fields << T("KNo", 4) << T("Py", 4) << T("PTT", 2) << T("PT", 8) << T("GNo", 6) << DaoLong(QStringLiteral("F"))
           << DaoDouble(QStringLiteral("MY"));
    return {QStringLiteral("MoneySheet"),
            fields,
            {Index("MoneySheet", {QStringLiteral("Yw"), QStringLiteral("FNo"), QStringLiteral("Py"),
                                  QStringLiteral("GNo")}),
             Index("MoneySheet1", {QStringLiteral("JNo"), QStringLiteral("JT")}), BalanceIndex()}};
}

// A function of its own, so the table definition above and the step that adds the index to
// existing files use one column list.
DaoIndexDef BalanceIndex()
{
    // Covers the grouped sums of the balance tables and the party ledgers:
    // type and party, then date, direction and amount.
    return Index("MoneySheet2", {QStringLiteral("Yw"), QStringLiteral("FNo"), QStringLiteral("JT"),
                                 QStringLiteral("F"), QStringLiteral("MY")});
}

QList<DaoTableDef> All()
{
    return {MoneyDir(), Frd(), MoneySheetDir(), MoneySheet()};
}

} // namespace AccountsTables
