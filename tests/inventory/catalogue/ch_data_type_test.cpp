/*
 * Tests the inventory module's descriptor, CChDataType: the rights, log operations and forms it
 * offers, its default page settings, its reaction to a changed month start and the carrying
 * forward of data from the previous year. Form kinds and carry-forward steps are installed from
 * outside, and the descriptor offers only what has been installed besides its built-in parts. Form
 * kinds must therefore be in the registry before Initialize turns them into templates. The
 * template list and the registry are shared by the whole process, so the tests clear them.
 */
#include "core/pageset/page_set.h"
#include "forms/form_frame.h"
#include "forms/form_kind_registry.h"
#include "forms/form_list_window.h"
#include "forms/kv_doc.h"
#include "forms/null_form_frame.h"
#include "inventory/catalogue/ch_data_type.h"
#include "inventory/catalogue/inventory_tables.h"
#include "inventory_fixture.h"
#include "scoped_user_settings.h"

namespace {

// Stands in for the form list window: it reports one selected position, which a test sets directly
// to choose the entry that NewForm and OpenForm act on.
class OneSelection final : public IFormListWindow
{
public:
    QList<int> GetSelectedPositions() const override { return {position}; }
    void Refill() override {}
    void SelectPosition(int) override {}
    int GetViewStyle() const override { return 0; }
    void SetViewStyle(int) override {}
    int position = 0;
};

class ChDataTypeTest : public InventoryYearTest
{
protected:
    // A fresh descriptor registered after the given kinds were installed,
    // its documents given the application's session.
    std::unique_ptr<CChDataType> Registered(const QList<int>& kinds)
    {
        // Templates and kinds left by an earlier call would otherwise show up among the new
        // descriptor's entries.
        KvDocTemplates().Clear();
        CFormKindRegistry::OfModule(CChDataType::kModuleId).UninstallAll();
        // The factory makes plain CKvDoc documents, so the tests need no real form classes; the
        // frames come from the null factory.
        for (int id : kinds)
            CFormKindRegistry::OfModule(CChDataType::kModuleId).Install(id, [] { return std::make_unique<CKvDoc>(); }, &frames);
        auto type = std::make_unique<CChDataType>();
        type->SessionSource()->Set([this] { return app.Session(); });
        // Comes last, since it registers templates for the kinds installed at this moment.
        type->Initialize();
        return type;
    }
    // Entries in list order: "template/form code" plus "*" when open only.
    static QStringList Entries(const CChDataType& type)
    {
        QStringList out;
        int id = 0;
        CFormEntry e;
        // GetFormEntryAt fills the template id and the entry, and its false past the last position
        // ends the loop.
        for (int i = 0; type.GetFormEntryAt(i, id, e); ++i)
            out << QStringLiteral("%1/%2 %3%4").arg(id).arg(e.nForm).arg(e.sCode,
                                                                       e.bOpenOnly ? QStringLiteral("*") : QString());
        return out;
    }

    NullFrameFactory frames;
};

} // namespace

TEST(ChDataType, RegisterRightsKeyReferencesAndLogOperations)
{
    ScopedUserSettings settings;
    CChDataType t;
    t.Initialize();
    EXPECT_EQ(t.m_nModuleId, 7);
    EXPECT_EQ(t.m_nResourceId, 314u);
    EXPECT_EQ(t.m_sTabLabel, QStringLiteral("存货"));
    EXPECT_EQ(t.SettingsCommands(), (QList<int>{44201, 44202, 44204, 44206, 0, 44207, 0, 44208, 44219, 0, 44210}));

    QStringList items, names;
    t.GetRights(items, names);
    // Codes and names are parallel lists: the name of a right stands at the index of its code,
    // which the lookup of "13" below relies on.
    ASSERT_EQ(items.size(), 25);
    ASSERT_EQ(names.size(), 25);
    EXPECT_EQ(items.first(), QStringLiteral("01"));
    // The cost bills come right after the bills, before the tables.
    EXPECT_EQ(items.mid(14, 3), (QStringList{QStringLiteral("29"), QStringLiteral("30"), QStringLiteral("19")}));
    EXPECT_EQ(names[items.indexOf(QStringLiteral("13"))], QStringLiteral("购货单"));
    EXPECT_FALSE(items.contains(QStringLiteral("24")));

    QStringList tables, columns;
    t.GetKeyReferences(QStringLiteral("opr"), tables, columns);
    EXPECT_TRUE(tables.isEmpty());
    // The key name is matched by case: "opr" gave nothing, "OPR" gives six references.
    t.GetKeyReferences(QStringLiteral("OPR"), tables, columns);
    EXPECT_EQ(tables.size(), 6);
    EXPECT_EQ(tables[3] + QLatin1Char('.') + columns[3], QStringLiteral("P3.op0"));

    QList<int> codes;
    // The list still holds the 25 right names; emptied, its indexes line up with the operation
    // codes.
    names.clear();
    t.GetLogOperations(codes, names);
    EXPECT_EQ(codes.size(), 15);
    EXPECT_FALSE(codes.contains(8));
    EXPECT_EQ(names[codes.indexOf(9)], QStringLiteral("购货单据"));
    EXPECT_EQ(names[codes.indexOf(15)], QStringLiteral("内部调拨单据"));
    // Initialize has put templates into the process-wide list, which must not reach later tests.
    KvDocTemplates().Clear();
}

TEST_F(ChDataTypeTest, OnlyInstalledFormKindsReachTheTemplateBox)
{
    // Nothing installed: an empty list, but the operation log is there.
    auto none = Registered({});
    EXPECT_TRUE(Entries(*none).isEmpty());
    ASSERT_EQ(KvDocTemplates().Templates().size(), 1u);
    EXPECT_EQ(KvDocTemplates().Templates()[0]->m_nTemplateId, 990);

    auto all = Registered({150, 151, 152, 153, 154, 155, 156, 157, 158});
    // Kind 155 is installed too but has no entry, and therefore no template either, as
    // FindTemplate confirms below.
    EXPECT_EQ(Entries(*all),
              (QStringList{"150/0 0713", "150/1 0714", "150/2 0715", "150/3 0716", "150/4 0717", "150/5 0718",
                           "150/7 0729*", "150/8 0730*", "151/0 0719", "152/0 0721*", "153/0 0722*", "154/0 0723*",
                           "156/0 0725*", "157/0 0726*", "158/0 0727*", "158/1 0728*"}));
    CFormEntry e;
    ASSERT_TRUE(all->FindFormEntry(e, 150, 2));
    EXPECT_EQ(e.sName, QStringLiteral("内部调拨单"));
    EXPECT_EQ(e.sCaption, QStringLiteral("内部调拨业务(进价核算转售价核算)"));
    EXPECT_EQ(e.nIcon, 647);
    EXPECT_EQ(all->FindTemplate(155), nullptr);
    QStringList userForms;
    // The group number equals the module number 7, which leaves out the operation log's template.
    for (const auto& t : KvDocTemplates().Templates())
        if (t->m_nGroupId == 7)
            userForms << QStringLiteral("%1:%2").arg(t->m_nTemplateId).arg(t->m_bUserForms);
    EXPECT_EQ(userForms, (QStringList{"150:0", "151:1", "152:1", "153:1", "154:1", "156:1", "157:1", "158:0"}));

    // A kind installed alone brings only its own entries.
    auto ledger = Registered({152});
    EXPECT_EQ(Entries(*ledger), QStringList{"152/0 0721*"});
}

TEST_F(ChDataTypeTest, NewReachesTheCostSheetButNotAnOpenOnlyEntry)
{
    auto type = Registered({151, 152});
    OneSelection list;
    type->SetFormList(&list);
    // Position 0 is the entry of 151, as entries follow the order of the kinds. The document it
    // creates is new and so does not count as opened.
    type->NewForm();
    ASSERT_EQ(type->FindTemplate(151)->GetDocuments().size(), 1);
    EXPECT_FALSE(type->FindTemplate(151)->GetDocuments().first()->IsOpened());
    list.position = 1;
    type->NewForm();
    // Position 1 is 152, an open-only entry: NewForm leaves it without a document, while OpenForm
    // on the same selection creates one.
    EXPECT_TRUE(type->FindTemplate(152)->GetDocuments().isEmpty());
    type->OpenForm();
    EXPECT_EQ(type->FindTemplate(152)->GetDocuments().size(), 1);
}

TEST_F(ChDataTypeTest, MonthStartGuard)
{
    // This single bill of 10 May decides all the cases below.
    Exec(QStringLiteral("Insert Into GDDIR (YW, GNO, PT) Values ('0', '000001', '20260510')"));
    // For an ordinary month a bill between the two dates blocks the change in both directions.
    // Moving the start from 1 to 9 May passes, to 10 May fails. Month 13 stands for the year end,
    // where only a move to an earlier date can cut off a bill: from 1 to 20 May passes although
    // the bill lies between, from 20 back to 1 May fails.
    const struct { int month; const char* newDate; const char* oldDate; bool allowed; } cases[] = {
        {5, "20260512", "20260501", false}, // moves the start across the bill
        {5, "20260501", "20260512", false}, // either direction
        {5, "20260510", "20260501", false}, // the bill's date itself is inside
        {5, "20260509", "20260501", true},
        {6, "20260601", "20260612", true},
        {13, "20260520", "20260501", true},  // the year end moves later
        {13, "20260501", "20260520", false}, // but not earlier across a bill
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.month << " " << k.newDate << " " << k.oldDate);
        // Emptied for each case, so that a refusal must give exactly one message and a permitted
        // change none.
        sink.Clear();
        EXPECT_EQ(module->CanChangeMonthStart(k.month, QString::fromLatin1(k.newDate), QString::fromLatin1(k.oldDate)),
                  k.allowed);
        EXPECT_EQ(sink.Texts(), k.allowed ? QStringList() : QStringList{"在修改的范围内已有会计记录，修改失败!"});
    }
}

TEST_F(ChDataTypeTest, OpeningRowsFollowTheStartOfTheFirstMonth)
{
    // The first two rows are opening rows, one with an empty and one with a Null bill number; the
    // third is a bill of the same month.
    InsertP3(db, {"", "", "01", "01", "01-1", 1, 2, 20});
    InsertP3(db, {"", nullptr, "01", "01", "01-2", 1, 3, 30});
    InsertP3(db, {"0", "000001", "01", "01", "01-1", 1, 1, 10});
    const QString dates = QStringLiteral("Select PT From P3 Order By rowid");
    // Another month's start leaves the opening rows where they are.
    module->OnMonthStartChanged(2, QStringLiteral("20260205"), QStringLiteral("20260201"));
    EXPECT_EQ(Rows(dates), (QStringList{"20260101", "20260101", "20260101"}));
    // The first month now starts on 26 December 2025. Both opening rows take that date, while the
    // bill keeps its own.
    module->OnMonthStartChanged(1, QStringLiteral("20251226"), QStringLiteral("20260101"));
    EXPECT_EQ(Rows(dates), (QStringList{"20251226", "20251226", "20260101"}));
}

TEST_F(ChDataTypeTest, DefaultPageSettingsOfTheInventoryForms)
{
    // Only kind 152 brings column widths of its own; for the others the list stays empty.
    const struct { int kind; int width, length, bottom, rows, head, text, tail; int widths; } cases[] = {
        {150, 2600, 1250, 150, 22, -14, -14, -14, 0},
        {151, 2600, 1650, 150, 22, -14, -14, -14, 0},
        {155, 2600, 1650, 150, 22, -14, -14, -14, 0},
        {152, 2600, 1650, 150, 22, -12, -10, -12, 14},
        {153, 2100, 2970, 150, 22, -14, -14, -14, 0},
        {158, 2100, 2970, 150, 22, -14, -14, -14, 0},
        {149, 2100, 2970, 200, 25, -14, -14, -14, 0},
        {159, 2100, 2970, 200, 25, -14, -14, -14, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        CPageSet ps;
        module->GetDefaultPageSet(k.kind, QStringLiteral("0"), ps);
        EXPECT_EQ(ps.PageWidth, k.width);
        EXPECT_EQ(ps.PageLength, k.length);
        EXPECT_EQ(ps.PageBottom, k.bottom);
        EXPECT_EQ(ps.PageRow, k.rows);
        EXPECT_EQ(ps.Fonts[CPageSet::FontHead].lfHeight, k.head);
        EXPECT_EQ(ps.Fonts[CPageSet::FontText].lfHeight, k.text);
        EXPECT_EQ(ps.Fonts[CPageSet::FontTail].lfHeight, k.tail);
        EXPECT_EQ(ps.Widths.size(), k.widths);
    }
    CPageSet ledger;
    // An empty second argument gives the same 14 widths as the "0" used above.
    module->GetDefaultPageSet(152, QString(), ledger);
    EXPECT_EQ(ledger.Widths, (QList<qint32>{3, 3, 4, 36, 12, 12, 12, 12, 12, 12, 2, 12, 12, 12}));
}

TEST_F(ChDataTypeTest, CarryForwardDispatch)
{
    CDaoDatabase previous;
    previous.Create(dir.file(QStringLiteral("甲/2025.chd")));
    previous.CreateTable(InventoryTables::GdLib());
    // Code 01 also exists in the current file under another name and 02 does not, so the
    // carry-over has one row to skip and one to copy.
    previous.Execute(QStringLiteral("Insert Into GDLIB (KNO, NA) Values ('01', '旧一'), ('02', '旧二')"));

    QList<int> items;
    QStringList names, tables;
    module->GetCarryForwardItems(items, names, tables);
    // Without installed steps only the built-in items 0, 2 and 5 are offered.
    EXPECT_EQ(items, (QList<int>{0, 2, 5}));
    EXPECT_EQ(tables, (QStringList{"GdLib", "Frd", "MoneyDir"}));

    QStringList carried;
    for (int n : {1, 3, 4, 6, 7})
        ChCarryForward::InstallStep(n, [&carried, n](CDaoDatabase*, CDaoDatabase*, const ChCarryForward::Progress&) {
            carried << QString::number(n);
            return true;
        });
    items.clear();
    names.clear();
    tables.clear();
    module->GetCarryForwardItems(items, names, tables);
    // The installed items take their places by number among the built-in ones, and names and
    // tables follow the same order.
    EXPECT_EQ(items, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(names, (QStringList{"仓库目录", "存货目录", "往来客户或存货领用单位", "存货价目", "存货储量",
                                  "货币资金账户目录", "存货明细账", "往来结算"}));
    EXPECT_EQ(tables, (QStringList{"GdLib", "Ch", "Frd", "GdPrice", "GdNum", "MoneyDir", "P3", "MoneySheet"}));

    QStringList progress;
    auto show = [&progress](const QString& text) { progress << text.trimmed(); };
    // Warehouses: rows whose code the current file lacks come over.
    EXPECT_EQ(module->CarryForward(0, 0, &previous, db, show), 0);
    // Warehouse 01 keeps the current file's name instead of the old one; 02 is added.
    EXPECT_EQ(Rows(QStringLiteral("Select KNO, NA From GDLIB Order By KNO")),
              (QStringList{"01|仓库(一)", "02|旧二"}));
    // Progress is reported for the skipped code as well as for the copied one.
    EXPECT_EQ(progress, (QStringList{"01", "02"}));
    EXPECT_EQ(module->CarryForward(0, 4, &previous, db, show), 0);
    EXPECT_EQ(carried, QStringList{"4"});
    // Unknown numbers are answered with themselves, nothing carried.
    EXPECT_EQ(module->CarryForward(0, 8, &previous, db, show), 8);
    // With 1 as first argument even the known item 0 is answered with 100 instead of 0, and no
    // installed step runs.
    EXPECT_EQ(module->CarryForward(1, 0, &previous, db, show), 100);
    EXPECT_EQ(carried, QStringList{"4"});
}
