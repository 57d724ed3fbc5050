/*
 * Drives the code query dialog as a user would, typing or browsing for a code and checking whether
 * the dialog accepts it or stays open with a message. The mode given to the constructor decides
 * the caption, which codes count as valid and which picker the browse button asks. Both tests
 * start the program as operator 102 first, because the dialogs read the fixture's database.
 * Pickers reach the dialog through an installed ICatalogueUiServices, so the browse test puts in
 * its own and records how they are called.
 */
#include "core/app/message_sink.h"
#include "inventory/catalogue_ui/catalogue_ui_services.h"
#include "inventory/catalogue_ui/code_query_dlg.h"
#include "qstring_printer.h"
#include "settings_ui_fixture.h"
#include "ui/edit/mask_edit.h"
#include "ui_test_util.h"

#include <QAbstractButton>
#include <QPushButton>

TEST_F(InventorySettingsUiTest, TheCodeQueryKeepsACodeThatSelectsNothingOpen)
{
    ASSERT_TRUE(StartInventory(QStringLiteral("102")));
    Db()->Execute(QStringLiteral("Insert Into CH (KNO, NA, ISGOODS, CLAS) Values ('01', '类', '0', 1), ('01-2', '钉', '1', 2)"));
    // This party row has YW '2', so code 3 is accepted in mode 2 and refused in mode 1 below.
    Db()->Execute(QStringLiteral("Insert Into Frd (YW, KNO, NA, ISGOODS, CLAS) Values ('2', '3', '门市', '1', 1)"));

    const struct
    {
        int mode;
        const char* typed;
        const char* caption;
        const char* refusal; // none: accepted
    } cases[] = {
        {-1, "01", "存货目录查询", nullptr},
        {-1, "01-", "存货目录查询", "该代码不是存货类组代码或尚未设置存货目录！"},
        {-1, "01-2", "存货目录查询", nullptr},
        {-2, "", "存货储量状态查询", "该代码不是存货代码或尚未设置高低储量控制！"},
        {2, "3", "零售点查询", nullptr},
        {1, "3", "销货客户查询", "该代码不是一个客户(或其类组)的代码！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // A new sink per case keeps a refusal from being counted again in the next case.
        CRecordingSink sink;
        CCodeQueryDlg dlg(Db(), QStringLiteral("9"), c.mode);
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.caption));
        // The edit starts with the 9 handed to the constructor. Without this the typed text would
        // join it, and the case with an empty code would not be empty.
        dlg.CodeEdit()->clear();
        UiTest::Type(dlg.CodeEdit(), QString::fromLatin1(c.typed));
        dlg.OkButton()->click();
        if (c.refusal) {
            EXPECT_EQ(sink.Texts(), QStringList{QString::fromUtf8(c.refusal)});
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(dlg.focusWidget(), dlg.CodeEdit());
        } else {
            EXPECT_TRUE(sink.Texts().isEmpty());
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_EQ(dlg.Code(), QString::fromLatin1(c.typed));
        }
    }
}

TEST_F(InventorySettingsUiTest, BrowsingTakesTheCodeOfTheCataloguesPicker)
{
    ASSERT_TRUE(StartInventory(QStringLiteral("102")));
    // Without a picker there is nothing to browse.
    struct Pickers final : ICatalogueUiServices
    {
        CCodeQueryDlg::Picker goods, parties;
        CCodeQueryDlg::Picker GoodsPicker() override { return goods; }
        CCodeQueryDlg::Picker PartyPicker() override { return parties; }
    } pickers;
    KvScopedUiServices<ICatalogueUiServices> installed(pickers);
    {
        CCodeQueryDlg dlg(Db(), QString(), -1);
        EXPECT_FALSE(dlg.BrowseButton()->isEnabled());
    }
    QStringList asked;
    pickers.goods = [&](CDaoDatabase*, int mode, QString& code, QWidget*) {
        asked << QStringLiteral("goods %1 %2").arg(mode).arg(code);
        // The picker answers through its reference parameter and returns true to have the code
        // taken. The party picker below returns false, and the dialog keeps its 4.
        code = QStringLiteral("01-2");
        return true;
    };
    pickers.parties = [&](CDaoDatabase*, int mode, QString& code, QWidget*) {
        asked << QStringLiteral("parties %1 %2").arg(mode).arg(code);
        return false;
    };
    CCodeQueryDlg item(Db(), QStringLiteral("01"), -2);
    item.BrowseButton()->click();
    EXPECT_EQ(item.CodeEdit()->text(), QStringLiteral("01-2"));
    CCodeQueryDlg party(Db(), QStringLiteral("4"), 3);
    party.BrowseButton()->click();
    EXPECT_EQ(party.CodeEdit()->text(), QStringLiteral("4"));
    EXPECT_EQ(asked, (QStringList{"goods -2 01", "parties 3 4"}));
}
