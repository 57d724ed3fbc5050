/*
 * Follows printing from a list control's command to the finished PDF. Installing list printing
 * connects the control to the print code, an adapter presents its columns and rows as print data,
 * and the command then runs a job through the dialog runner. Handler and runner are both static
 * state, so the test resets them.
 */
#include "ui/list/kv_list_ctrl.h"
#include "ui/print/list_ctrl_print_data.h"
#include "ui/print/list_print_commands.h"
#include "ui/print/special_print.h"

#include "print_fixture.h"
#include "qstring_printer.h"

namespace {

// A list of the test's year file with its own print key.
class GoodsList : public CKvListCtrl
{
public:
    explicit GoodsList(QString path) : m_path(std::move(path)) {}
    QString GetDatabaseName() override { return m_path; }
    // Returning true tells the caller that number and name have been filled in.
    bool GetOwnPrintKey(int& number, QString& name) override
    {
        number = 21;
        name = QStringLiteral("商品列表");
        return true;
    }
    Qt::Alignment GetColumnFormat(int column) override { return column == 1 ? Qt::AlignRight : Qt::AlignLeft; }

private:
    QString m_path;
};

TEST_F(PrintTest, ListControlPrintsThroughItsPrintCommand)
{
    // Has to come before the command is run, since the control prints through the installed
    // handler.
    ListPrintCommands::InstallListPrinting();
    GoodsList list(dir.file(QStringLiteral("2024.chd")));
    list.Init();
    list.AddColumns({QStringLiteral("名称"), QStringLiteral("数量")}, {120, 60});
    for (int i = 0; i < 40; ++i)
        list.AddRow({QStringLiteral("商品%1").arg(i), QString::number(i)});

    const CListCtrlPrintData data(&list);
    ASSERT_EQ(data.ColumnCount(), 2);
    EXPECT_EQ(data.ColumnTitle(1), QStringLiteral("数量"));
    EXPECT_EQ(data.ColumnWidth(0), 120);
    EXPECT_EQ(data.ColumnAlign(0), IListPrintData::AlignLeft);
    EXPECT_EQ(data.ColumnAlign(1), IListPrintData::AlignRight);
    EXPECT_EQ(data.ItemCount(), 40);
    EXPECT_EQ(data.ItemText(3, 0), QStringLiteral("商品3"));

    int offered = 0;
    // Accepts the dialog unchanged, noting only the highest page offered.
    auto previous = CSpecialPrint::SetDialogRunner([&](QPrinter&, CPrintInfo& info) {
        offered = info.m_nMaxPage;
        return true;
    });
    list.RunCommand(57607);
    CSpecialPrint::SetDialogRunner(previous);
    // 28 rows a page on the default A4 settings.
    EXPECT_EQ(offered, 2);
    // 40 rows make one page of 28 and one of 12.
    EXPECT_EQ(PdfPages(), 2);
    // An empty handler removes the installed one, so it doesn't carry over into later tests.
    CKvListCtrl::SetPrintHandler({});
}

} // namespace
