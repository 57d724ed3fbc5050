/*
 * Fits the generic coded-node code of CKvData to the table CH. GetSchema names the columns and
 * InitFields sizes the value arrays for them, so the two must change together with the index
 * constants. The reference methods lead a change of code into the tables that store item codes,
 * and SetClassTaxRate writes to the nodes below this one.
 */
#include "inventory/catalogue/ch_subt.h"

#include "core/coded/code_condition.h"
#include "core/db/dao_database.h"
#include "core/db/dao_schema.h"

namespace {

const QString kSeparator = QStringLiteral("-");

// The tables whose KNO holds item codes, in the order they follow a change.
const char* const kReferringTables[] = {"P3", "GdPrice", "GdNum"};

} // namespace

CChSubt::CChSubt()
{
    // A virtual call inside the base constructor would not reach this override, so each
    // constructor calls it itself.
    InitFields();
}

CChSubt::CChSubt(const QString& code)
{
    InitFields();
    SetText(kCode, code);
}

std::unique_ptr<CKvData> CChSubt::Clone() const
{
    return std::make_unique<CChSubt>(*this);
}

void CChSubt::GetSchema(QString* table, QStringList* names) const
{
    static const QStringList marked = [] {
        QStringList list{QStringLiteral("|CLAS"), QStringLiteral("BEN"),  QStringLiteral("TAXRATE"),
                         QStringLiteral("#-#KNO"), QStringLiteral("?NA"), QStringLiteral("ISGOODS")};
        for (int i = 0; i < kNotes; ++i)
            list << QStringLiteral("NT%1").arg(i);
        return list;
    }();
    *table = QStringLiteral("CH");
    *names = marked;
}

void CChSubt::InitFields()
{
    // One long (CLAS), two doubles (BEN, TAXRATE) and 3 + 10 = 13 texts, in the order GetSchema
    // lists them.
    ResizeValues(1, 2, kFirstNote + kNotes);
}

void CChSubt::GetReferenceTables(QList<CKvReference>* list) const
{
    for (const char* table : kReferringTables) {
        CKvReference ref;
        ref.table = QString::fromLatin1(table);
        ref.where = QStringLiteral("Where ") + KvSubtreeCondition(QStringLiteral("KNO"), Code(), kSeparator, &ref.params);
        list->append(ref);
    }
}

void CChSubt::RenameReferences(CDaoDatabase* db, const CKvData& old)
{
    for (const char* table : kReferringTables)
        KvRenameCodeReferences(db, QString::fromLatin1(table), QStringLiteral("KNO"), Code(), old.Text(kCode),
                               kSeparator);
}

void CChSubt::GetColumnDescs(QList<CColumnDesc>* columns) const
{
    const SchemaInfo info = GetSchemaInfo();
    // At most seven separators (eight levels) and 14 characters.
    (*columns)[info.TextColumn(kCode)].Set(QStringLiteral("代码"), QStringLiteral("CLASSNOSTRING"), 7,
                                             kMaxCodeLength, 0);
    (*columns)[info.TextColumn(kName)].Set(QStringLiteral("名称"), QStringLiteral("MDBSTRING"), 50, 0, 0);
}

QString CChSubt::BuildOrderBy(const SchemaInfo& info, int whereMode) const
{
    const QString order = CKvData::BuildOrderBy(info, whereMode);
    if (whereMode != kvWhereChildren || order.isEmpty())
        return order;
    // The base text must begin with exactly this prefix, because it is cut off by length: "Order
    // By KNO" becomes "Order By ISGOODS, KNO", and "0" sorts before "1".
    const QString orderBy = QStringLiteral("Order By ");
    return orderBy + QStringLiteral("ISGOODS, ") + order.mid(orderBy.size());
}

void CChSubt::SetClassTaxRate(CDaoDatabase* db) const
{
    KvRequireSafeCode(Code(), kSeparator);
    // The rate stands first because its placeholder in Set precedes those the condition appends.
    // For "01" the prefix is "01-", which takes in "01-2" but neither "01" nor "012".
    QVariantList params{TaxRate()};
    const QString below = KvPrefixCondition(QStringLiteral("KNO"), Code() + kSeparator, &params);
    db->Execute(QStringLiteral("Update CH Set TAXRATE = ? Where ") + below, params);
}
