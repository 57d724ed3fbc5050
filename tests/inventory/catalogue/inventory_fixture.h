#pragma once

#include "../../core/login_fixture.h"

#include "accounts/ch_m_data_type.h"
#include "core/db/kv_dbset.h"
#include "forms/form_kind_registry.h"
#include "forms/kv_doc_template_list.h"
#include "inventory/catalogue/ch_carry_forward.h"
#include "inventory/catalogue/ch_data_type.h"
#include "qstring_printer.h"
#include "test_book.h"
#include "test_queries.h"

#include <QStringList>
#include <QVariantList>

// The program with its inventory module and a new year file 2026 made the
// way the program makes one, logged in as the administrator "101". db is
// the open year file.
class InventoryYearTest : public LoginTest
{
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        AddModules();
        folder = dir.file(QStringLiteral("甲"));
        file = TestYearFile::Make(app, folder + QStringLiteral("/2026.chd"), 2026);
        ASSERT_TRUE(Login());
        db = app.GetEnv().GetDatabase();
    }
    void TearDown() override
    {
        KvDocTemplates().Clear();
        CFormKindRegistry::OfModule(CChDataType::kModuleId).UninstallAll();
        ChCarryForward::UninstallSteps();
        LoginTest::TearDown();
    }
    // The modules of the program under test; the inventory module first.
    virtual void AddModules()
    {
        auto type = std::make_unique<CChDataType>();
        module = type.get();
        module->Initialize();
        app.AddDataType(std::move(type));
    }
    // The current-accounts module beside it (the parties, the payables and
    // receivables of the bills).
    void AddAccountsModule()
    {
        auto accounts = std::make_unique<CChMDataType>();
        accounts->Initialize();
        app.AddDataType(std::move(accounts));
    }
    bool Login() { return OpenYearFileAs(file, QStringLiteral("101")); }

    void Exec(const QString& sql, const QVariantList& params = {}) { db->Execute(sql, params); }
    long Count(const QString& sql, const QVariantList& params = {}) { return DaoSelectLong(db, sql, params); }

    // The rows of a select as texts, columns joined by "|"; NULL shows as
    // "~", numbers in their shortest form.
    QStringList Rows(const QString& sql, const QVariantList& params = {}) { return TestQuery::Rows(db, sql, params); }

    CChDataType* module = nullptr;
    QString folder;
    QString file;
    CDaoDatabase* db = nullptr;
};

// A stored bill line or opening row of P3 (GNO empty or null: an opening
// row), dated the first of its month in 2026.
struct P3Row
{
    const char* yw;
    const char* gno;
    const char* ptt;
    const char* cno;
    const char* kno;
    int f;
    double nu;
    double my;
    double mym = 0;
    double mys = 0;
    double tax = 0;
    const char* fno = "";
};

inline void InsertP3(CDaoDatabase* db, const P3Row& r)
{
    TestGoodsRow row = TestGoodsRow::Of(r.yw, r.gno ? QVariant(r.gno) : QVariant(),
                                        QStringLiteral("2026") + QLatin1String(r.ptt) + QStringLiteral("01"), r.cno,
                                        r.kno, r.f, r.nu, r.my);
    row.saleAmount = r.mym;
    row.saleNetAmount = r.mys;
    row.tax = r.tax;
    row.party = r.fno;
    TestBook(db).GoodsRow(row);
}
