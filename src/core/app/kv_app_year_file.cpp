#include "core/app/kv_app.h"

#include "core/app/identity.h"
#include "core/calendar/business_months.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/login/version_stamp.h"
#include "core/pageset/page_set.h"
#include "core/schema/framework_tables.h"
#include "core/session/operator.h"

void CKvApp::CreateYearFileTables(CDaoDatabase* db)
{
    // One transaction for every table: a file is synced once, not per table.
    CDaoTransaction tr(db);
    for (const DaoTableDef& def : FrameworkTables::All())
        db->CreateTable(def);
    CPageSet::CreatePageTables(db);
    CPageSet::CreateFontTable(db);
    for (const auto& t : DataTypes())
        t->CreateTables(db);
    tr.Commit();
}

QString CKvApp::InitialPasswordVerifier() const
{
    if (!m_initialVerifier.isEmpty())
        return m_initialVerifier;
    return COperator::MakePasswordText(m_initialPassword);
}

void CKvApp::InsertInitialRows(CDaoDatabase* db, int year)
{
    // No password is stored as NULL, any other only in its digest form.
    const QString verifier = InitialPasswordVerifier();
    const QVariant password = verifier.isEmpty() ? QVariant() : QVariant(verifier);
    CDaoTransaction tr(db);
    db->Execute(QStringLiteral("INSERT INTO SYSTAB (NA, KJ, PY, MM, JT, T1, T13) VALUES (?, ?, ?, 0, '031', ?, '')"),
                {QStringLiteral("××单位"), QStringLiteral("×××"), year, QStringLiteral("×××")});
    const QString insertOperator = QStringLiteral("INSERT INTO OPR (OPNO, NA, PSD) VALUES (?, ?, ?)");
    db->Execute(insertOperator, {COperator::kAdministrator, QStringLiteral("管理员"), password});
    db->Execute(insertOperator, {QStringLiteral("102"), QStringLiteral("×××"), password});

    const QString insertRight = QStringLiteral("INSERT INTO PWR (OPNO, PWR) VALUES (?, ?)");
    db->Execute(insertRight, {COperator::kAdministrator, QStringLiteral("0001")});
    QStringList codes, names;
    GetRightsList(codes, names);
    // The first right is the administration right "0001", which only the administrator holds.
    for (int i = 1; i < codes.size(); ++i)
        db->Execute(insertRight, {QStringLiteral("102"), codes[i]});

    ResetBusinessMonths(db, year);
    for (const auto& t : DataTypes())
        t->InsertInitialData(db, year);
    // A new file is of this program's format from the start.
    StampYearFile(db);
    tr.Commit();
}

void CKvApp::StampYearFile(CDaoDatabase* db) const
{
    const QString product = m_sProductName.isEmpty() ? KvIdentity::ProductName : m_sProductName;
    const QString version = m_sVersion.isEmpty() ? KvIdentity::Version : m_sVersion;
    KvVersionStamp::Write(db, KvVersionStamp::ProductText(product, version));
}

void CKvApp::CopyTablesToNewYear(CDaoDatabase* src, CDaoDatabase* dst)
{
    // One transaction: a copy that fails leaves the new file without any
    // copied rows, never with a part of them.
    CDaoTransaction tr(dst);
    for (const QString& table : FrameworkTables::CopiedToNewYear()) {
        if (!DaoCopyTableRows(src, dst, table))
            throw CDaoException(QStringLiteral("拷贝表 “%1” 失败！").arg(table));
    }
    for (const auto& t : DataTypes())
        t->CopyTablesToNewYear(src, dst);
    tr.Commit();
}
