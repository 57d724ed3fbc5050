#pragma once

#include "../catalogue/inventory_fixture.h"

#include "accounts/ch_m_data_type.h"
#include "core/calendar/local_date.h"
#include "form_doc_helpers.h"
#include "forms/form_kind_registry.h"
#include "forms/kv_doc_template.h"
#include "forms/null_form_frame.h"
#include "inventory/bills/kvon_doc_dj.h"
#include "inventory/catalogue/ch_data_type.h"
#include "log_lines.h"

#include <QDate>

#include <initializer_list>
#include <memory>
#include <utility>

// The program with the inventory and current-accounts modules and the
// goods-bill form kind installed (documents open without windows), the year
// file 2026 logged in as "101" on 15 March 2026. The file holds warehouses 01
// "仓库(一)" and 02 "二库"; the class 1 "五金" with the items 1-1 "螺钉"
// (tax rate 17) and 1-2 "螺母" (tax rate 13) and the item 2 "油漆"; the
// supplier 1 "甲厂", the supplier group 2 with supplier 2-1 "乙厂", and the
// customer 1 "丙店". Log lines are collected as "category:note".
class BillsTest : public InventoryYearTest, protected FormDocHelpers<CKvonDocDj>
{
protected:
    void AddModules() override
    {
        CFormKindRegistry::OfModule(CChDataType::kModuleId)
            .Install(TEMPLATE_GOODS_BILL, [] { return std::unique_ptr<CKvDoc>(new CKvonDocDj); }, &m_frames);
        InventoryYearTest::AddModules();
        auto accounts = std::make_unique<CChMDataType>();
        accounts->Initialize();
        app.AddDataType(std::move(accounts));
    }
    void SetUp() override
    {
        m_previousClock = SetKvToday([] { return QDate(2026, 3, 15); });
        InventoryYearTest::SetUp();
        m_template = module->FindTemplate(TEMPLATE_GOODS_BILL);
        ASSERT_NE(m_template, nullptr);
        Exec(QStringLiteral("Insert Into GDLIB (KNO, NA) Values ('02', '二库')"));
        const char* const items[][5] = {{"1", "五金", "0", "1", "17"},
                                        {"1-1", "螺钉", "1", "2", "17"},
                                        {"1-2", "螺母", "1", "2", "13"},
                                        {"2", "油漆", "1", "1", "17"}};
        for (const auto& i : items)
            Exec(QStringLiteral("Insert Into CH (KNO, NA, ISGOODS, CLAS, TaxRate, NT0) Values (?, ?, ?, ?, ?, ?)"),
                 {QString::fromLatin1(i[0]), QString::fromUtf8(i[1]), QString::fromLatin1(i[2]),
                  QString::fromLatin1(i[3]).toInt(), QString::fromLatin1(i[4]).toDouble(),
                  QStringLiteral("规格") + QString::fromLatin1(i[0])});
        const char* const parties[][4] = {
            {"0", "1", "甲厂", "1"}, {"0", "2", "乙组", "0"}, {"0", "2-1", "乙厂", "1"}, {"1", "1", "丙店", "1"}};
        for (const auto& p : parties)
            Exec(QStringLiteral("Insert Into FRD (YW, KNO, NA, ISGOODS, CLAS) Values (?, ?, ?, ?, 1)"),
                 {QString::fromLatin1(p[0]), QString::fromLatin1(p[1]), QString::fromUtf8(p[2]),
                  QString::fromLatin1(p[3])});
    }
    void TearDown() override
    {
        InventoryYearTest::TearDown();
        SetKvToday(m_previousClock);
    }

    // A bill stored directly: header of the type and number, dated in 2026,
    // made by op0, and its lines.
    void PutBill(int type, const char* number, const char* date, const char* op0, const char* party,
                 const CGoodsBillLineArray& lines)
    {
        CGoodsBillHeader h;
        h.m_sYw = QString::number(type);
        h.m_sGNo = QString::fromLatin1(number);
        h.m_sPt = QString::fromLatin1(date);
        h.m_sPtt = h.m_sPt.mid(4, 2);
        h.m_sDpy = h.m_sPt.left(4);
        h.m_sOp0 = QString::fromLatin1(op0);
        h.m_sFNo = QString::fromLatin1(party);
        ASSERT_TRUE(h.Insert(db));
        CGoodsBillLine::InsertLines(h, lines, db);
    }
    static CGoodsBillLine Line(const char* warehouse, const char* item, int f, double nu, double my,
                               double mym = 0, double mys = 0, double tax = 0, const char* summary = "")
    {
        CGoodsBillLine l;
        l.m_sCNo = QString::fromLatin1(warehouse);
        l.m_sKNo = QString::fromLatin1(item);
        l.m_nF = f;
        l.m_dNu = nu;
        l.m_dMy = my;
        l.m_dMym = mym;
        l.m_dMys = mys;
        l.m_dTax = tax;
        l.m_sMry = QString::fromUtf8(summary);
        return l;
    }
    void CostMonth(int month, const char* op = "101", const char* vouchers = "")
    {
        Exec(QStringLiteral("Insert Into SysCsTab (CS, CSN, CSNA, CSVAL) Values (6, ?, ?, ?)"),
             {month, QString::fromLatin1(vouchers), QString::fromLatin1(op)});
    }

    NullFrameFactory m_frames;
    LogLines m_log;
    std::function<QDate()> m_previousClock;
};
