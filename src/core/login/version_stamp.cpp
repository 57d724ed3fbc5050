/*
 * Reads and writes the two SysCsTab rows that record a year file's data format and the product
 * that wrote it. Numbers stored as text go through StampNumber both for reading and for comparing,
 * so Write leaves item 1 alone when Read would already see the current level and marker 0 in it.
 */
#include "core/login/version_stamp.h"

#include "core/db/dao_database.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"

namespace {

// The leading decimal integer of a text, 0 when it has none.
int StampNumber(const QString& text)
{
    // "5x" gives 5 and "abc" gives 0. A lone sign or a number too large for an int makes toInt
    // fail, which also gives 0.
    const QString t = text.trimmed();
    qsizetype n = 0;
    if (n < t.size() && (t[n] == QLatin1Char('-') || t[n] == QLatin1Char('+')))
        ++n;
    while (n < t.size() && t[n] >= QLatin1Char('0') && t[n] <= QLatin1Char('9'))
        ++n;
    return t.left(n).toInt();
}

} // namespace

KvVersionStamp KvVersionStamp::Read(CDaoDatabase* db)
{
    KvVersionStamp stamp;
    CSysCsTab tab(db);
    CSysCsTab row;
    if (tab.SelectRow(SysCsGroup::FileStamp, 1, &row) != 1)
        return stamp;
    // Both fields are taken before row is reused for item 2.
    stamp.version = StampNumber(row.CsVal);
    stamp.marker = StampNumber(row.CsNa);
    if (tab.SelectRow(SysCsGroup::FileStamp, 2, &row) == 1)
        stamp.product = row.CsVal.trimmed();
    return stamp;
}

QString KvVersionStamp::ProductText(const QString& productName, const QString& version)
{
    return productName + QStringLiteral("（") + version + QStringLiteral("版）");
}

void KvVersionStamp::Write(CDaoDatabase* db, const QString& productText)
{
    CSysCsTab tab(db);
    CSysCsTab row;
    // The field tests rely on SelectRow having filled row, so its result is tested first.
    if (tab.SelectRow(SysCsGroup::FileStamp, 1, &row) != 1 || StampNumber(row.CsNa) != 0
        || StampNumber(row.CsVal) != CurrentLevel) {
        CSysCsTab level;
        level.SetValues(SysCsGroup::FileStamp, 1, QStringLiteral("0"), QString::number(CurrentLevel));
        tab.ReplaceRow(level);
    }
    if (tab.SelectRow(SysCsGroup::FileStamp, 2, &row) != 1
        || row.CsVal.trimmed().compare(productText, Qt::CaseInsensitive) != 0) {
        CSysCsTab product;
        product.SetValues(SysCsGroup::FileStamp, 2, QString(), productText);
        tab.ReplaceRow(product);
    }
}
