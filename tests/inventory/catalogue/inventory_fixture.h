#pragma once

#include "../../core/login_fixture.h"

#include "core/db/kv_dbset.h"
#include "forms/form_kind_registry.h"
#include "forms/kv_doc_template_list.h"
#include "inventory/catalogue/ch_carry_forward.h"
#include "inventory/catalogue/ch_data_type.h"
#include "qstring_printer.h"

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
        file = MakeNewYearFile();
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
    bool Login()
    {
        ui.accountSet = [this](const KvLoginRequest&, KvLoginChoice& c) {
            c.file = file;
            c.operatorNo = QStringLiteral("101");
            c.rootFolder = dir.path();
            c.loginMode = 0;
            return true;
        };
        return app.OpenDataFile(QString());
    }

    // The year file 2026 in folder, made by the program's steps.
    QString MakeNewYearFile();

    void Exec(const QString& sql, const QVariantList& params = {}) { db->Execute(sql, params); }
    long Count(const QString& sql, const QVariantList& params = {}) { return DaoSelectLong(db, sql, params); }

    // The rows of a select as texts, columns joined by "|"; NULL shows as
    // "~", numbers in their shortest form.
    QStringList Rows(const QString& sql, const QVariantList& params = {});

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

void InsertP3(CDaoDatabase* db, const P3Row& row);
