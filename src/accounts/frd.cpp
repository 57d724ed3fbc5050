/*
 * Maps the party catalogue to the coded-record base class: column layout, child order, and the
 * rows elsewhere that refer to a party. Codes are paths joined by "-", so a record's children and
 * subtree follow from its code, and each lookup of references is narrowed by type because the four
 * types may use the same code. LoadChildNodes repeats in memory the order BuildOrderBy gives the
 * database, so a change to one must be made in the other.
 */
#include "accounts/frd.h"

#include "core/coded/code_condition.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/db/sql_text_functions.h"

#include <algorithm>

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
    // The order fixes the value positions: CLAS is the one long, then YW, KNO, NA, ISGOODS, FNO
    // and the ten notes follow the TextColumn enum from 0 to 14.
    static const QStringList marked = [] {
        QStringList list{QStringLiteral("|CLAS"),   QStringLiteral("#YW"), QStringLiteral("#-#KNO"),
                         QStringLiteral("?NA"),     QStringLiteral("ISGOODS"), QStringLiteral("FNO")};
        for (int i = 0; i < kNoteCount; ++i)
            list.append(QStringLiteral("NT%1").arg(i));
        return list;
    }();
    *table = QStringLiteral("Frd");
    *names = marked;
}

void CFrd::InitFields()
{
    // One long and 15 texts: kFirstNote is 5, plus ten notes.
    ResizeValues(1, 0, kFirstNote + kNoteCount);
}

void CFrd::GetReferenceTables(QList<CKvReference>* list) const
{
    for (const char* table : kReferringTables) {
        CKvReference ref;
        ref.table = QString::fromLatin1(table);
        // KvSubtreeCondition fills the parameters for its own placeholders first; the type is
        // appended after them because its "YW = ?" stands last in the text.
        ref.where = QStringLiteral("Where ")
                    + KvSubtreeCondition(QStringLiteral("FNO"), Code(), kSeparator, &ref.params)
                    + QStringLiteral(" And YW = ?");
        ref.params << Text(kType);
        list->append(ref);
    }
}

void CFrd::RenameReferences(CDaoDatabase* db, const CKvData& old)
{
    // The old record supplies the code to look for and the type to stay within; this record
    // already carries the new code. Rows of another type with the same code are left alone.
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
    // Relies on the base text starting with exactly this prefix: "Order By X" becomes "Order By
    // ISGOODS, X". Groups hold "0" and parties "1", so groups come first.
    const QString orderBy = QStringLiteral("Order By ");
    return orderBy + QStringLiteral("ISGOODS, ") + order.mid(orderBy.size());
}

QList<PartyNode> CFrd::LoadChildNodes(CDaoDatabase* db) const
{
    const QList<QStringList> rows = SelectTexts(db, kvWhereChildren, {kCode, kName, kIsParty});
    // BuildOrderBy's keys: the party flag, the number in the child's own
    // segment, the code (the column compares without case).
    struct Keyed
    {
        QString flag;
        double number;
        const QStringList* row;
    };
    const QString& own = Code();
    // Skips the parent's code and the separator: under "01" the start is 3, so "01-12" yields
    // "12". At the top level there is nothing to skip.
    const qsizetype start = own.isEmpty() ? 0 : own.size() + kSeparator.size();
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (const QStringList& row : rows) {
        QString segment = row[0].mid(start);
        if (const qsizetype cut = segment.indexOf(kSeparator); cut >= 0)
            segment.truncate(cut);
        while (segment.endsWith(QLatin1Char(' ')))
            segment.chop(1);
        // Keeps a pointer into rows rather than a copy, so rows must stay unchanged until the
        // result is built. Sorting by the number puts segment "2" before "10", which a text
        // comparison would not.
        keyed.push_back({row[2], SqlText::Val(segment), &row});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (const int c = a.flag.compare(b.flag, Qt::CaseInsensitive); c != 0)
            return c < 0;
        if (a.number != b.number)
            return a.number < b.number;
        return (*a.row)[0].compare((*b.row)[0], Qt::CaseInsensitive) < 0;
    });
    QList<PartyNode> out;
    out.reserve(qsizetype(keyed.size()));
    for (const Keyed& k : keyed)
        out.append({(*k.row)[0], (*k.row)[1]});
    return out;
}

bool CFrd::ReadFacts(int type, const QString& code, QString* isParty, QString* name, CDaoDatabase* db)
{
    // A code that fails this test is answered like a missing record. On false the two outputs keep
    // what the caller had in them.
    if (!KvIsSafeCode(code, kSeparator))
        return false;
    CDaoStatement st(db, QStringLiteral("Select \"ISGOODS\", \"NA\" From \"Frd\" Where \"YW\" = ? And \"KNO\" = ?"));
    st.Bind({QString::number(type), code});
    if (!st.Step())
        return false;
    *isParty = KvRightTrim(st.ColumnText(0));
    *name = KvRightTrim(st.ColumnText(1));
    return true;
}

int CFrd::Type() const
{
    return Text(kType).toInt();
}

void CFrd::SetType(int type)
{
    SetText(kType, QString::number(type));
}
