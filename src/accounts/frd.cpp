#include "accounts/frd.h"

#include "core/coded/code_condition.h"

namespace {
const QString kSeparator = QStringLiteral("-");
// The tables whose rows refer to a party, in the order they are counted and
// rewritten.
const char* const kReferringTables[] = {"P3", "GdDir", "MoneySheetDir", "MoneySheet"};
} // namespace

CFrd::CFrd()
{
    InitFields();
}

CFrd::CFrd(int type, const QString& code)
{
    InitFields();
    SetType(type);
    SetCode(code);
}

std::unique_ptr<CKvData> CFrd::Clone() const
{
    return std::make_unique<CFrd>(*this);
}

void CFrd::GetSchema(QString* table, QStringList* names) const
{
    *table = QStringLiteral("Frd");
    *names = {QStringLiteral("|CLAS"),   QStringLiteral("#YW"), QStringLiteral("#-#KNO"), QStringLiteral("?NA"),
              QStringLiteral("ISGOODS"), QStringLiteral("FNO")};
    for (int i = 0; i < kNoteCount; ++i)
        names->append(QStringLiteral("NT%1").arg(i));
}

void CFrd::InitFields()
{
    ResizeValues(1, 0, kFirstNote + kNoteCount);
}

void CFrd::GetReferenceTables(QList<CKvReference>* list) const
{
    for (const char* table : kReferringTables) {
        CKvReference ref;
        ref.table = QString::fromLatin1(table);
        ref.where = QStringLiteral("Where ")
                    + KvSubtreeCondition(QStringLiteral("FNO"), Code(), kSeparator, &ref.params)
                    + QStringLiteral(" And YW = ?");
        ref.params << Text(kType);
        list->append(ref);
    }
}

void CFrd::RenameReferences(CDaoDatabase* db, const CKvData& old)
{
    const QString oldCode = old.Text(kCode);
    const QString type = old.Text(kType);
    for (const char* table : kReferringTables)
        KvRenameCodeReferences(db, QString::fromLatin1(table), QStringLiteral("FNO"), Code(), oldCode, kSeparator,
                               QStringLiteral("YW = ?"), {type});
}

void CFrd::GetColumnDescs(QList<CColumnDesc>* columns) const
{
    // Positions in schema order: the level, then the texts.
    (*columns)[0].Set(QStringLiteral("级次"), QStringLiteral("NUMBER 1 9"), 1, 0, 1);
    (*columns)[1 + kCode].Set(QStringLiteral("客户代码"), QStringLiteral("CLASSNOSTRING"), 7, 14, 0);
    CColumnDesc& name = (*columns)[1 + kName];
    name.Set(QStringLiteral("客户名称"), QStringLiteral("MDBSTRING"), 0, 0, 0);
    name.width = 50;
}

QString CFrd::BuildOrderBy(const SchemaInfo& info, int whereMode) const
{
    const QString order = CKvData::BuildOrderBy(info, whereMode);
    if (whereMode != kvWhereChildren || order.isEmpty())
        return order;
    const QString orderBy = QStringLiteral("Order By ");
    return orderBy + QStringLiteral("ISGOODS, ") + order.mid(orderBy.size());
}

int CFrd::Type() const
{
    return Text(kType).toInt();
}

void CFrd::SetType(int type)
{
    SetText(kType, QString::number(type));
}
