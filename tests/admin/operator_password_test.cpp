/*
 * Checks that changing a password takes two stages, first the old one, then the new one typed
 * twice. Attempts run against the same application, so what one step stores is what the next is
 * checked against. After a step the tests compare the result, the message and the log with the
 * value in OPR and with the copy the session holds.
 */
#include "admin_fixture.h"
#include "admin/operator_password_change.h"
#include "core/app/identity.h"
#include "core/session/operator.h"

namespace {

using Result = COperatorPasswordChange::Result;

class OperatorPasswordTest : public AdminTest
{
protected:
    // A password that is NULL comes back as an empty text, so a removed one and an empty one look
    // alike here.
    QString Stored(const QString& op)
    {
        return DaoSelectString(Db(), QStringLiteral("SELECT PSD FROM OPR WHERE OPNO = ?"), {op});
    }
    // Runs one change through both stages.
    Result Change(const QString& old, const QString& typed, const QString& confirm)
    {
        // A new object for each change starts at the first stage. Any answer but NewStage ends the
        // change there, and the new password is then not submitted at all.
        COperatorPasswordChange change(app);
        const Result first = change.Submit(old, QString());
        return first == Result::NewStage ? change.Submit(typed, confirm) : first;
    }
};

} // namespace

TEST_F(OperatorPasswordTest, StagesSetChangeAndRemove)
{
    const QString set = QStringLiteral("您的口令设置成功，请牢记之！");
    const QString removed = QStringLiteral("您的口令已被取消!");
    const QString wrongOld = QStringLiteral("老口令校验不能通过！");
    const QString mismatch = QStringLiteral("两次输入不一致！请重新确认。");
    // Each step runs in the same session, one after the other.
    const struct {
        const char* old;
        const char* typed;
        const char* confirm;
        Result result;
        QString message;
        const char* logged; // nullptr: nothing logged
    } steps[] = {
        {"x", "", "", Result::WrongOld, wrongOld, nullptr},
        {"", "", "", Result::Unchanged, QString(), nullptr},
        {"", "abc12", "abc13", Result::Mismatch, mismatch, nullptr},
        {"", "abc12", "abc12", Result::Set, set, "操作员(101)设置口令"},
        // The second change checks the new password.
        {"", "z", "z", Result::WrongOld, wrongOld, nullptr},
        {"abc12", "abc12", "abc12", Result::Unchanged, QString(), nullptr},
        {"abc12", "", "", Result::Removed, removed, "操作员(101)取消口令"},
        {"", "", "", Result::Unchanged, QString(), nullptr},
    };
    // The order of the steps matters. At first there is no password, so x is wrong and an empty
    // text passes. Once abc12 is set, an empty old password fails; repeating abc12 changes
    // nothing, and an empty new one removes it. After that the empty text passes again.
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.old) + "/" + s.typed + "/" + s.confirm);
        sink.Clear();
        host.notes.clear();
        host.logged.clear();
        // Compared only in the steps that log nothing: they must leave the stored value exactly as
        // it was.
        const QString before = Stored(QStringLiteral("101"));
        EXPECT_EQ(Change(QString::fromLatin1(s.old), QString::fromLatin1(s.typed), QString::fromLatin1(s.confirm)),
                  s.result);
        EXPECT_EQ(sink.Texts(), s.message.isEmpty() ? QStringList() : QStringList{s.message});
        for (const KvMessage& m : sink.Messages())
            EXPECT_EQ(m.caption, KvIdentity::ShortCaption);
        if (s.logged) {
            EXPECT_EQ(host.logged, QList<int>{3});
            EXPECT_EQ(host.notes, QStringList{QString::fromUtf8(s.logged)});
        } else {
            EXPECT_TRUE(host.logged.isEmpty());
            EXPECT_EQ(Stored(QStringLiteral("101")), before);
        }
        // Only a digest or nothing is ever stored, and the session holds the same.
        const QString stored = Stored(QStringLiteral("101"));
        EXPECT_TRUE(stored.isEmpty() || stored.startsWith(QLatin1Char('$'))) << stored.toStdString();
        EXPECT_EQ(app.GetEnv().GetPassword(), stored);
    }
    // Removal leaves NULL in the column, which Stored cannot tell from an empty text.
    EXPECT_EQ(DaoSelectLong(Db(), QStringLiteral("SELECT count(*) FROM OPR WHERE OPNO = '101' AND PSD IS NULL")), 1);
}

TEST_F(OperatorPasswordTest, PasswordKeptAsTypedPassesAndBecomesADigest)
{
    // Written directly by SQL to get a password that is not a digest, and before the login, so
    // that the session starts with it in place.
    Db()->Execute(QStringLiteral("UPDATE OPR SET PSD = 'old7' WHERE OPNO = '102'"));
    Login(QStringLiteral("102"));
    COperatorPasswordChange change(app);
    // The beginning of the password is not enough, and a failed check leaves the stored text
    // unconverted.
    EXPECT_EQ(change.Submit(QStringLiteral("old"), QString()), Result::WrongOld);
    EXPECT_EQ(Stored(QStringLiteral("102")), QStringLiteral("old7"));
    EXPECT_EQ(change.Submit(QStringLiteral("old7"), QString()), Result::NewStage);
    EXPECT_EQ(change.Stage(), 1);
    // Upgraded as soon as it passed, even when the change goes no further.
    const QString digest = Stored(QStringLiteral("102"));
    EXPECT_TRUE(digest.startsWith(QLatin1Char('$')));
    // The conversion keeps the password itself: the old text still passes against the digest.
    EXPECT_TRUE(COperator::CheckPassword(QStringLiteral("old7"), digest));
    // The conversion is no change of password for the operator, so it is not logged.
    EXPECT_TRUE(host.logged.isEmpty());
}
