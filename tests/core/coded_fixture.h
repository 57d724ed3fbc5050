#pragma once

#include "core/coded/code_condition.h"
#include "core/coded/kv_data.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "db_test_fixture.h"

#include <QStringList>

// A small catalogue: table CT (level, price, code, name) and a table REF whose
// rows refer to codes of CT.
class CTestItem : public CKvData
{
public:
    CTestItem() { InitFields(); }
    explicit CTestItem(const QString& code, const QString& name = {})
    {
        InitFields();
        SetCode(code);
        SetName(name.isEmpty() ? QStringLiteral("N") + code : name);
    }

    std::unique_ptr<CKvData> Clone() const override { return std::make_unique<CTestItem>(*this); }

    void GetSchema(QString* table, QStringList* names) const override
    {
        *table = QStringLiteral("CT");
        *names = {QStringLiteral("|CLAS"), QStringLiteral("PRICE"), QStringLiteral(" #-#KNO "), QStringLiteral("?NA")};
    }
    void InitFields() override { ResizeValues(1, 1, 2); }

    void GetReferenceTables(QList<CKvReference>* list) const override
    {
        CKvReference ref;
        ref.table = QStringLiteral("REF");
        ref.where = QStringLiteral("Where ") + KvSubtreeCondition(QStringLiteral("KNO"), Code(), QStringLiteral("-"), &ref.params);
        list->append(ref);
    }
    void RenameReferences(CDaoDatabase* db, const CKvData& old) override
    {
        KvRenameCodeReferences(db, QStringLiteral("REF"), QStringLiteral("KNO"), Code(), old.Text(0), QStringLiteral("-"));
    }
    void GetColumnDescs(QList<CColumnDesc>* columns) const override
    {
        if (codeMask)
            (*columns)[2].Set(QStringLiteral("代码"), QStringLiteral("CLASSNOSTRING"), -1, 12, 0);
        else
            (*columns)[2].Set(QStringLiteral("代码"), QString(), 0, 12, 1);
        (*columns)[3].Set(QStringLiteral("名称"), QStringLiteral("MDBSTRING"), 40, 0, 0);
    }

    bool codeMask = true;
};

// The catalogue tables in a database.
inline void MakeTables(CDaoDatabase* d)
{
    // Names of more than 10 characters are refused by the table itself.
    d->CreateTable({QStringLiteral("CT"),
                    {DaoLong(QStringLiteral("CLAS")), DaoDouble(QStringLiteral("PRICE")),
                     DaoText(QStringLiteral("KNO"), 20), DaoText(QStringLiteral("NA"), 10)},
                    {}});
    d->CreateTable({QStringLiteral("REF"), {DaoText(QStringLiteral("KNO"), 20)}, {}});
}

// Stores rows with the level their code gives; names are "N" + code.
inline void AddRows(CDaoDatabase* d, const QStringList& codes)
{
    for (const QString& c : codes)
        d->Execute(QStringLiteral("Insert Into CT(CLAS, PRICE, KNO, NA) Values (?, 1.5, ?, ?)"),
                   {KvCodeDepth(c, QStringLiteral("-")), c, QStringLiteral("N") + c});
}

inline void AddRefs(CDaoDatabase* d, const QStringList& codes)
{
    for (const QString& c : codes)
        d->Execute(QStringLiteral("Insert Into REF(KNO) Values (?)"), {c});
}

// The stored codes in text order; a row whose level is not its code's depth
// is shown as "code@level".
inline QStringList Codes(CDaoDatabase* d)
{
    KV_Dbset rs(1, 0, 1, d);
    rs.SetNames({QStringLiteral("CLAS")}, {}, {QStringLiteral("KNO")});
    rs.Open(QStringLiteral("Select CLAS, KNO From CT Order By KNO"));
    QStringList out;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const QString code = rs.m_sValues[0];
        const int level = rs.m_lValues[0];
        out << (level == KvCodeDepth(code, QStringLiteral("-")) ? code : code + QStringLiteral("@%1").arg(level));
    }
    return out;
}

inline QStringList Refs(CDaoDatabase* d)
{
    KV_Dbset rs(0, 0, 1, d);
    rs.SetNames({}, {}, {QStringLiteral("KNO")});
    rs.Open(QStringLiteral("Select KNO From REF Order By KNO"));
    QStringList out;
    for (; !rs.IsEOF(); rs.MoveNext())
        out << rs.m_sValues[0];
    return out;
}

inline QString NameOf(CDaoDatabase* d, const QString& code)
{
    return DaoSelectString(d, QStringLiteral("Select NA From CT Where KNO = ?"), {code});
}

// A fresh database with the catalogue tables.
class CodedTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        MakeTables(&db);
    }
};
