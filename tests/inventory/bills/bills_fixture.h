#pragma once

#include "../catalogue/inventory_fixture.h"

#include "accounts/ch_m_data_type.h"
#include "accounts/frd.h"
#include "core/calendar/local_date.h"
#include "form_doc_helpers.h"
#include "forms/form_kind_registry.h"
#include "forms/kv_doc_template.h"
#include "forms/null_form_frame.h"
#include "inventory/bills/cost_sheet.h"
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
        AddAccountsModule();
    }
    void SetUp() override
    {
        m_previousClock = SetKvToday([] { return QDate(2026, 3, 15); });
        InventoryYearTest::SetUp();
        m_template = module->FindTemplate(TEMPLATE_GOODS_BILL);
        ASSERT_NE(m_template, nullptr);
        TestBook(db)
            .Warehouse(QStringLiteral("02"), QStringLiteral("二库"))
            .Class(QStringLiteral("1"), QStringLiteral("五金"), 0, 17, {QStringLiteral("规格1")})
            .Item(QStringLiteral("1-1"), QStringLiteral("螺钉"), 0, 17, {QStringLiteral("规格1-1")})
            .Item(QStringLiteral("1-2"), QStringLiteral("螺母"), 0, 13, {QStringLiteral("规格1-2")})
            .Item(QStringLiteral("2"), QStringLiteral("油漆"), 0, 17, {QStringLiteral("规格2")})
            .Party(PartyType::Supplier, QStringLiteral("1"), QStringLiteral("甲厂"))
            .PartyGroup(PartyType::Supplier, QStringLiteral("2"), QStringLiteral("乙组"))
            .Party(PartyType::Supplier, QStringLiteral("2-1"), QStringLiteral("乙厂"))
            .Party(PartyType::Customer, QStringLiteral("1"), QStringLiteral("丙店"));
    }
    void TearDown() override
    {
        InventoryYearTest::TearDown();
        SetKvToday(m_previousClock);
    }

    // A bill stored directly (without its payable or receivable line):
    // header of the type and number, dated in 2026, made by op0, and its
    // lines.
    void PutBill(int type, const char* number, const char* date, const char* op0, const char* party,
                 const CGoodsBillLineArray& lines)
    {
        TestBook(db).Bill(TestBook::BillHeader(type, QString::fromLatin1(number), QString::fromLatin1(date),
                                               QString::fromLatin1(party), QString::fromLatin1(op0)),
                          lines, false);
    }
    static CGoodsBillLine Line(const char* warehouse, const char* item, int f, double nu, double my,
                               double mym = 0, double mys = 0, double tax = 0, const char* summary = "")
    {
        return TestBook::Line(QString::fromLatin1(warehouse), QString::fromLatin1(item), f, nu, my, mym, mys, tax,
                              QString::fromUtf8(summary));
    }
    void CostMonth(int month, const char* op = "101", const char* vouchers = "")
    {
        TestBook(db).CostedMonth(month, QString::fromLatin1(op), QString::fromLatin1(vouchers));
    }

    // What two programs on one book, or one killed half-way, must never
    // break: every bill has its lines and its purchase's or sale's payable or
    // receivable line, no line is without its bill, and every issue line of
    // a costed month is priced.
    void ExpectBooksWhole()
    {
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From GDDIR d Where Not Exists "
                                       "(Select 1 From P3 p Where p.YW = d.YW And p.GNO = d.GNO)")),
                  0)
            << "a bill without lines";
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P3 p Where GNO <> '' And Not Exists "
                                       "(Select 1 From GDDIR d Where p.YW = d.YW And p.GNO = d.GNO)")),
                  0)
            << "lines without their bill";
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From GDDIR d Where YW In ('0', '1') And FNO <> '' And "
                                       "(Select Count(*) From MoneySheet m Where m.JNo = '' And m.Yw = d.YW "
                                       "And m.GNo = d.GNO) <> 1")),
                  0)
            << "a purchase or sale without its one settlement line";
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From MoneySheet m Where m.JNo = '' And Not Exists "
                                       "(Select 1 From GDDIR d Where m.Yw = d.YW And m.GNo = d.GNO)")),
                  0)
            << "a settlement line without its bill";
        const int costed = GetLastCostedMonth(db);
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P3 Where GNO <> '' And F = -1 And NU <> 0 And MY = 0 "
                                       "And Cast(PTT As Integer) <= ?"),
                        {costed}),
                  0)
            << "an unpriced issue line in a costed month";
    }

    NullFrameFactory m_frames;
    LogLines m_log;
    std::function<QDate()> m_previousClock;
};
