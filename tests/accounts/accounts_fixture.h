#pragma once

#include "accounts/ch_m_data_type.h"
#include "core/app/kv_app.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "log_lines.h"
#include "scoped_user_settings.h"
#include "temp_dir.h"
#include "test_queries.h"
#include "test_year_file.h"

#include <QStringList>

#include <gtest/gtest.h>

// The columns of the goods-bill tables that the current accounts read, for
// files made without the inventory module.
inline void AddGoodsBillTables(CDaoDatabase* db)
{
    for (const char* table : {"GDDIR", "P3"}) {
        if (db->TableExists(QString::fromLatin1(table)))
            continue;
        db->CreateTable({QString::fromLatin1(table),
                         {DaoText(QStringLiteral("YW"), 1), DaoText(QStringLiteral("GNO"), 6),
                          DaoText(QStringLiteral("FNO"), 14), DaoDouble(QStringLiteral("MY")),
                          DaoDouble(QStringLiteral("MYS")), DaoDouble(QStringLiteral("TAX"))},
                         {}});
    }
}

// A new year file for 2005 made by an application with the current-accounts
// module, plus the goods-bill tables; log lines are collected.
class AccountsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto type = std::make_unique<CChMDataType>();
        type->Initialize();
        m_type = type.get();
        m_app.AddDataType(std::move(type));
        m_db.Open(TestYearFile::Make(m_app, m_dir.file(QStringLiteral("2005.chd")), 2005));
        AddGoodsBillTables(&m_db);
    }

    // The texts of one column of a select, in its order.
    QStringList Column(const QString& sql, const QVariantList& params = {})
    {
        return TestQuery::Texts(&m_db, sql, params);
    }
    long Count(const QString& table)
    {
        return DaoSelectLong(&m_db, QStringLiteral("Select Count(*) From ") + table);
    }

    ScopedUserSettings m_settings;
    TempDir m_dir;
    CKvApp m_app;
    CChMDataType* m_type = nullptr;
    CDaoDatabase m_db;
    LogLines m_logLines;
    QStringList& m_log = m_logLines.lines;
};
