// Reading the report catalogue.
#include "report/engine/bb_catalog_entry.h"

#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/text/c_format.h"
#include "report/engine/kvar_support.h"

void CBbCatalogEntry::Clear()
{
    nNo = 0;
    sSubNo.clear();
    sNa.clear();
    srptNo.clear();
}

int CBbCatalogEntry::Query(const CBbCatalogFilter& filter, CBbCatalogEntryArray* list, CDaoDatabase* db)
{
    // Sql appends the values in the order of its placeholders, so params can be bound as one list.
    QVariantList params;
    const QString tail = filter.Sql(&params);
    CDaoStatement st(db, QStringLiteral("SELECT nNo, sSubNo, sNa, srptNo FROM bbInfo7 ") + tail);
    st.Bind(params);
    // With no matching row the loop body does not run, and both this entry and list stay as they
    // were.
    while (st.Step()) {
        *this = CBbCatalogEntry(int(st.ColumnInt(0)), KvRightTrim(st.ColumnText(1)), KvRightTrim(st.ColumnText(2)),
                                KvRightTrim(st.ColumnText(3)));
        list->append(*this);
    }
    return int(list->size());
}

bool CBbCatalogEntry::Load(int no, const QString& subNo, CDaoDatabase* db)
{
    // The lookup uses the stored form of the sub-number, and the entry takes that form too, not
    // the text passed in.
    const QString stored = KvarSupport::StoredSubNo(subNo);
    CDaoStatement st(db, QStringLiteral("SELECT sNa, srptNo FROM bbInfo7 WHERE nNo = ? AND sSubNo = ?"));
    st.Bind({no, stored});
    if (!st.Step())
        return false;
    *this = CBbCatalogEntry(no, stored, KvRightTrim(st.ColumnText(0)), KvRightTrim(st.ColumnText(1)));
    return true;
}

// Compares subNo exactly as given, without the StoredSubNo conversion that Load applies, so the
// caller must pass it in the form the list holds.
int CBbCatalogEntry::FindInList(int no, const QString& subNo, const CBbCatalogEntryArray& list)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).nNo == no && list.at(i).sSubNo == subNo) {
            *this = list.at(i);
            return i;
        }
    }
    return -1;
}

void CBbCatalogEntry::ParsePath(const QString& path, int* no, QString* subNo)
{
    if (path.isEmpty()) {
        *no = -1;
        subNo->clear();
        return;
    }
    // With "12/3/1" the slashes become "\", cut is 2, and the result is 12 and "3\1"; "12" alone
    // has no cut and gives an empty sub-number.
    QString p = path;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const qsizetype cut = p.indexOf(QLatin1Char('\\'));
    *no = ScanInt(cut < 0 ? p : p.left(cut));
    *subNo = cut < 0 ? QString() : p.mid(cut + 1);
}

bool CBbCatalogEntry::HasSubTableValues(int no, CDaoDatabase* db)
{
    return DaoSelectLong(db, QStringLiteral("SELECT count(*) FROM bbInfo6 WHERE nNo = ?"), {no}) >= 1;
}
