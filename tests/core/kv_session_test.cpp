#include "core/app/kv_app.h"
#include "core/calendar/local_date.h"
#include "core/session/kv_session.h"
#include "core/session/kv_session_source.h"
#include "login_fixture.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <memory>

TEST(KvSessionTest, TheDataYearIsTheComputersWhileNoYearFileIsOpen)
{
    const auto previous = SetKvToday([] { return QDate(2031, 5, 6); });
    const struct
    {
        int year;
        int dataYear;
    } cases[] = {{0, 2031}, {-1, 2031}, {2025, 2025}};
    for (const auto& c : cases) {
        const CKvSession session(nullptr, c.year);
        EXPECT_EQ(session.Year(), c.year);
        EXPECT_EQ(session.DataYear(), c.dataYear) << c.year;
    }
    EXPECT_EQ(CKvSession().DataYear(), 2031);
    SetKvToday(previous);
}

// A module's session is the application's while the application keeps the
// module: the open year file, its year, the operator and the unit, as they
// are when asked. Before and after, it is empty.
TEST_F(LoginTest, AModuleHasTheApplicationsSessionWhileTheApplicationKeepsIt)
{
    auto owned = std::make_unique<CKvDataType>();
    CKvDataType* module = owned.get();
    EXPECT_EQ(module->Session().Database(), nullptr);
    EXPECT_EQ(module->Session().Year(), 0);
    app.AddDataType(std::move(owned));

    ASSERT_TRUE(OpenYearFileAs(MakeYearFile(dir.path(), 2025), QStringLiteral("101")));
    const CKvSession session = module->Session();
    EXPECT_EQ(session.Database(), app.GetEnv().GetDatabase());
    EXPECT_EQ(session.Year(), 2025);
    EXPECT_EQ(session.DataYear(), 2025);
    EXPECT_EQ(session.OperatorNo(), QStringLiteral("101"));
    EXPECT_FALSE(session.OperatorName().isEmpty());
    EXPECT_EQ(session.OperatorName(), app.GetEnv().GetOperatorName());
    EXPECT_EQ(session.UnitName(), app.GetEnv().GetUnitName());

    // A template holding the module's source outlives the application.
    std::shared_ptr<const CKvSessionSource> kept;
    {
        CKvApp other;
        auto second = std::make_unique<CKvDataType>();
        kept = second->SessionSource();
        other.AddDataType(std::move(second));
        EXPECT_NE(kept->Current().Database(), nullptr);
    }
    EXPECT_EQ(kept->Current().Database(), nullptr);
    EXPECT_TRUE(kept->Current().OperatorNo().isEmpty());
}
