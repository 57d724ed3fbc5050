#pragma once

#include "accounts/ch_m_data_type.h"
#include "core/app/kv_app.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "forms/form_services.h"
#include "scoped_user_settings.h"
#include "temp_dir.h"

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
        m_db.Create(m_dir.file(QStringLiteral("2005.chd")));
        m_app.CreateYearFileTables(&m_db);
        m_app.InsertInitialRows(&m_db, 2005);
        AddGoodsBillTables(&m_db);
        m_previousWriter = FormServices::SetLogWriter([this](int module, int operation, const QString& note) {
            m_log << QStringLiteral("%1:%2").arg(module * 100 + operation).arg(note);
        });
    }
    void TearDown() override { FormServices::SetLogWriter(m_previousWriter); }

    // The texts of one column of a select, in its order.
    QStringList Column(const QString& sql, const QVariantList& params = {})
    {
        KV_Dbset rs(0, 0, 1, &m_db);
        rs.SetNames({}, {}, {QStringLiteral("Expr1000")});
        rs.Open(sql, params);
        QStringList out;
        for (; !rs.IsEOF(); rs.MoveNext())
            out << rs.m_sValues[0];
        return out;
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
    QStringList m_log;
    FormServices::LogWriter m_previousWriter;
};
