/*
 * Drives the directory form over a ledger database, with its prompt for a level replaced by a
 * fake, and checks which rows, cells and navigation answers come out. The fixture also opens a
 * settings file, because the level and mode left by one document are offered to the next. The fake
 * returns whatever answer holds, so a test sets it before opening a form and reads the rows by
 * column id afterwards; the party test builds its document by hand instead.
 */
#include "ledger_fixture.h"

#include "core/app/app_services.h"
#include "fake_inventory_ui.h"
#include "forms/form_column.h"
#include "inventory/bills/frd_browse_doc.h"

#include <gtest/gtest.h>

class FrdBrowseTest : public LedgerTest
{
protected:
    void InstallKinds() override { InstallKind<CFrdBrowseDoc>(CFrdBrowseDoc::kGoodsTemplate); }
    void SetUp() override
    {
        LedgerTest::SetUp();
        // The remembered level lives in the settings database.
        ASSERT_TRUE(app.OpenSettingsFile(dir.file(QStringLiteral("cfg/Kvon.PST"))));
        AppServices::SetSettingsDatabase(app.GetSettingsDatabase());
        // The offered code is copied before the answer overwrites it, so a test can tell what the
        // form proposed from what was chosen.
        ui.askCode = [this](CDaoDatabase*, int mode, QString& code) {
            askedMode = mode;
            offered = code;
            code = answer;
            return true;
        };
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, so the service does not keep a pointer to a
        // settings database that may be gone.
        AppServices::SetSettingsDatabase(nullptr);
        LedgerTest::TearDown();
    }
    CFrdBrowseDoc* Open()
    {
        return static_cast<CFrdBrowseDoc*>(OpenForm(CFrdBrowseDoc::kGoodsTemplate, 0));
    }
    QStringList Column(CKvDoc* doc, int id)
    {
        QStringList cells;
        for (int r = 0; r < doc->GetRowCount(); ++r)
            cells << Cell(doc, r, id);
        return cells;
    }

    CFakeInventoryUi ui;
    QString answer;
    QString offered;
    int askedMode = 0;
};

TEST_F(FrdBrowseTest, TopLevelClassesFirstAndLevelByLevel)
{
    CFrdBrowseDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(askedMode, -1);
    EXPECT_EQ(doc->FormTemplate().sFna, QStringLiteral("存货目录表"));
    EXPECT_EQ(Column(doc, CFrdBrowseDoc::Code), (QStringList{"1", "2"}));
    EXPECT_EQ(Column(doc, CFrdBrowseDoc::Kind), (QStringList{"类组", "存货"}));
    EXPECT_EQ(Cell(doc, 1, CFrdBrowseDoc::Extra).toDouble(), 4);

    // Forward into the class; back from a row below it returns to the top
    // with the class current.
    EXPECT_FALSE(doc->CanGoBack(0));
    // Row 1 is the item 2, not a class, so there is nothing to enter; GoForward refuses by itself
    // even when the caller skips CanGoForward.
    EXPECT_FALSE(doc->CanGoForward(1));
    EXPECT_FALSE(doc->GoForward(1));
    ASSERT_TRUE(doc->CanGoForward(0));
    ASSERT_TRUE(doc->GoForward(0));
    // Codes sort by the number in each part: as plain text 1-10 would come before 1-2.
    EXPECT_EQ(Column(doc, CFrdBrowseDoc::Code), (QStringList{"1-2", "1-10"}));
    ASSERT_TRUE(doc->CanGoBack(1));
    EXPECT_EQ(doc->GoBack(1), 0);
    EXPECT_EQ(doc->QueryCode(), QString());

    // The whole subtree, depth first, names indented.
    doc->SetQueryCode(QStringLiteral("1"));
    doc->SetListingMode(1);
    doc->ReloadRows();
    EXPECT_EQ(Column(doc, CFrdBrowseDoc::Code), (QStringList{"1-2", "1-2-5", "1-2-7", "1-10"}));
    EXPECT_EQ(Cell(doc, 1, CFrdBrowseDoc::Name), QStringLiteral("    螺钉"));
    // Row 1 is 1-2-5; its class 1-2 stands in level 1, so going back keeps that level and lands on
    // row 0.
    EXPECT_EQ(doc->GoBack(1), 0);
    EXPECT_EQ(doc->QueryCode(), QStringLiteral("1"));

    // The level and mode are offered again next time.
    doc->OnCloseDocument();
    doc = Open();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(offered, QStringLiteral("1"));
    EXPECT_EQ(doc->ListingMode(), 1);
}

TEST_F(FrdBrowseTest, HiddenNamesGoToTheExtraCellAndAnEmptyLevelHasOneBlankRow)
{
    answer = QStringLiteral("1-2-5");
    CFrdBrowseDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetRowCount(), 1);
    EXPECT_EQ(Cell(doc, 0, CFrdBrowseDoc::Code), QString());

    // Hidden name column: the names stand in the rows' extra cells.
    for (CFormColumn& c : doc->EditFormTemplate().m_aColumns)
        if (c.Id() == CFrdBrowseDoc::Name)
            c.nType = c.Id();
    doc->EditFormTemplate().Save();
    doc->OnCloseDocument();
    answer = QStringLiteral("1-2");
    doc = Open();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetShownColumnIndex(CFrdBrowseDoc::Name), -1);
    // ShownCount is one past the last shown column, which is where the extra cell lies.
    EXPECT_EQ(doc->Rows().row(0).value(doc->Columns().ShownCount()), QStringLiteral("螺钉"));
}

TEST_F(FrdBrowseTest, APartyFormListsOnlyItsTypeUnderItsOwnName)
{
    // Code 1 is used by both types, so a list that ignored the type would hold three rows and show
    // 1 twice.
    const char* const parties[][4] = {{"2", "1", "东门店", "1"}, {"2", "2", "西门店", "1"}, {"1", "1", "丙店", "1"}};
    for (const auto& p : parties)
        Exec(QStringLiteral("Insert Into FRD (YW, KNO, NA, ISGOODS, CLAS, FNO) Values (?, ?, ?, ?, 1, '1131')"),
             {QString::fromLatin1(p[0]), QString::fromLatin1(p[1]), QString::fromUtf8(p[2]), QString::fromLatin1(p[3])});
    // The form of the retail points (party type 2), opened as its kind
    // opens it.
    CFrdBrowseDoc doc;
    CFormEntry entry;
    // The type travels in nForm: it is handed to the prompt as the mode, 2, and limits the rows to
    // those with YW 2.
    entry.nForm = 2;
    doc.SetIdentity(0, CFrdBrowseDoc::kPartyTemplate, entry, false);
    doc.SetSession(app.Session());
    doc.InitDocument();
    doc.BuildLayout();
    ASSERT_TRUE(doc.QueryCondition(1));
    EXPECT_EQ(askedMode, 2);
    doc.LoadRows();
    EXPECT_EQ(doc.FormTemplate().sFna, QStringLiteral("零售点表"));
    EXPECT_EQ(doc.RowCodes(), (QStringList{"1", "2"}));
    EXPECT_EQ(Cell(&doc, 0, CFrdBrowseDoc::Name), QStringLiteral("东门店"));
    EXPECT_EQ(Cell(&doc, 0, CFrdBrowseDoc::Kind), QStringLiteral("客户"));
    EXPECT_EQ(Cell(&doc, 0, CFrdBrowseDoc::Extra), QStringLiteral("1131"));
}
