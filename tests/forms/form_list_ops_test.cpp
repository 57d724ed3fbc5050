/*
 * Tests CFormListOps, which lists the built-in and user forms of a year file and adds, deletes,
 * pastes, unloads and loads them. Tests store forms in the tables and then call ReloadEntries,
 * because the operations work with row numbers of that list. Results are checked in the list
 * through Rows() and in the tables through helpers such as StoredName and Widths. A form goes by
 * its kind and number, as in 150/2. An answer to a question is queued in the sink before the call
 * that asks.
 */
#include "core/archive/kv_mdb_bak.h"
#include "core/db/dao_exception.h"
#include "form_list_test_support.h"

#include <QDir>
#include <QFile>

TEST(FormListOpsText, ClipItemsAreTwoIntegersOnly)
{
    // Exactly one space separates the two numbers, a minus sign is accepted, and a number too
    // large for int, such as 9999999999, is refused. The outputs are compared only when parsing
    // succeeds.
    const struct { const char* item; bool ok; int t; int n; } cases[] = {
        {"150 2", true, 150, 2},    {"0 0", true, 0, 0},         {"150 -1", true, 150, -1},
        {"150 2x", false, 0, 0},    {" 150 2", false, 0, 0},     {"150  2", false, 0, 0},
        {"150", false, 0, 0},       {"1.5 2", false, 0, 0},      {"150 2 3", false, 0, 0},
        {"9999999999 1", false, 0, 0}, {"", false, 0, 0},        {"150\t2", false, 0, 0},
    };
    for (const auto& c : cases) {
        int t = 0;
        int n = 0;
        SCOPED_TRACE(c.item);
        EXPECT_EQ(CFormListOps::ParseClipItem(QString::fromUtf8(c.item), t, n), c.ok);
        if (c.ok) {
            EXPECT_EQ(t, c.t);
            EXPECT_EQ(n, c.n);
        }
    }
}

TEST(FormListOpsText, DefaultStructurePathUsesHomeForTheFloppy)
{
    EXPECT_EQ(CFormListOps::StructureExtension(), QStringLiteral("chdtempl"));
    EXPECT_EQ(CFormListOps::DefaultStructurePath(QStringLiteral("A:"), QStringLiteral("甲公司")),
              QDir::homePath() + QStringLiteral("/甲公司文档结构.chdtempl"));
    EXPECT_EQ(CFormListOps::DefaultStructurePath(QStringLiteral("/data"), QStringLiteral("甲")),
              QStringLiteral("/data/甲文档结构.chdtempl"));
}

TEST_F(FormListTest, ReloadListsUserFormsAfterBuiltInsWithRights)
{
    Store(db, 150, 0, QStringLiteral("购货单"), 1);      // the built-in form's stored layout
    Store(db, 150, 3, QStringLiteral("\t月报"), 1);      // per-page-sums mark
    Store(db, 150, 2, QStringLiteral("周报"), 1);
    Store(db, 150, 4, QStringLiteral("旧表"), 0);        // not offered
    Store(db, 151, 5, QStringLiteral("不收"), 1);        // kind without user forms
    CFormListOps ops(module);
    ops.ReloadEntries();
    ops.ReloadEntries(); // a second refill replaces, never adds
    // Form 2 was stored after form 3 but is listed before it: user forms follow the built-in ones
    // of their kind by number. The stored 150/0 is the built-in form itself and adds no row. The
    // star marks user forms.
    EXPECT_EQ(Rows(), (QStringList{"150/0 购货单", "150/1 明细账", "150/2 周报*", "150/3 月报*", "151/0 余额表"}));
    EXPECT_EQ(Entry(150, 3).sCaption, QStringLiteral("月报"));
    EXPECT_EQ(Entry(150, 3).sCode, QStringLiteral("0720")); // copied from the last built-in entry
    EXPECT_EQ(Entry(150, 0).bEnabled, 1);
    EXPECT_EQ(Entry(151, 0).bEnabled, 0); // no right 0730
}

TEST_F(FormListTest, AddFormCopiesTheLastFormOnceWithPrefix)
{
    Store(db, 150, 1, QStringLiteral("明细账"), 0, 77);
    CFormListOps ops(module);
    ops.ReloadEntries();
    // Row 0 is 购货单, but the form copied is the last of its kind, 明细账 with number 1. The copy gets
    // number 2 and stands in row 2.
    EXPECT_EQ(ops.AddForm(0), 2);
    EXPECT_EQ(StoredName(db, 150, 2), QStringLiteral("复件_明细账"));
    EXPECT_EQ(OpenFlag(db, 150, 2), 1);
    EXPECT_EQ(Widths(db, 150, 2), (QList<qint32>{77, 30}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KvFormFormula WHERE nFlag = 150 AND nForm = 2")), 1);
    // The copy is now the last form: copying it prefixes nothing more.
    EXPECT_EQ(ops.AddForm(2), 3);
    EXPECT_EQ(StoredName(db, 150, 3), QStringLiteral("复件_明细账"));
    EXPECT_EQ(logLines.last(), QStringLiteral("0/14 增加文档模板：复件_明细账"));
    // A kind without user forms, or a last form never stored, adds nothing.
    EXPECT_EQ(ops.AddForm(4), -1);
    Store(db, 150, 3, QStringLiteral("x"), 0);
    // The form leaves the tables, but ops is not reloaded and still lists 150/3 as the last of its
    // kind, so AddForm has nothing stored to copy.
    CFormTemplate::DeleteForm(150, 3, db);
    EXPECT_EQ(ops.AddForm(0), -1);
}

TEST_F(FormListTest, DeleteRemovesOnlyUserFormsAndKeepsTheOthersSelected)
{
    Store(db, 150, 2, QStringLiteral("周报"), 1);
    Store(db, 150, 3, QStringLiteral("月报"), 1);
    CFormListOps ops(module);
    ops.ReloadEntries();

    sink.QueueAnswer(MsgAnswer::No);
    bool cancelled = false;
    // Rows 0 and 4 are built-in, so just row 2 could go. Answering No returns an empty list and
    // sets cancelled.
    EXPECT_TRUE(ops.DeleteForms({0, 2, 4}, &cancelled).isEmpty());
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(sink.Last(), QStringLiteral("真的要删除文档模扳吗？"));
    EXPECT_EQ(StoredName(db, 150, 2), QStringLiteral("周报"));

    // Rows: 0 购货单, 1 明细账, 2 周报*, 3 月报*, 4 余额表.
    EXPECT_EQ(ops.DeleteForms({0, 2, 4}, &cancelled), (QList<int>{0, 3}));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KvFormList WHERE nForm = 2")), 0);
    EXPECT_TRUE(Widths(db, 150, 2).isEmpty());
    EXPECT_EQ(Rows(), (QStringList{"150/0 购货单", "150/1 明细账", "150/3 月报*", "151/0 余额表"}));
    EXPECT_EQ(logLines.last(), QStringLiteral("0/14 删除文档模板：周报"));
}

TEST_F(FormListTest, PasteInTheSameFileMakesTheNextNumberedCopy)
{
    Store(db, 150, 0, QStringLiteral("购货单"), 1, 55);
    CFormListOps ops(module);
    ops.ReloadEntries();
    // The item names kind and number, here 150/0, and the second argument is the file it was
    // copied from. Within one file the copy takes the number after the last listed form: 150/1 is
    // built in and counts although it is not stored, so the copy is 2.
    EXPECT_EQ(ops.Paste({QStringLiteral("150 0")}, db->GetName()), 2);
    EXPECT_EQ(StoredName(db, 150, 2), QStringLiteral("复件_购货单"));
    EXPECT_EQ(Widths(db, 150, 2), (QList<qint32>{55, 30}));
    // The source is itself a copy, so its name already has the prefix and gets no second one.
    EXPECT_EQ(ops.Paste({QStringLiteral("150 2")}, db->GetName()), 3);
    EXPECT_EQ(StoredName(db, 150, 3), QStringLiteral("复件_购货单"));
    EXPECT_EQ(logLines.last(), QStringLiteral("0/14 从") + db->GetName() + QStringLiteral("粘贴文档模板：复件_购货单"));
    EXPECT_TRUE(sink.Messages().isEmpty());
}

TEST_F(FormListTest, PasteRefusals)
{
    Store(db, 151, 0, QStringLiteral("余额表"), 1);
    Store(db, 999, 0, QStringLiteral("别的"), 1);
    CFormListOps ops(module);
    ops.ReloadEntries();
    // In order: a form that is not stored, a kind that the list does not have, and a kind that
    // takes no user forms. The forms of the last two are stored above, so their refusal comes from
    // the kind and not from a lacking source.
    const struct { const char* item; const char* message; } cases[] = {
        {"150 7", "源文档模板尚未存在盘，无法粘帖！"},
        {"999 0", "系统不能接受该种文档模扳！"},
        {"151 0", "系统不能产生该种文档模扳的复件！"},
    };
    for (const auto& c : cases) {
        sink.Clear();
        SCOPED_TRACE(c.item);
        EXPECT_EQ(ops.Paste({QString::fromUtf8(c.item)}, db->GetName()), -1);
        ASSERT_EQ(sink.Messages().size(), 1);
        EXPECT_EQ(sink.Last(), QString::fromUtf8(c.message));
        EXPECT_EQ(sink.Messages().first().icon, MsgIcon::Error);
    }
    // Two copied forms paste nothing, without a word.
    sink.Clear();
    const long before = Count(QStringLiteral("SELECT COUNT(*) FROM KvFormList"));
    EXPECT_EQ(ops.Paste({QStringLiteral("151 0"), QStringLiteral("999 0")}, db->GetName()), -1);
    EXPECT_TRUE(sink.Messages().isEmpty());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KvFormList")), before);
}

// Adds a second year file with framework tables of its own, so that a form can be stored there and
// pasted into db. It lies in a subfolder of the test directory, and the base SetUp runs before it
// is made.
class FormListOtherFileTest : public FormListTest
{
protected:
    void SetUp() override
    {
        FormListTest::SetUp();
        QDir(dir.path()).mkdir(QStringLiteral("other"));
        other.Create(dir.file(QStringLiteral("other/2026.chd")));
        TestYearFile::CreateFrameworkTables(&other, true);
    }
    CDaoDatabase other;
};

TEST_F(FormListOtherFileTest, PasteFromAnotherFileKeepsNumberAndName)
{
    Store(&other, 150, 5, QStringLiteral("外来单"), 1, 66);
    CFormListOps ops(module);
    ops.ReloadEntries();
    // Number 5 is free in db, so the form keeps it, and the name gets no prefix. The result is the
    // row in the list, 2, and not the form number.
    EXPECT_EQ(ops.Paste({QStringLiteral("150 5")}, other.GetName()), 2);
    EXPECT_EQ(StoredName(db, 150, 5), QStringLiteral("外来单"));
    EXPECT_EQ(Widths(db, 150, 5), (QList<qint32>{66, 30}));
    EXPECT_TRUE(sink.Messages().isEmpty());
    // Pasting it again asks first; no leaves the year file alone.
    Store(&other, 150, 5, QStringLiteral("外来单二"), 1, 67);
    sink.QueueAnswer(MsgAnswer::No);
    EXPECT_EQ(ops.Paste({QStringLiteral("150 5")}, other.GetName()), -1);
    EXPECT_EQ(sink.Last(), QStringLiteral("该文档模扳已存在，覆盖吗？"));
    EXPECT_EQ(StoredName(db, 150, 5), QStringLiteral("外来单"));
    // With no answer queued the overwrite goes ahead; 67 in place of 66 shows that the columns
    // were replaced along with the name.
    EXPECT_EQ(ops.Paste({QStringLiteral("150 5")}, other.GetName()), 2);
    EXPECT_EQ(StoredName(db, 150, 5), QStringLiteral("外来单二"));
    EXPECT_EQ(Widths(db, 150, 5), (QList<qint32>{67, 30}));
}

TEST_F(FormListOtherFileTest, PasteOverABuiltInFormKeepsItBuiltIn)
{
    Store(db, 150, 1, QStringLiteral("明细账"), 1);
    Store(&other, 150, 1, QStringLiteral("明细账"), 1, 88);
    CFormListOps ops(module);
    ops.ReloadEntries();
    EXPECT_EQ(ops.Paste({QStringLiteral("150 1")}, other.GetName()), 1);
    // The source form is stored with flag 1, but under a built-in number the flag becomes 0, and
    // the form is listed once, without a star.
    EXPECT_EQ(OpenFlag(db, 150, 1), 0);
    EXPECT_EQ(Widths(db, 150, 1), (QList<qint32>{88, 30}));
    EXPECT_EQ(Rows(), (QStringList{"150/0 购货单", "150/1 明细账", "151/0 余额表"}));
}

TEST_F(FormListOtherFileTest, AFailedOverwriteLeavesTheOldForm)
{
    Store(db, 150, 5, QStringLiteral("旧单"), 1, 11);
    // The source name is wider than the year file takes.
    Store(&other, 150, 5, QStringLiteral("新单"), 1, 12);
    other.Execute(QStringLiteral("UPDATE KvFormList SET sFna = ?"), {QString(150, QChar(0x540D))});
    CFormListOps ops(module);
    ops.ReloadEntries();
    // The over-long name makes the write throw out of Paste. Name and columns must both be the old
    // ones afterwards, so removing the old form and writing the new one have to succeed or fail
    // together.
    EXPECT_THROW(ops.Paste({QStringLiteral("150 5")}, other.GetName()), CDaoException);
    EXPECT_EQ(StoredName(db, 150, 5), QStringLiteral("旧单"));
    EXPECT_EQ(Widths(db, 150, 5), (QList<qint32>{11, 30}));
}

TEST_F(FormListTest, UnloadAndLoadRoundTrip)
{
    Store(db, 150, 2, QStringLiteral("\t周报"), 1, 21);
    Store(db, 150, 3, QStringLiteral("月报"), 1, 31);
    CFormListOps ops(module);
    ops.ReloadEntries();
    CFormTemplate before;
    before.Attach(db, 150, 2);
    before.ReadFormRow();
    before.ReadColumns();

    const QString path = dir.file(QStringLiteral("甲文档结构.chdtempl"));
    int popups = 0;
    ops.SetWaitPopup([&popups](bool show) { popups += show ? 1 : 0; });
    ASSERT_TRUE(ops.Unload({2, 3}, path));
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(sink.Last(), QStringLiteral("已成功地将文档结构卸出到文件：%1！").arg(QDir::toNativeSeparators(path)));
    EXPECT_EQ(CFormListOps::LastUnloadPath(), path);

    CFormTemplate::DeleteForm(150, 2, db);
    CFormTemplate::DeleteForm(150, 3, db);
    ops.ReloadEntries();
    sink.Clear();
    ASSERT_TRUE(ops.Load(path));
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("已成功地从文件：%1中载入文档结构！").arg(QDir::toNativeSeparators(path))});
    EXPECT_EQ(CFormListOps::LastLoadPath(), path);
    CFormTemplate after;
    after.Attach(db, 150, 2);
    after.ReadFormRow();
    after.ReadColumns();
    EXPECT_TRUE(after.IsEqual(before));
    // The tab in front of the stored name is read as this flag.
    EXPECT_EQ(after.m_bPageSum, 1);
    EXPECT_EQ(Widths(db, 150, 3), (QList<qint32>{31, 30}));
    EXPECT_EQ(Rows(), (QStringList{"150/0 购货单", "150/1 明细账", "150/2 周报*", "150/3 月报*", "151/0 余额表"}));

    // Loading again: yes overwrites 周报, no adds 月报 as form 4, cancel
    // would skip.
    Store(db, 150, 2, QStringLiteral("周报改"), 1, 22);
    ops.ReloadEntries();
    sink.Clear();
    // The answers are used up in the order of the forms, Yes for 150/2 and No for 150/3. The
    // question shows the name now in db, 周报改, and not the one in the file.
    sink.QueueAnswer(MsgAnswer::Yes);
    sink.QueueAnswer(MsgAnswer::No);
    ASSERT_TRUE(ops.Load(path));
    EXPECT_EQ(sink.Texts().value(0), QStringLiteral("周报改\n\n　　已存在，覆盖吗？"));
    EXPECT_EQ(StoredName(db, 150, 2), QStringLiteral("\t周报"));
    EXPECT_EQ(Widths(db, 150, 2), (QList<qint32>{21, 30}));
    EXPECT_EQ(StoredName(db, 150, 4), QStringLiteral("月报"));
    EXPECT_EQ(OpenFlag(db, 150, 4), 1);
    EXPECT_EQ(Rows().size(), 6);

    sink.Clear();
    sink.QueueAnswer(MsgAnswer::Cancel);
    sink.QueueAnswer(MsgAnswer::Cancel);
    const long forms = Count(QStringLiteral("SELECT COUNT(*) FROM KvFormList"));
    // Both forms are skipped, and Load still returns true.
    ASSERT_TRUE(ops.Load(path));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KvFormList")), forms);
}

TEST_F(FormListTest, LoadOverABuiltInKindWithoutCopiesSkipsIt)
{
    Store(db, 151, 0, QStringLiteral("余额表"), 1);
    CFormListOps ops(module);
    ops.ReloadEntries();
    const QString path = dir.file(QStringLiteral("s.chdtempl"));
    ASSERT_TRUE(ops.Unload({2}, path));
    sink.Clear();
    // No asks for a copy, which kind 151 does not allow. The question is text 0 and the refusal
    // text 1; the form is skipped and Load still succeeds.
    sink.QueueAnswer(MsgAnswer::No);
    ASSERT_TRUE(ops.Load(path));
    EXPECT_EQ(sink.Texts().value(1), QStringLiteral("余额表\n\n　　系统不能产生该种文档模扳的复件！"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KvFormList WHERE nFlag = 151")), 1);
}

TEST_F(FormListTest, UnloadAndLoadRefusals)
{
    CFormListOps ops(module);
    ops.ReloadEntries();
    const QString path = dir.file(QStringLiteral("s.chdtempl"));
    // Built-in forms never stored: nothing to unload, no file.
    EXPECT_FALSE(ops.Unload({0, 1}, path));
    EXPECT_EQ(sink.Last(), QStringLiteral("没有卸出文档结构！"));
    EXPECT_FALSE(QFile::exists(path));

    // A structure file without forms.
    {
        // The inner block destroys the database and the archive writer before Load reads the file.
        CDaoDatabase empty;
        empty.Create(dir.file(QStringLiteral("empty.db")));
        CFormListOps::CreateStructureTables(&empty);
        CKvMDBBak bak(&empty, &CFormListOps::CreateStructureTables);
        ASSERT_TRUE(bak.SaveArchive(path));
    }
    sink.Clear();
    EXPECT_FALSE(ops.Load(path));
    EXPECT_EQ(sink.Last(), QStringLiteral("没有可载入的文档结构！"));

    // A structure file of another year writes nothing.
    const QString otherYear = dir.file(QStringLiteral("y.chdtempl"));
    {
        CDaoDatabase src;
        src.Create(dir.file(QStringLiteral("y.db")));
        CFormListOps::CreateStructureTables(&src);
        Store(&src, 150, 8, QStringLiteral("别年"), 1);
        CKvMDBBak bak(&src, &CFormListOps::CreateStructureTables);
        // The year has to be set before SaveArchive, so that the archive carries it.
        bak.m_nYear = app.GetEnv().GetYear() + 1;
        ASSERT_TRUE(bak.SaveArchive(otherYear));
    }
    EXPECT_FALSE(ops.Load(otherYear));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KvFormList WHERE nForm = 8")), 0);

    // Not an archive at all.
    const QString junk = dir.write(QStringLiteral("junk.chdtempl"), QByteArray("x) ; DROP TABLE OPR; --"));
    EXPECT_FALSE(ops.Load(junk));
    // The SQL inside the refused file has no effect: the table it names is still there.
    EXPECT_TRUE(db->TableExists(QStringLiteral("OPR")));
}
