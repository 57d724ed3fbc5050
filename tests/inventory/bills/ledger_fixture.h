#pragma once

#include "../catalogue/inventory_fixture.h"

#include "accounts/ch_m_data_type.h"
#include "forms/form_kind_registry.h"
#include "forms/kv_doc.h"
#include "forms/kv_doc_template.h"
#include "forms/null_form_frame.h"
#include "inventory/catalogue/ch_data_type.h"

#include <QDate>

// The inventory year file 2026 with a small catalogue: the class 1 "五金"
// with the class 1-2 "紧固件" (items 1-2-5 "螺钉", 1-2-7 "螺母") and the item
// 1-10 "铰链"; the item 2 "油漆" at the top. Warehouses 01 and 02.
class LedgerTest : public InventoryYearTest
{
protected:
    // The ledger and query kinds open without windows when a test installs
    // them here, before the module registers.
    virtual void InstallKinds() {}
    // The inventory module, then the current-accounts module (the parties).
    void AddModules() override
    {
        InstallKinds();
        InventoryYearTest::AddModules();
        AddAccountsModule();
    }
    template <typename Doc>
    void InstallKind(int templateId)
    {
        CFormKindRegistry::OfModule(CChDataType::kModuleId)
            .Install(templateId, [] { return std::unique_ptr<CKvDoc>(new Doc); }, &frames);
    }
    // Opens the form with query strings (as a caller does) or, without
    // them, through its query; null when nothing opened.
    CKvDoc* OpenForm(int templateId, int form, const QStringList& strings = {})
    {
        if (!strings.isEmpty())
            return module->OpenFormWithParams(templateId, form, strings);
        CFormEntry entry;
        CKvDocTemplate* t = module->FindFormEntry(entry, templateId, form);
        return t ? t->OpenForm(entry, 1, false, false) : nullptr;
    }
    // A shown cell by column id; "-" when hidden.
    static QString Cell(CKvDoc* doc, int row, int id)
    {
        const int p = doc->GetShownColumnIndex(id);
        return p < 0 ? QStringLiteral("-") : doc->Rows().value(row).value(p);
    }

    NullFrameFactory frames;

    void SetUp() override
    {
        InventoryYearTest::SetUp();
        TestBook(db)
            .Warehouse(QStringLiteral("02"), QStringLiteral("二库"))
            .Class(QStringLiteral("1"), QStringLiteral("五金"), 10, 17, {QStringLiteral("规格1")})
            .Class(QStringLiteral("1-2"), QStringLiteral("紧固件"), 0, 17, {QStringLiteral("规格1-2")})
            .Item(QStringLiteral("1-2-5"), QStringLiteral("螺钉"), 1.5, 17, {QStringLiteral("规格1-2-5")})
            .Item(QStringLiteral("1-2-7"), QStringLiteral("螺母"), 2, 17, {QStringLiteral("规格1-2-7")})
            .Item(QStringLiteral("1-10"), QStringLiteral("铰链"), 3, 17, {QStringLiteral("规格1-10")})
            .Item(QStringLiteral("2"), QStringLiteral("油漆"), 4, 17, {QStringLiteral("规格2")});
    }

    // One line of P3 dated 2026-month-day; an empty bill number makes an
    // opening row (no business type).
    struct Line
    {
        const char* yw;
        const char* gno;
        int month;
        int day;
        const char* cno;
        const char* kno;
        int f;
        double nu;
        double my;
        double mys = 0;
        double tax = 0;
        const char* fno = "";
        int rn = 1;
    };
    // Stored through the session's connection, or the one given (another
    // program's).
    void Add(const Line& l, CDaoDatabase* to = nullptr)
    {
        const QString date =
            QStringLiteral("2026%1%2").arg(l.month, 2, 10, QLatin1Char('0')).arg(l.day, 2, 10, QLatin1Char('0'));
        TestGoodsRow row = TestGoodsRow::Of(l.yw, l.gno, date, l.cno, l.kno, l.f, l.nu, l.my);
        row.line = l.rn;
        row.saleNetAmount = l.mys;
        row.tax = l.tax;
        row.party = l.fno;
        row.summary = QStringLiteral("摘要") + QLatin1String(l.gno);
        row.maker = QStringLiteral("101");
        TestBook(to ? to : db).GoodsRow(row);
    }
    void AddAll(std::initializer_list<Line> lines)
    {
        for (const Line& l : lines)
            Add(l);
    }
    // Makes the descriptions of a list group (11 item notes, 12 price
    // kinds) the given captions.
    void SetList(int group, const QStringList& captions) { TestBook(db).DescriptionList(group, captions); }
    // Records month as costed (a cost sheet row).
    void SetCosted(int month) { TestBook(db).CostedMonth(month); }
};
