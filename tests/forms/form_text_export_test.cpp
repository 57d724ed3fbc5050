/*
 * Checks the text export of a form: the bytes written, the column choice remembered in the system
 * table, the reaction to paths that cannot be written, and the column list shown to the user. The
 * fixture lays out a small document by hand on top of the year file from FormToolsTest. The tests
 * then run CFormTextExport on it and compare the file, the stored values and the messages caught
 * by sink.
 */
#include "core/text/gbk.h"
#include "forms/form_text_export.h"
#include "forms/kv_doc.h"
#include "form_tools_fixture.h"
#include "hand_laid_doc.h"

#include <QDir>
#include <QFile>

namespace {

// A form of three shown columns (name, quantity, amount) and two rows.
class ExportTest : public FormToolsTest
{
protected:
    void SetUp() override
    {
        FormToolsTest::SetUp();
        doc.SetSession(CKvSession(&db));
        doc.SetIdentity(0, 150, CFormEntry(), false);
        doc.EditFormTemplate().nForm = 0;
        doc.EditFormTemplate().sFna = QStringLiteral("库存表");
        AddColumn(QStringLiteral("名称"), QStringLiteral("STRING"), QStringLiteral("LEFT"), 0, 0, 1210);
        AddColumn(QStringLiteral("数量"), QStringLiteral("NUMBER"), QStringLiteral("RIGHT"), 1, 0, 1008);
        AddColumn(QStringLiteral("金额"), QStringLiteral("NUMBER"), QStringLiteral("CENTER"), 2, 5, 1412);
        doc.ShowColumns({QStringLiteral("STRING"), QStringLiteral("NUMBER"), QStringLiteral("NUMBER")});
        doc.AppendRows(2);
        // Three cells stay empty: the quantity in row 0, and the name and amount in row 1. The
        // expected texts below depend on them.
        doc.SetCellText(0, 0, QStringLiteral("螺丝"));
        doc.SetCellText(0, 2, QStringLiteral("12.5"));
        doc.SetCellText(1, 1, QStringLiteral("3"));
    }

    void AddColumn(const QString& name, const QString& type, const QString& align, int kind, int scale, int fact)
    {
        CFormColumn c;
        // The number is 100 plus the count of columns so far, giving 100, 101 and 102, so the
        // order of the calls matters. fact packs two values: 1210 is listed as 12 and 10 by
        // ColumnRows.
        c.Set(100 + doc.FormTemplate().m_aColumns.size(), fact, 0, 2, QString());
        // Any kind other than 0 gets the formula, so quantity (kind 1) and amount (kind 2) both
        // carry #c1*2.
        c.SetSpec(name, type, align, kind, kind ? QStringLiteral("#c1*2") : QString(), scale, 0);
        doc.EditFormTemplate().m_aColumns.append(c);
    }

    // A file that cannot be opened gives the same empty result as a file without bytes.
    QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    HandLaidDoc doc;
};

} // namespace

TEST_F(ExportTest, ChosenColumnsWrittenInGbkWithTabsAndCrLf)
{
    CFormTextExport exp(&doc);
    const QString path = dir.file(QStringLiteral("out.txt"));
    QFile::remove(path);
    // The amount column has scale 5, yet its 12.5 is expected in the file unscaled.
    ASSERT_TRUE(exp.Save(path, {0, 2}));
    // An empty text cell writes nothing, an empty numeric cell "0".
    EXPECT_EQ(Read(path), Gbk::Encode(QStringLiteral("螺丝\t12.5\r\n\t0\r\n")));
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("保存完毕！")});
    // Stored as " 0 2 "; values read back right-trimmed.
    EXPECT_EQ(Values(CFormTextExport::kChoiceGroup), QStringList{QStringLiteral(" 0 2")});
    // The spaces at both ends let ChoiceHolds match whole numbers: 12 is found in " 12 ", but 1 is
    // not.
    EXPECT_EQ(CFormTextExport::ChoiceText({0, 2}), QStringLiteral(" 0 2 "));
    EXPECT_EQ(exp.BuildText({1}, QStringLiteral("\n")), QStringLiteral("0\n3\n"));
}

TEST_F(ExportTest, ChoiceKeptPerForm)
{
    CFormTextExport exp(&doc);
    EXPECT_TRUE(exp.LoadChoice().isEmpty());
    exp.StoreChoice({0, 2});
    exp.StoreChoice({0, 2}); // replaced, not doubled
    EXPECT_EQ(exp.LoadChoice(), (QList<int>{0, 2}));
    EXPECT_EQ(Values(CFormTextExport::kChoiceGroup).size(), 1);

    // The choice is looked up under the current form number, so switching to 3 and back to 0 must
    // bring the first choice back unchanged.
    doc.EditFormTemplate().nForm = 3; // another form of the same kind
    EXPECT_TRUE(exp.LoadChoice().isEmpty());
    exp.StoreChoice({1});
    EXPECT_EQ(exp.LoadChoice(), QList<int>{1});
    doc.EditFormTemplate().nForm = 0;
    EXPECT_EQ(exp.LoadChoice(), (QList<int>{0, 2}));

    EXPECT_TRUE(CFormTextExport::ChoiceHolds(QStringLiteral(" 12 "), 12));
    EXPECT_FALSE(CFormTextExport::ChoiceHolds(QStringLiteral(" 12 "), 1));
}

TEST_F(ExportTest, FailuresKeepTheWizardOpen)
{
    CFormTextExport exp(&doc);
    // Save is expected not to create the missing folders, and to store no column choice when the
    // file could not be written.
    const QString missing = dir.file(QStringLiteral("no/such/folder/x.txt"));
    EXPECT_FALSE(exp.Save(missing, {0}));
    ASSERT_EQ(sink.Messages().size(), 1);
    EXPECT_EQ(sink.Messages()[0].icon, MsgIcon::Error);
    EXPECT_TRUE(sink.Last().contains(missing));
    EXPECT_TRUE(Values(CFormTextExport::kChoiceGroup).isEmpty());

    sink.Clear();
    // Unix-like file systems accept a question mark in a name, so there the refusal has to come
    // from the export itself, not from opening the file.
    EXPECT_FALSE(exp.Save(dir.file(QStringLiteral("a?b.txt")), {0}));
    ASSERT_EQ(sink.Messages().size(), 1);
    EXPECT_EQ(sink.Messages()[0].icon, MsgIcon::Error);
    EXPECT_FALSE(sink.Texts().contains(QStringLiteral("保存完毕！")));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("a?b.txt"))));

    sink.Clear();
    EXPECT_FALSE(exp.Save(QString(), {0}));
    EXPECT_EQ(sink.Messages().size(), 1);
}

TEST_F(ExportTest, ColumnListAndDefaultFile)
{
    const QList<QStringList> rows = CFormTextExport(&doc).ColumnRows();
    ASSERT_EQ(rows.size(), 3);
    // The entries before the last, "0" and "2", are the values AddColumn passes to Set after fact.
    // The last one words the scale: 0 reads as the plain number, and 5 as a hundred thousand
    // times, ten to the fifth.
    EXPECT_EQ(rows[0], (QStringList{"1", "名称", "", "固定栏", "文字", "居左", "12", "10", "0", "2", "原数"}));
    EXPECT_EQ(rows[1][3], QStringLiteral("公式栏"));
    EXPECT_EQ(rows[1][4], QStringLiteral("数值"));
    EXPECT_EQ(rows[1][5], QStringLiteral("居右"));
    EXPECT_EQ(rows[2][2], QStringLiteral("#c1*2"));
    EXPECT_EQ(rows[2][3], QStringLiteral("运算栏"));
    EXPECT_EQ(rows[2][5], QStringLiteral("居中"));
    EXPECT_EQ(rows[2][10], QStringLiteral("十万倍"));
    EXPECT_EQ(CFormTextExport::ColumnHeadings().size(), rows[0].size());
    EXPECT_EQ(CFormTextExport(&doc).DefaultFileName(), QDir::home().filePath(QStringLiteral("库存表.TXT")));
}
