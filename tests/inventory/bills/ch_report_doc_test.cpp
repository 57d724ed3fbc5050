#include "inventory/bills/ch_report_doc.h"

#include "fake_inventory_ui.h"
#include "ledger_fixture.h"
#include "qstring_printer.h"

#include "forms/form_column.h"
#include "forms/form_template.h"
#include "inventory/bills/ledger_kinds.h"

#include <QMap>

#include <gtest/gtest.h>

#include <functional>

TEST(ChReportQueryCheck, RefusesEachBadDateWithItsFieldAndMessage)
{
    struct Case
    {
        int date[6];
        int control;
        const char* message;
    };
    const Case cases[] = {
        {{1989, 1, 1, 2026, 12, 31}, 1076, "起始年份太小！"},
        {{2026, 13, 1, 2026, 12, 31}, 1077, "起始月份不合理！"},
        {{2026, 2, 30, 2026, 12, 31}, 1078, "起始日份不合理！"},
        {{2026, 2, 29, 2026, 12, 31}, 1078, "起始日份不合理！"},
        {{2026, 3, 1, 2025, 12, 31}, 1079, "终止年不能小于起始年份！"},
        {{2026, 3, 1, 2026, 2, 28}, 1080, "终止月份不合理！"},
        {{2026, 3, 10, 2026, 3, 9}, 1081, "终止日份不合理！"},
        {{2026, 3, 10, 2026, 4, 31}, 1081, "终止日份不合理！"},
        {{2025, 12, 31, 2026, 12, 31}, 1076, "起始时间20251231小于当前年度的起始日“20260101”！"},
        {{2026, 1, 1, 2027, 1, 1}, 1079, "终止时间20270101大于当前年度的年末日“20261231”！"},
        {{2026, 3, 10, 2026, 3, 10}, 0, ""},
    };
    for (const Case& c : cases) {
        QString start, end, message;
        const int control = CheckReportDates(c.date[0], c.date[1], c.date[2], c.date[3], c.date[4], c.date[5],
                                             QStringLiteral("20260101"), QStringLiteral("20261231"), &start, &end,
                                             &message);
        EXPECT_EQ(control, c.control) << c.message;
        EXPECT_EQ(message, QString::fromUtf8(c.message));
        if (control == 0) {
            EXPECT_EQ(start, QStringLiteral("20260310"));
            EXPECT_EQ(end, QStringLiteral("20260310"));
        }
    }
}

TEST(ChReportQueryCheck, TypeNamesCoverEveryTypeAndNothingPast)
{
    const QStringList expected{"", "购进", "销售", "内部调拨", "内部领用", "移库", "损溢"};
    for (int type = -1; type <= 5; ++type)
        EXPECT_EQ(CChReportDoc::TypeName(type), expected[type + 1]);
    EXPECT_EQ(CChReportDoc::TypeName(6), QString());
    EXPECT_EQ(CChReportDoc::DateText(QStringLiteral("20260305")), QStringLiteral("2026年03月05日"));
}

namespace {

// Every column's cells of the classified table, a row per item; the totals
// row last.
using Cells = QMap<int, QStringList>;

} // namespace

// The classified table fills its number columns with their final texts as
// it loads its rows; the rows must read as if the form had formatted the
// figures afterwards, as it does when a column formula is shown.
class ClassifiedTableTest : public LedgerTest
{
protected:
    void InstallKinds() override { InstallKind<CChReportDoc>(TEMPLATE_CLASSIFIED_TABLE); }
    void SetUp() override
    {
        LedgerTest::SetUp();
        SetList(11, {QStringLiteral("规格")});
        TestBook(db).Item(QStringLiteral("3"), QStringLiteral("胶水"), 2.675, 13.125, {QStringLiteral("规格3")});
        // Amounts a hair below a cent's half: rounded to 6 decimals first,
        // they show the next cent.
        AddAll({
            {"", "", 1, 1, "01", "1-2-5", 1, 3, 10.0049996},
            {"0", "000001", 2, 3, "01", "1-2-5", 1, 7, 20.0149996},
            {"1", "000002", 3, 5, "01", "1-2-5", -1, 1.2349996, 4.0049996, 9.9949996},
            {"0", "000003", 4, 9, "01", "3", 1, 0.0000004, 1234567.8949996},
            {"5", "000004", 5, 1, "02", "9-9", -1, 2, 0.0049996},
        });
        ui.askBalanceTable = [](CChReportDoc&, CChReportDoc::Query& q) {
            q = CChReportDoc::Query{-1, {}, {}, {}, QStringLiteral("20260101"), QStringLiteral("20261231"), 0, 1};
            return true;
        };
    }
    // Shows every column, and changes the stored columns.
    void EditColumns(const std::function<void(QList<CFormColumn>&)>& change)
    {
        CFormTemplate t;
        t.Attach(db, TEMPLATE_CLASSIFIED_TABLE, 0);
        t.ReadColumns();
        for (CFormColumn& c : t.m_aColumns)
            if (c.Id() != 0)
                c.nType = c.Id() + 100;
        change(t.m_aColumns);
        t.SaveColumns();
    }
    static void SetScale(CFormColumn& c, int scale)
    {
        QString name, type, align, formula;
        int kind = 0, oldScale = 0, total = 0;
        c.ParseSpec(&name, &type, &align, &kind, &formula, &oldScale, &total);
        c.SetSpec(name, type, align, kind, formula, scale, total);
    }
    // The table opened, its cells by column id and its totals; the
    // document closed.
    Cells Open()
    {
        CKvDoc* doc = OpenForm(TEMPLATE_CLASSIFIED_TABLE, 0);
        if (!doc)
            return {};
        Cells cells;
        const QStringList totals = doc->GetTotals(0, doc->GetRowCount());
        for (const CFormColumn& c : doc->FormTemplate().m_aColumns) {
            const int p = doc->GetShownColumnIndex(c.Id());
            if (c.Id() == 0 || p < 0)
                continue;
            QStringList& column = cells[c.Id()];
            for (int r = 0; r < doc->GetRowCount(); ++r)
                column << doc->Rows().cell(r, p);
            column << totals.value(p);
        }
        doc->OnCloseDocument();
        return cells;
    }

    CFakeInventoryUi ui;
};

TEST_F(ClassifiedTableTest, NumbersLoadedFormattedReadAsTheFormFormatsThem)
{
    Open(); // stores the default layout
    EditColumns([](QList<CFormColumn>& columns) {
        for (CFormColumn& c : columns) {
            switch (c.Id()) {
            case CChReportDoc::ReferenceCost: c.nMore = 2; break;
            case CChReportDoc::TaxRate: c.nMore = 1; break;
            case 10: c.nMore = 8; break;   // more than the figures have
            case 11: c.nMore = 1; break;
            case 12: SetScale(c, -3); c.nMore = 5; break;
            case 15: SetScale(c, 2); c.nMore = 0; break;
            case 24: c.nMore = 0; break;
            default: break;
            }
        }
    });
    const Cells loaded = Open();
    ASSERT_EQ(loaded.value(CChReportDoc::Code).mid(0, 6), (QStringList{"1-10", "1-2-5", "1-2-7", "2", "3", "9-9"}));
    // The amounts as rounded to 6 decimals first.
    EXPECT_EQ(loaded.value(12).value(1), QStringLiteral("0.01001")); // 10.005 in thousands
    EXPECT_EQ(loaded.value(15).value(1), QStringLiteral("2002"));    // 20.015 in hundredths
    EXPECT_EQ(loaded.value(18).value(1), QStringLiteral("4.01"));
    EXPECT_EQ(loaded.value(21).value(1), QStringLiteral("10"));
    EXPECT_EQ(loaded.value(18).value(5), QStringLiteral("0.01"));
    EXPECT_EQ(loaded.value(CChReportDoc::Name).value(4), QStringLiteral("胶水"));
    EXPECT_EQ(loaded.value(CChReportDoc::Name).value(5), QStringLiteral("未定义"));
    EXPECT_EQ(loaded.value(CChReportDoc::ReferenceCost).value(4), QStringLiteral("2.68"));
    // A tax rate keeps its own decimals whatever its column was given.
    EXPECT_EQ(loaded.value(CChReportDoc::TaxRate).value(4), QStringLiteral("13.125"));
    EXPECT_EQ(loaded.value(CChReportDoc::FirstNote).value(4), QStringLiteral("规格3"));
    EXPECT_EQ(loaded.value(13).value(4), QString()); // 0.0000004 is no quantity

    // A shown number column the rows do not fill: the form formats that one
    // alone, and the figures read the same.
    EditColumns([](QList<CFormColumn>& columns) {
        CFormColumn c;
        c.Set(100, 1214, 0, 2, QString());
        c.SetSpec(QStringLiteral("备用"), QStringLiteral("NUMBER"), QStringLiteral("RIGHT"), CFormColumn::KindFixed,
                  QString(), 0, 0);
        columns.append(c);
    });
    const Cells mixed = Open();
    ASSERT_FALSE(mixed.isEmpty());
    for (auto it = loaded.begin(); it != loaded.end(); ++it)
        EXPECT_EQ(mixed.value(it.key()), it.value()) << "column " << it.key();

    // A shown column formula reads the figures before they are formatted:
    // those rows are formatted by the form, and must read the same.
    EditColumns([](QList<CFormColumn>& columns) {
        CFormColumn c;
        c.Set(100, 1214, 0, 2, QString());
        c.SetSpec(QStringLiteral("加倍"), QStringLiteral("NUMBER"), QStringLiteral("RIGHT"),
                  CFormColumn::KindComputed, QStringLiteral("2"), 0, 0);
        columns.append(c);
    });
    const Cells formatted = Open();
    ASSERT_FALSE(formatted.isEmpty());
    for (auto it = loaded.begin(); it != loaded.end(); ++it)
        EXPECT_EQ(formatted.value(it.key()), it.value()) << "column " << it.key();
}
