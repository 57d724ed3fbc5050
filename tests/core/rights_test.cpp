/*
 * Checks how rights decide what an operator may do. Four-digit codes are built from module and
 * item, looked up in the session's rights text, collected from the modules into one list and used
 * by the rules that enable commands. HasRight and IsEnabledNow read the installed application, so
 * AppWithSession opens a real year file and installs one for the length of a test. IsEnabled gets
 * operator, rights and document state as arguments, which lets the large table run without any
 * session.
 */
#include "core/app/kv_app.h"
#include "core/session/command_ids.h"
#include "core/session/command_rules.h"
#include "core/session/right_code.h"
#include "temp_dir.h"
#include "year_file_builder.h"

#include <gtest/gtest.h>

namespace {

// A stand-alone module with fixed answers. Shared rights are given as full four-digit codes, own
// rights as two-digit items that the module number completes, so item "13" of module 7 becomes
// "0713".
class RightsModule : public CKvDataType
{
public:
    RightsModule(int id, QStringList shared, QStringList sharedNames, QStringList items, QStringList itemNames)
        : m_shared(std::move(shared)), m_sharedNames(std::move(sharedNames)), m_items(std::move(items)),
          m_itemNames(std::move(itemNames))
    {
        m_nModuleId = id;
    }
    void GetRights(QStringList& items, QStringList& names) override
    {
        // The lists are overwritten, not appended to, so a caller that collects from several
        // modules must add the result to its own list.
        items = m_items;
        names = m_itemNames;
    }
    void GetSharedRights(QStringList& codes, QStringList& names) override
    {
        codes = m_shared;
        names = m_sharedNames;
    }

private:
    QStringList m_shared, m_sharedNames, m_items, m_itemNames;
};

// Installs an application whose session is open on a year file with the
// given rights for operator 102.
class AppWithSession
{
public:
    explicit AppWithSession(const QString& operatorNo, const QList<std::pair<QString, QString>>& rights)
    {
        // The order matters: the file must exist before it is opened, and the session must be open
        // before its rights are loaded. The application is installed last, when it is ready to
        // answer.
        YearFileBuilder::Build(dir.file(QStringLiteral("2005.chd")), 2005,
                               {{QStringLiteral("101"), QVariant()}, {QStringLiteral("102"), QVariant()}}, rights);
        app.GetEnv().Open(dir.file(QStringLiteral("2005.chd")), operatorNo, false, QStringLiteral("chd"));
        app.GetEnv().LoadRights();
        SetKvApp(&app);
    }
    ~AppWithSession()
    {
        // The application is a member and is about to be destroyed, so the global pointer to it
        // has to be cleared first.
        SetKvApp(nullptr);
        // A test's probe may refer to its local variables, so it must not stay installed for the
        // next test.
        SetActiveChildFrameProbe({});
    }
    // Declared before app on purpose: members are destroyed in reverse order, so the directory is
    // still there while app and its open year file go away.
    TempDir dir;
    CKvApp app;
};

} // namespace

TEST(Rights, RightCodeIsModulePlusItem)
{
    // The module number is padded to two digits, so 7 and "13" give "0713" and module 0 gives
    // "0006".
    EXPECT_EQ(RightCode(7, QStringLiteral("13")), QStringLiteral("0713"));
    EXPECT_EQ(RightCode(0, QStringLiteral("06")), QStringLiteral("0006"));
    EXPECT_EQ(RightCode(3, QStringLiteral("01")), QStringLiteral("0301"));
    EXPECT_EQ(RightCode(8, QStringLiteral("03")), QStringLiteral("0803"));
}

TEST(Rights, ContainsMatchesWholeCodesOnly)
{
    // Each code is followed by a blank, the last one too.
    const QString rights = QStringLiteral("0701 0713 ");
    EXPECT_TRUE(RightCodes::Contains(rights, QStringLiteral("0701")));
    EXPECT_TRUE(RightCodes::Contains(rights, QStringLiteral("0713")));
    EXPECT_FALSE(RightCodes::Contains(rights, QStringLiteral("0801")));
    // A plain substring search would find "07", the empty text and "0701 " here; none of them is a
    // whole code. "0107" would appear if the blanks were dropped and the codes ran together.
    EXPECT_FALSE(RightCodes::Contains(rights, QStringLiteral("07")));
    EXPECT_FALSE(RightCodes::Contains(rights, QStringLiteral("0107")));
    EXPECT_FALSE(RightCodes::Contains(rights, QString()));
    EXPECT_FALSE(RightCodes::Contains(rights, QStringLiteral("0701 ")));
    EXPECT_FALSE(RightCodes::Contains(QString(), QStringLiteral("0701")));
}

TEST(Rights, HasRightReadsTheSession)
{
    // Without an installed application the answer is no, so this line has to come before the
    // session is created.
    EXPECT_FALSE(HasRightCode(QStringLiteral("0701"))); // no application
    AppWithSession s(QStringLiteral("102"),
                     {{QStringLiteral("102"), QStringLiteral("0701")}, {QStringLiteral("102"), QStringLiteral("0713")}});
    EXPECT_TRUE(HasRight(7, QStringLiteral("13")));
    EXPECT_TRUE(HasRight(7, QStringLiteral("01")));
    EXPECT_FALSE(HasRight(8, QStringLiteral("01")));
    EXPECT_TRUE(s.app.HasRight(QStringLiteral("0713")));
    EXPECT_TRUE(HasRightCode(QStringLiteral("0701")));
}

TEST(Rights, RightsListOrderListsASharedRightOnce)
{
    CKvApp app;
    app.AddDataType(std::make_unique<RightsModule>(
        7, QStringList{"0006", "0901"}, QStringList{"备份(模块)", "共享甲"}, QStringList{"01", "13"},
        QStringList{"仓库", "购货单"}));
    // 0901 is offered again under another name; the entry and name from the first module stay.
    app.AddDataType(std::make_unique<RightsModule>(8, QStringList{"0901", "0902"}, QStringList{"共享甲(重)", "共享乙"},
                                                   QStringList{"01"}, QStringList{"往来客户"}));
    // Duplicates are removed among shared rights only, so this module's item 01 appears twice.
    app.AddDataType(std::make_unique<RightsModule>(3, QStringList{}, QStringList{}, QStringList{"01", "01"},
                                                   QStringList{"报表", "报表(重)"}));
    // The old contents must be gone afterwards, since the call fills the lists from scratch.
    QStringList codes{QStringLiteral("stale")}, names{QStringLiteral("stale")};
    app.GetRightsList(codes, names);
    // The application's own six codes come first, then the shared ones, then each module's items
    // in the order the modules were added: 7, 8, 3, not sorted by number. Module 7's 0006 is
    // already among the first six and adds nothing.
    EXPECT_EQ(codes, (QStringList{"0001", "0006", "0003", "0004", "0005", "0007", "0901", "0902", "0701", "0713",
                                  "0801", "0301", "0301"}));
    ASSERT_EQ(names.size(), codes.size());
    EXPECT_EQ(names[0], QStringLiteral("系统管理"));
    EXPECT_EQ(names[1], QStringLiteral("数据备份"));
    EXPECT_EQ(names[5], QStringLiteral("SQL语言数据维护"));
    EXPECT_EQ(names[6], QStringLiteral("共享甲"));
    EXPECT_EQ(names[7], QStringLiteral("共享乙"));
    EXPECT_EQ(names[9], QStringLiteral("购货单"));
    EXPECT_EQ(names[12], QStringLiteral("报表(重)"));
}

TEST(Rights, EnableTable)
{
    using namespace CommandId;
    // With every right used in this test granted, a refusal must come from the operator or the
    // open document.
    const QString all = QStringLiteral("0001 0003 0004 0005 0006 0007 0701 0702 0703 0704 0705 0706 0707 0708 "
                                       "0801 0802 0803 ");
    // Operator 101 needs no right for Backup or SqlTool, yet an open document blocks them even for
    // 101. DataCheck accepts either 0003 or 0004, ignores documents and makes no exception for
    // 101.
    const struct
    {
        int id;
        const char* operatorNo;
        QString rights;
        bool document;
        bool enabled;
    } cases[] = {
        {Login, "102", {}, false, true},
        {Login, "101", all, true, false},
        {Password, "102", {}, true, true}, // not listed: always enabled
        {Backup, "101", {}, false, true},
        {Backup, "101", all, true, false},
        {Backup, "102", QStringLiteral("0006 "), false, true},
        {Backup, "102", QStringLiteral("0006 "), true, false},
        {Backup, "102", QStringLiteral("0007 "), false, false},
        {SqlTool, "101", {}, false, true},
        {SqlTool, "102", QStringLiteral("0007 "), false, true},
        {SqlTool, "102", QStringLiteral("0006 "), false, false},
        {SqlTool, "102", QStringLiteral("0007 "), true, false},
        {DataCheck, "102", QStringLiteral("0003 "), true, true},
        {DataCheck, "102", QStringLiteral("0004 "), false, true},
        {DataCheck, "101", QStringLiteral("0001 "), false, false},
        {SpecialPrintSetup, "102", QStringLiteral("0005 "), false, true},
        {SpecialPrintSetup, "102", QStringLiteral("0003 "), false, false},
        {Warehouses, "101", QStringLiteral("0001 "), false, false},
        {Warehouses, "102", QStringLiteral("0701 "), true, true},
        {DataFormat, "102", QStringLiteral("0706 "), false, true},
        {DataFormat, "102", QStringLiteral("0706 "), true, false},
        {AccountOpening, "102", QStringLiteral("0803 "), false, true},
        {MoneyAccounts, "102", QStringLiteral("0801 "), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.operatorNo << " " << c.rights.toStdString());
        EXPECT_EQ(CommandRules::IsEnabled(c.id, {QString::fromLatin1(c.operatorNo), c.rights, c.document}), c.enabled);
    }

    // The administration commands: operator "101" only, whatever the rights.
    for (int id : {Operators, NewYearFile, YearFileInfo, YearEnd, BusinessMonth, CompactDataFile, CompactLogFile,
                   ViewLog, Restore, ImportInterfaceData, ExportInterfaceData}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(CommandRules::IsEnabled(id, {QStringLiteral("101"), QStringLiteral("0001 "), false}));
        EXPECT_TRUE(CommandRules::IsEnabled(id, {QStringLiteral("101"), QString(), true}));
        EXPECT_FALSE(CommandRules::IsEnabled(id, {QStringLiteral("102"), all, false}));
        // The operator number is compared as a whole; "1010" merely begins with "101".
        EXPECT_FALSE(CommandRules::IsEnabled(id, {QStringLiteral("1010"), all, false}));
    }
}

TEST(Rights, EnableRulesFollowTheSessionAndTheMainFrame)
{
    AppWithSession s(QStringLiteral("102"), {{QStringLiteral("102"), QStringLiteral("0006")}});
    EXPECT_TRUE(CommandRules::IsEnabledNow(CommandId::Backup));
    EXPECT_FALSE(CommandRules::IsEnabledNow(CommandId::Operators));
    bool documentOpen = true;
    // The variable is captured by reference, so changing it later alters the next answer without
    // installing the probe again.
    SetActiveChildFrameProbe([&] { return documentOpen; });
    EXPECT_TRUE(HasActiveChildFrame());
    // The right 0006 is still there; only the open document turns the command off.
    EXPECT_FALSE(CommandRules::IsEnabledNow(CommandId::Backup));
    documentOpen = false;
    EXPECT_TRUE(CommandRules::IsEnabledNow(CommandId::Backup));
}
