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
        auto accounts = std::make_unique<CChMDataType>();
        accounts->Initialize();
        app.AddDataType(std::move(accounts));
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
        return p < 0 ? QStringLiteral("-") : doc->m_aRows.value(row).value(p);
    }

    NullFrameFactory frames;

    void SetUp() override
    {
        InventoryYearTest::SetUp();
        Exec(QStringLiteral("Insert Into GDLIB (KNO, NA) Values ('02', '二库')"));
        const char* const items[][4] = {{"1", "五金", "0", "10"},     {"1-2", "紧固件", "0", "0"},
                                        {"1-2-5", "螺钉", "1", "1.5"}, {"1-2-7", "螺母", "1", "2"},
                                        {"1-10", "铰链", "1", "3"},    {"2", "油漆", "1", "4"}};
        for (const auto& i : items) {
            const QString code = QString::fromLatin1(i[0]);
            Exec(QStringLiteral("Insert Into CH (KNO, NA, ISGOODS, CLAS, BEN, TaxRate, NT0) "
                                "Values (?, ?, ?, ?, ?, 17, ?)"),
                 {code, QString::fromUtf8(i[1]), QString::fromLatin1(i[2]), int(code.count(u'-') + 1),
                  QString::fromLatin1(i[3]).toDouble(), QStringLiteral("规格") + code});
        }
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
    void Add(const Line& l)
    {
        const QString ptt = QStringLiteral("%1").arg(l.month, 2, 10, QLatin1Char('0'));
        const QString pt = QStringLiteral("2026%1%2").arg(ptt).arg(l.day, 2, 10, QLatin1Char('0'));
        Exec(QStringLiteral("Insert Into P3 (YW, GNO, PTT, PT, TT, T, CER, FNO, OP0, OP1, OP2, OP3, Rn, CNO, KNO, "
                            "MRY, NU, F, MY, MYM, MYPERCENT, MYS, TAX) "
                            "Values (?, ?, ?, ?, '', '', '', ?, '101', '', '', '', ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?)"),
             {QString::fromLatin1(l.yw), QString::fromLatin1(l.gno), ptt, pt, QString::fromLatin1(l.fno), l.rn,
              QString::fromLatin1(l.cno), QString::fromLatin1(l.kno), QStringLiteral("摘要") + QString::fromLatin1(l.gno),
              l.nu, l.f, l.my, l.mys, l.tax});
    }
    void AddAll(std::initializer_list<Line> lines)
    {
        for (const Line& l : lines)
            Add(l);
    }
    // Makes the descriptions of a list group (11 item notes, 12 price
    // kinds) the given captions.
    void SetList(int group, const QStringList& captions)
    {
        Exec(QStringLiteral("Delete From SysCsTab Where (CS = 5 And CSN = ?) Or CS = ?"), {group, group});
        Exec(QStringLiteral("Insert Into SysCsTab (CS, CSN, CSNA, CSVAL) Values (5, ?, '', ?)"),
             {group, QString::number(captions.size())});
        for (int i = 0; i < captions.size(); ++i)
            Exec(QStringLiteral("Insert Into SysCsTab (CS, CSN, CSNA, CSVAL) Values (?, ?, '', ?)"),
                 {group, i, captions[i]});
    }
    // Records month as costed (a cost sheet row).
    void SetCosted(int month)
    {
        Exec(QStringLiteral("Insert Into SysCsTab (CS, CSN, CSNA, CSVAL) Values (6, ?, '', '101')"), {month});
    }
};
