// The issue cost sheet in the running main window: what its rows and its
// totals row show against what the month's costing books on the lines and
// the item ledger then shows.
#include "main_road_program.h"

#include "forms/grid_totals.h"
#include "screen_shot.h"
#include "test_book.h"
#include "test_queries.h"

namespace {

using SheetCol = CKvonDocBen::Column;

// Item 1-1 "螺钉": 8 at 1.00 at the start of the year, a unit cost of
// 0.125; three sales of 1 in March. Each sale is booked at 0.13, so March
// issues 0.39 where 3 x 0.125 gives 0.38. 102 costs the month.
class CostSheetWindowTest : public MainRoadProgram
{
protected:
    void SetUp() override
    {
        MainRoadProgram::SetUp();
        {
            CDaoDatabase db;
            db.Open(m_login.file);
            TestBook book(&db);
            book.Class(QStringLiteral("1"), QStringLiteral("五金"))
                .Item(QStringLiteral("1-1"), QStringLiteral("螺钉"))
                .Party(PartyType::Customer, QStringLiteral("1"), QStringLiteral("丙店"))
                .Opening(QStringLiteral("01"), QStringLiteral("1-1"), 8, 1);
            for (const char* number : {"000001", "000002", "000003"})
                book.Bill(TestBook::BillHeader(BILL_SALE, QString::fromLatin1(number), QStringLiteral("20260310"),
                                               QStringLiteral("1")),
                          {TestBook::Line(QStringLiteral("01"), QStringLiteral("1-1"), -1, 1, 0, 0.2, 0.2)});
        }
        ASSERT_TRUE(Start(QStringLiteral("102")));
        m_frame->show();
        QApplication::processEvents();
    }

    static CKvonDocBen* Sheet()
    {
        CKvonDocBen* sheet = nullptr;
        for (const auto& t : KvDocTemplates().Templates())
            for (CKvDoc* d : t->GetDocuments())
                if (auto* ben = dynamic_cast<CKvonDocBen*>(d))
                    sheet = ben;
        return sheet;
    }
    // The row as "item|issued quantity|issue unit cost|issue amount".
    static QString Row(CKvonDocBen* sheet, int row)
    {
        QStringList cells;
        for (int id : {SheetCol::kItemCode, SheetCol::kIssueQuantity, SheetCol::kIssueUnitCost, SheetCol::kIssueAmount})
            cells << sheet->ShownCell(row, id).trimmed();
        return cells.join(u'|');
    }
    // The columns whose totals the sheet's totals row draws, as
    // "heading=total".
    static QStringList Totals(CKvonDocBen* sheet)
    {
        const QStringList& totals = sheet->GetTotals(0, sheet->GetRowCount());
        QStringList shown;
        for (int s = 0; s < sheet->Columns().ShownCount(); ++s) {
            const int t = sheet->Columns().TemplatePosition(s);
            if (CGridTotals::IsTotalColumn(*sheet, s) && sheet->Columns().TotalKind(t) != 0)
                shown << sheet->FormTemplate().m_aColumns[t].Name() + u'='
                             + CGridTotals::Display(*sheet, s, totals.value(s));
        }
        return shown;
    }
};

} // namespace

TEST_F(CostSheetWindowTest, TheSheetShowsNoTotalOfUnitCostsAndTheIssueAmountTheLedgerBooks)
{
    const QStringList totals{"期初及本月购进数量=8", "期初及本月购进金额=1.00", "本月出库数量=3", "本月出库金额=0.39"};
    SelectForm(QStringLiteral("出库成本计算表"));
    EXPECT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("新建")));
    CKvonDocBen* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Month(), 3);
    ASSERT_EQ(sheet->GetRowCount(), 1);
    EXPECT_EQ(Row(sheet, 0), "1-1|3.0000|0.125000|0.39");
    EXPECT_EQ(Totals(sheet), totals);
    KvScreenShot("cost_sheet_new");
    EXPECT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("保存")));
    CloseDocuments();

    // The lines hold what the sheet showed, and the ledger leaves 5 at 0.61.
    EXPECT_EQ(TestQuery::Rows(Db(), QStringLiteral("Select GNO, MY From P3 Where YW = '1' Order By GNO")),
              (QStringList{"000001|0.13", "000002|0.13", "000003|0.13"}));
    EXPECT_EQ(ItemLedger(QStringLiteral("1"), 0).last().section(u'|', 1), "5|0.61");

    // The costed month opened again shows the same.
    WhenModal<CCostSheetDlg>([](CCostSheetDlg* dlg) {
        EXPECT_EQ(dlg->List()->ItemCount(), 1);
        dlg->OkButton()->click();
    });
    SelectForm(QStringLiteral("出库成本计算表"));
    EXPECT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("打开")));
    sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->IsOpened());
    EXPECT_EQ(Row(sheet, 0).section(u'|', 3), "0.39");
    EXPECT_EQ(Totals(sheet), totals);
    KvScreenShot("cost_sheet_costed");
    CloseDocuments();
}
