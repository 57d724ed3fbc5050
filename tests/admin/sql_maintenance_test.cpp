/*
 * Runs SQL texts through CSqlMaintenance against a year file with three goods and checks what is
 * refused, when the user is asked and how a run ends. Whatever the outcome, a run shows one
 * message and leaves no open transaction behind. Most tests read the recorded messages afterwards;
 * one looks at the database from a second connection while the message is still up. Reading and
 * writing of script files is checked apart from the database.
 */
#include "admin_fixture.h"
#include "admin/sql_maintenance.h"
#include "core/text/gbk.h"
#include "hook_sink.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace {

using Result = CSqlMaintenance::Result;

class SqlMaintenanceTest : public AdminTest
{
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // Follows the base set-up because the goods go into the database opened there.
        AddGoods(3);
    }
};

} // namespace

TEST_F(SqlMaintenanceTest, OneStatementInsideTheYearFileCommittedOnYes)
{
    const QString ask = QStringLiteral("SQL语句处理完毕！提交吗？");
    // Named by the ATTACH and VACUUM INTO cases; that it does not exist at the end shows that
    // neither got as far as creating it.
    const QString other = dir.file(QStringLiteral("other.db"));
    // Nearly all cases answer Yes, so a statement that should have been refused would be committed
    // and show in the number of goods. The first one runs the deletion and takes it back on No. In
    // the pair of statements the first matches nothing and the second would empty the table, so 3
    // rows mean that the second had no effect.
    const struct {
        QString sql;
        MsgAnswer answer;
        Result result;
        QString message; // the message shown, or a part of it
        long goods;      // rows of Goods afterwards
    } cases[] = {
        {QStringLiteral("DELETE FROM Goods"), MsgAnswer::No, Result::RolledBack, ask, 3},
        {QStringLiteral("DELETE FROM Goods WHERE Code = '00000'; DELETE FROM Goods"), MsgAnswer::Yes, Result::Failed,
         QStringLiteral("一次只能执行一条 SQL 语句！"), 3},
        {QStringLiteral("ATTACH '%1' AS other").arg(other), MsgAnswer::Yes, Result::Failed, QStringLiteral("ATTACH"),
         3},
        {QStringLiteral("VACUUM INTO '%1'").arg(other), MsgAnswer::Yes, Result::Failed, QStringLiteral("VACUUM"), 3},
        {QStringLiteral("-- 整理\n/* 文件 */ vacuum"), MsgAnswer::Yes, Result::Failed, QStringLiteral("VACUUM"), 3},
        {QStringLiteral("PRAGMA writable_schema = 1"), MsgAnswer::Yes, Result::Failed, QStringLiteral("PRAGMA"), 3},
        {QStringLiteral("BEGIN"), MsgAnswer::Yes, Result::Failed, QStringLiteral("事务控制"), 3},
        {QStringLiteral("COMMIT"), MsgAnswer::Yes, Result::Failed, QStringLiteral("事务控制"), 3},
        {QStringLiteral("SELECT load_extension('libevil')"), MsgAnswer::Yes, Result::Failed, QStringLiteral("加载扩展"),
         3},
        {QStringLiteral("DELETE FROM NoSuchTable"), MsgAnswer::Yes, Result::Failed,
         QStringLiteral("数据表“NoSuchTable”不存在！"), 3},
        {QString(), MsgAnswer::Yes, Result::Failed, QStringLiteral("SQL 语句为空！"), 3},
        {QStringLiteral("DELETE FROM Goods WHERE Code <> '00001'"), MsgAnswer::Yes, Result::Committed, ask, 1},
    };
    // The cases share one database. The only one that commits stands last, so all the others start
    // from three goods; it deletes all but 00001 and leaves 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        sink.Clear();
        host.notes.clear();
        sink.QueueAnswer(c.answer);
        EXPECT_EQ(CSqlMaintenance(app).Run(c.sql), c.result);
        // Stops the test if no message came, since the lines below take the last one of the list.
        ASSERT_EQ(sink.Texts().size(), 1);
        EXPECT_TRUE(sink.Last().contains(c.message)) << sink.Last().toStdString();
        EXPECT_EQ(sink.Messages().last().icon, c.result == Result::Failed ? MsgIcon::Error : MsgIcon::Question);
        EXPECT_EQ(GoodsCount(), c.goods);
        EXPECT_EQ(Db()->TransactionDepth(), 0);
        // The note is the statement itself, word for word, and is written only after a commit.
        EXPECT_EQ(host.notes, c.result == Result::Committed ? QStringList{c.sql} : QStringList{});
        EXPECT_EQ(host.waitDepth, 0);
    }
    // Not cleared between the cases, so this single entry covers all twelve: one commit, one line.
    EXPECT_EQ(host.logged, QList<int>{24});
    EXPECT_FALSE(QFileInfo::exists(other));
}

TEST_F(SqlMaintenanceTest, OnlyAChangeIsAskedAboutAndOnlyThenOthersWait)
{
    // Another program, which gives up at once when the file is locked.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE asks for the write lock at once and fails while another connection holds it.
    // The lock is given back right away, or the probe itself would block the cases that follow.
    const auto otherCanSave = [&] {
        const bool began = sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (began)
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        return began;
    };
    const QString unchanged = QStringLiteral("SQL语句处理完毕！此语句没有修改数据。");
    const QString ask = QStringLiteral("SQL语句处理完毕！提交吗？\n在回答之前，其他用户不能保存数据。");
    const struct
    {
        const char* sql;
        Result result;
        QString message;
        bool othersWait; // while the message stands
        long goods;
    } cases[] = {
        {"SELECT count(*) FROM Goods", Result::Unchanged, unchanged, false, 3},
        {"WITH g AS (SELECT * FROM Goods) SELECT max(Qty) FROM g", Result::Unchanged, unchanged, false, 3},
        {"DELETE FROM Goods WHERE Code = 'none'", Result::Unchanged, unchanged, false, 3},
        {"UPDATE Goods SET Qty = Qty WHERE 0", Result::Unchanged, unchanged, false, 3},
        {"DELETE FROM Goods WHERE Code = '00001'", Result::Committed, ask, true, 2},
        {"CREATE TABLE Extra (N INTEGER)", Result::Committed, ask, true, 2},
    };
    // What counts is whether anything changed, not the kind of statement: a DELETE or UPDATE that
    // meets no row is not asked about, while CREATE TABLE is, although it touches no row of Goods.
    // The goods go from 3 to 2 in the fifth case and stay there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        QList<KvMessage> shown;
        bool couldSave = false;
        // A value no case expects, so a hook that was not called can't pass for depth 0.
        int depth = -1;
        // Runs while the message is up, the only moment at which the lock held during the question
        // can be seen. It answers Yes each time, also to the plain information.
        CHookSink hook([&](const KvMessage& m) {
            shown << m;
            couldSave = otherCanSave();
            depth = Db()->TransactionDepth();
            return MsgAnswer::Yes;
        });
        EXPECT_EQ(CSqlMaintenance(app).Run(QString::fromUtf8(c.sql)), c.result);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].text, c.message);
        EXPECT_EQ(shown[0].icon, c.result == Result::Committed ? MsgIcon::Question : MsgIcon::Information);
        EXPECT_EQ(couldSave, !c.othersWait);
        // Without a change the transaction has already ended before the message appears; with one
        // it stays open until the answer.
        EXPECT_EQ(depth, c.othersWait ? 1 : 0);
        // Asked again after the run: once the user has answered, others can save.
        EXPECT_TRUE(otherCanSave());
        EXPECT_EQ(GoodsCount(), c.goods);
    }
    EXPECT_TRUE(Db()->TableExists(QStringLiteral("Extra")));
    sqlite3_close(other);
}

TEST_F(SqlMaintenanceTest, AnEndlessStatementEndsAtItsBudgetOrWhenCancelled)
{
    // Counts 1, 2, 3 and on without a limit, so the statement can't end by itself. Each case adds
    // the part that uses r.
    const QString endless = QStringLiteral("WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r) ");
    const struct
    {
        QString sql;
        qint64 budget; // 0: the program's own
        bool cancel;
        QString message;
    } cases[] = {
        {endless + QStringLiteral("SELECT count(*) FROM r"), 2'000'000, false,
         QStringLiteral("语句的计算量超出限制，已停止！")},
        {endless + QStringLiteral("SELECT count(*) FROM r"), 0, true, QStringLiteral("语句已被取消！")},
        {QStringLiteral("INSERT INTO Goods (Code, Name) ") + endless + QStringLiteral("SELECT x, 'n' FROM r"), 0, true,
         QStringLiteral("语句已被取消！")},
    };
    // The first case must stop by its budget of 2,000,000 with nobody cancelling; the other two
    // leave the budget at the program's own and end by the cancel.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        sink.Clear();
        host.cancelAsked = 0;
        // The user presses 取消 as soon as the popup offers it.
        host.cancel = [&] { return c.cancel; };
        CSqlMaintenance maintenance(app);
        maintenance.SetWorkBudget(c.budget);
        EXPECT_EQ(maintenance.Run(c.sql), Result::Failed);
        EXPECT_EQ(sink.Texts(), QStringList{c.message});
        // The case with a small budget makes no claim about this, as it may stop before the host
        // is asked.
        if (c.cancel) {
            EXPECT_GT(host.cancelAsked, 0);
        }
        // Matters most for the INSERT, which is stopped in the middle of its work: rows it had
        // already added must be gone.
        EXPECT_EQ(GoodsCount(), 3);
        EXPECT_EQ(Db()->TransactionDepth(), 0);
        EXPECT_EQ(host.waitDepth, 0);
    }
    // Counted over all the cases together, as it is not reset in the loop.
    EXPECT_GT(host.cancellableShown, 0);
    EXPECT_TRUE(host.logged.isEmpty());
}

TEST_F(SqlMaintenanceTest, FilesReadBackTheSameLines)
{
    const QString text = QStringLiteral("-- 删除旧单据\nDELETE FROM Goods\nWHERE Code = '00001'\n");
    // Hides the fixture's path of the year file within this test.
    const QString path = dir.file(QStringLiteral("清理.sql"));
    ASSERT_TRUE(CSqlMaintenance::WriteFile(path, text));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file is written in GBK and its line ends stay single LF characters, with no CR added on
    // the way.
    EXPECT_EQ(bytes, Gbk::Encode(text));
    EXPECT_FALSE(bytes.contains('\r'));

    // The same text in three forms. ReadFile has to tell UTF-8 from GBK by the bytes alone and
    // turn CR LF into LF, so all three give the text written at first.
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"written", bytes},
        {"utf-8 with CR LF", text.toUtf8().replace("\n", "\r\n")},
        {"gbk with CR LF", Gbk::Encode(text).replace("\n", "\r\n")},
    };
    for (const auto& file : files) {
        QString read;
        ASSERT_TRUE(CSqlMaintenance::ReadFile(dir.write(QStringLiteral("in.sql"), file.bytes), read)) << file.name;
        EXPECT_EQ(read, text) << file.name;
    }
    // Starts with a known value to show that a failed read leaves the caller's text alone.
    QString untouched = QStringLiteral("x");
    EXPECT_FALSE(CSqlMaintenance::ReadFile(dir.file(QStringLiteral("missing.sql")), untouched));
    EXPECT_EQ(untouched, QStringLiteral("x"));
}
