#include "admin_fixture.h"
#include "admin/sql_maintenance.h"
#include "core/text/gbk.h"

#include <QFileInfo>

namespace {

using Result = CSqlMaintenance::Result;

class SqlMaintenanceTest : public AdminTest
{
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        AddGoods(3);
    }
};

} // namespace

TEST_F(SqlMaintenanceTest, OneStatementInsideTheYearFileCommittedOnYes)
{
    const QString ask = QStringLiteral("SQL语句处理完毕！提交吗？");
    const QString other = dir.file(QStringLiteral("other.db"));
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
        {QStringLiteral("ATTACH '%1' AS other").arg(other), MsgAnswer::Yes, Result::Failed, QStringLiteral("ATTACH"), 3},
        {QStringLiteral("VACUUM INTO '%1'").arg(other), MsgAnswer::Yes, Result::Failed, QStringLiteral("VACUUM"), 3},
        {QStringLiteral("-- 整理\n/* 文件 */ vacuum"), MsgAnswer::Yes, Result::Failed, QStringLiteral("VACUUM"), 3},
        {QStringLiteral("PRAGMA writable_schema = 1"), MsgAnswer::Yes, Result::Failed, QStringLiteral("PRAGMA"), 3},
        {QStringLiteral("BEGIN"), MsgAnswer::Yes, Result::Failed, QStringLiteral("事务控制"), 3},
        {QStringLiteral("COMMIT"), MsgAnswer::Yes, Result::Failed, QStringLiteral("事务控制"), 3},
        {QStringLiteral("SELECT load_extension('libevil')"), MsgAnswer::Yes, Result::Failed, QStringLiteral("加载扩展"), 3},
        {QStringLiteral("DELETE FROM NoSuchTable"), MsgAnswer::Yes, Result::Failed, QStringLiteral("no such table"), 3},
        {QString(), MsgAnswer::Yes, Result::Failed, QStringLiteral("SQL 语句为空！"), 3},
        {QStringLiteral("DELETE FROM Goods WHERE Code <> '00001'"), MsgAnswer::Yes, Result::Committed, ask, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        sink.Clear();
        host.notes.clear();
        sink.QueueAnswer(c.answer);
        EXPECT_EQ(CSqlMaintenance(app, host).Run(c.sql), c.result);
        ASSERT_EQ(sink.Texts().size(), 1);
        EXPECT_TRUE(sink.Last().contains(c.message)) << sink.Last().toStdString();
        EXPECT_EQ(sink.Messages().last().icon, c.result == Result::Failed ? MsgIcon::Error : MsgIcon::Question);
        EXPECT_EQ(GoodsCount(), c.goods);
        EXPECT_EQ(Db()->TransactionDepth(), 0);
        EXPECT_EQ(host.notes, c.result == Result::Committed ? QStringList{c.sql} : QStringList{});
        EXPECT_EQ(host.waitDepth, 0);
    }
    EXPECT_EQ(host.logged, QList<int>{24});
    EXPECT_FALSE(QFileInfo::exists(other));
}

TEST_F(SqlMaintenanceTest, FilesReadBackTheSameLines)
{
    const QString text = QStringLiteral("-- 删除旧单据\nDELETE FROM Goods\nWHERE Code = '00001'\n");
    const QString path = dir.file(QStringLiteral("清理.sql"));
    ASSERT_TRUE(CSqlMaintenance::WriteFile(path, text));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes, Gbk::Encode(text));
    EXPECT_FALSE(bytes.contains('\r'));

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
    QString untouched = QStringLiteral("x");
    EXPECT_FALSE(CSqlMaintenance::ReadFile(dir.file(QStringLiteral("missing.sql")), untouched));
    EXPECT_EQ(untouched, QStringLiteral("x"));
}
