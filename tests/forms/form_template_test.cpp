/*
 * Covers form columns and templates, from the text that defines a column to the tables that store
 * a whole form. A column packs its name, type, alignment, digits and formula into one
 * slash-separated text, which SetSpec writes and ParseSpec reads. A template gathers columns, head
 * words and notes, which Save stores together after checking their lengths. The database cases
 * also cover choosing the one open form and deleting a form with its page settings.
 */
#include "core/db/dao_exception.h"
#include "core/pageset/page_set.h"
#include "form_test_support.h"
#include "forms/form_template.h"

namespace {

// One definition text with the parts that ParseSpec should return for it.
struct SpecCase
{
    const char* spec;
    const char* name;
    const char* type;
    const char* align;
    int total;
    int kind;
    int scale;
    const char* formula;
};

} // namespace

TEST(FormColumn, ParseSpecReadsPartsAndDefaults)
{
    // The last digit of the fourth part is the kind: 2, 12 and 123 give 2, 2 and 3. The same 12
    // gives total 1 for NUMBER and 0 for STRING. A missing type reads as MDBSTRING and an empty
    // alignment as LEFT. What follows the fifth slash is the formula, slashes included, as in a/b.
    const SpecCase cases[] = {
        {"品名/NUMBER/RIGHT/12/0/", "品名", "NUMBER", "RIGHT", 1, 2, 0, ""},
        {"合计/STRING/LEFT/12/0/#c1+#c2", "合计", "STRING", "LEFT", 0, 2, 0, "#c1+#c2"},
        {"数量", "数量", "MDBSTRING", "LEFT", 0, 0, 0, ""},
        {"X/NUMBER/MID/2/-2/a/b", "X", "NUMBER", "MID", 1, 2, -2, "a/b"},
        {"Y/NUMBER//123/3/", "Y", "NUMBER", "LEFT", 1, 3, 3, ""},
        {"", "", "MDBSTRING", "LEFT", 0, 0, 0, ""},
    };
    for (const SpecCase& c : cases) {
        CFormColumn col;
        // Despite its name, sFormula holds the whole definition; the formula proper is just its
        // last part.
        col.sFormula = QString::fromUtf8(c.spec);
        QString name, type, align, formula;
        // Starting from -1, a value no case expects, shows when ParseSpec leaves one of them
        // unset.
        int kind = -1, scale = -1, total = -1;
        col.ParseSpec(&name, &type, &align, &kind, &formula, &scale, &total);
        SCOPED_TRACE(c.spec);
        EXPECT_EQ(name, QString::fromUtf8(c.name));
        EXPECT_EQ(type, QString::fromUtf8(c.type));
        EXPECT_EQ(align, QString::fromUtf8(c.align));
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(scale, c.scale);
        EXPECT_EQ(formula, QString::fromUtf8(c.formula));
    }
}

TEST(FormColumn, SetSpecAppliesWriteRules)
{
    CFormColumn c;
    c.nType = 105;
    c.SetSpec(QStringLiteral("名"), QString(), QString(), 0, QString(), 0, 1);
    // An empty type is written as STRING, although ParseSpec reads a missing one as MDBSTRING. The
    // total of 1 becomes 0, as this is not a NUMBER column.
    EXPECT_EQ(c.sFormula, QStringLiteral("名/STRING/LEFT/00/0/"));
    EXPECT_EQ(c.nType, 105);

    c.SetSpec(QStringLiteral("额"), QStringLiteral("NUMBER"), QStringLiteral("RIGHT"), 5, QStringLiteral("a/b"), -2, 2);
    // The digits are total, then kind: the total 2 is kept for a NUMBER column, and the kind 5 is
    // stored as 0.
    EXPECT_EQ(c.sFormula, QStringLiteral("额/NUMBER/RIGHT/20/-2/a/b"));
    EXPECT_EQ(c.nType, 105);

    // A computed column keeps only its shown flag; a name holding "%1" stays as typed.
    c.SetSpec(QStringLiteral("%1"), QStringLiteral("STRING"), QStringLiteral("MID"), 2, QStringLiteral("#c1"), 0, 2);
    // Filling the parts in with chained QString::arg calls would replace this %1 with a later
    // part.
    EXPECT_EQ(c.sFormula, QStringLiteral("%1/STRING/MID/02/0/#c1"));
    // From 105 the 100 stays and the 5 is dropped.
    EXPECT_EQ(c.nType, 100);

    QString name, type, align, formula;
    int kind, scale, total;
    c.ParseSpec(&name, &type, &align, &kind, &formula, &scale, &total);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(formula, QStringLiteral("#c1"));
}

TEST(FormTemplate, StoredNameCarriesPerPageSumMark)
{
    CFormTemplate t;
    // A leading TAB in the stored name is the mark. It is taken off into m_bPageSum here, and
    // GetStoredName puts it back.
    t.SetStoredName(QStringLiteral("\t入库单"));
    EXPECT_EQ(t.sFna, QStringLiteral("入库单"));
    EXPECT_EQ(t.m_bPageSum, 1);
    EXPECT_EQ(t.GetStoredName(), QStringLiteral("\t入库单"));
    // A name without the TAB must also clear the mark left by the previous name.
    t.SetStoredName(QStringLiteral("出库单"));
    EXPECT_EQ(t.m_bPageSum, 0);
    EXPECT_EQ(t.GetStoredName(), QStringLiteral("出库单"));
}

TEST(FormTemplate, NoteRowCountBySideAndOverprint)
{
    CFormTemplate t;
    EXPECT_EQ(t.GetNoteRowCount(0, true), 0);
    CFormHeadNote n;
    n.Set(0, 2, 1010, 0, 1, QStringLiteral("a"), QString());
    t.m_aHeadNotes.append(n);
    n.Set(1, 3, 1010, 0, 1, QStringLiteral("b"), QString());
    t.m_aHeadNotes.append(n);
    n.Set(1, 1, 1010, 1, 1, QStringLiteral("c"), QString());
    t.m_aHeadNotes.append(n);
    // The count is the highest row index plus one, so empty rows before it count too. The second
    // argument lets in notes whose use is 0: the head's single note, in row 2, gives 0 without
    // them and 3 with them. In the foot, the used note in row 1 gives 2 and the unused one in row
    // 3 gives 4.
    EXPECT_EQ(t.GetNoteRowCount(0, false), 0);
    EXPECT_EQ(t.GetNoteRowCount(0, true), 3);
    EXPECT_EQ(t.GetNoteRowCount(1, false), 2);
    EXPECT_EQ(t.GetNoteRowCount(1, true), 4);
}

// Adds a filled sample and a reader to the form fixture, both fixed to template 150, so a test
// chooses just the form number.
class FormTemplateDb : public FormTest
{
protected:
    CFormTemplate Sample(int form)
    {
        CFormTemplate t;
        t.Attach(db, 150, form);
        // The quote and the %d here, like the quotes in the formula below, would break a statement
        // or format string that had the text pasted into it.
        t.sFna = QStringLiteral("单据'%d");
        t.m_bPageSum = 1;
        t.nOpen = 1;
        t.nTopNum = 2;
        CFormColumn c;
        c.Set(101, 1010, 0, 2, QStringLiteral("品名/STRING/LEFT/00/0/"));
        t.m_aColumns.append(c);
        c.Set(100, 1212, 2, 2, QStringLiteral("金额/NUMBER/RIGHT/12/0/iif(#c1=\"'\",1,2)"));
        t.m_aColumns.append(c);
        CFormTopWord w;
        // The two head words are added against their stored order, so reading 品名 back first proves
        // that the order comes from sorting.
        w.Set(2, 1, 2, 2, QStringLiteral("金额"));
        t.m_aTopWords.append(w);
        w.Set(1, 1, 1, 2, QStringLiteral("品名"));
        t.m_aTopWords.append(w);
        CFormHeadNote n;
        // Same row, positions 60 and 5 with different edit lengths: the
        // position alone orders them.
        n.Set(0, 0, 1060, 1, 1, QStringLiteral("日期"), QString());
        t.m_aHeadNotes.append(n);
        n.Set(0, 0, 3005, 1, 1, QStringLiteral("单位"), QString());
        t.m_aHeadNotes.append(n);
        n.Set(1, 0, 1001, 0, 0, QStringLiteral("制单"), QStringLiteral("张三"));
        t.m_aHeadNotes.append(n);
        return t;
    }
    // Reads the four parts one by one instead of calling Load, which may switch to another form
    // and even store one.
    CFormTemplate Read(int form)
    {
        CFormTemplate r;
        r.Attach(db, 150, form);
        r.ReadFormRow();
        r.ReadColumns();
        r.ReadTopWords();
        r.ReadHeadNotes();
        return r;
    }
};

TEST_F(FormTemplateDb, SaveAndReadBackInStoredOrder)
{
    CFormTemplate t = Sample(3);
    t.Save();
    CFormTemplate r = Read(3);
    EXPECT_EQ(r.sFna, QStringLiteral("单据'%d"));
    EXPECT_EQ(r.m_bPageSum, 1);
    EXPECT_EQ(r.nTopNum, 2);
    EXPECT_EQ(r.m_aColumns, t.m_aColumns);
    ASSERT_EQ(r.m_aTopWords.size(), 2);
    EXPECT_EQ(r.m_aTopWords[0].sWords, QStringLiteral("品名"));
    ASSERT_EQ(r.m_aHeadNotes.size(), 3);
    EXPECT_EQ(r.m_aHeadNotes[0].sNote, QStringLiteral("单位"));
    EXPECT_EQ(r.m_aHeadNotes[1].sNote, QStringLiteral("日期"));
    EXPECT_EQ(r.m_aHeadNotes[2].sWords, QStringLiteral("张三"));
    // The table holds the name with its TAB because m_bPageSum is 1; the doubled quote is SQL's
    // way of writing one.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvFormList WHERE sFna = '\t单据''%d'")), 1);

    // Reading a form that has no row clears what the template held.
    CFormTemplate none = r;
    none.Attach(db, 150, 9);
    EXPECT_EQ(none.ReadFormRow(), 0);
    EXPECT_TRUE(none.sFna.isEmpty());
    EXPECT_EQ(none.nTopNum, 0);
    EXPECT_EQ(none.m_bPageSum, 0);

    CFormTemplate copy = t;
    EXPECT_TRUE(copy.IsEqual(t));
    // One flag in the last note is enough to make two templates unequal.
    copy.m_aHeadNotes[2].bIsUse = 1;
    EXPECT_FALSE(copy.IsEqual(t));
}

TEST_F(FormTemplateDb, FailedSaveLeavesOldLayout)
{
    Sample(3).Save();

    // Too wide a prompt is refused before anything is written.
    CFormTemplate wide = Sample(3);
    // One column fewer than stored makes a partial write visible: the count checked below would be
    // 1 instead of 2.
    wide.m_aColumns.removeLast();
    wide.m_aHeadNotes[0].sNote = QStringLiteral("一二三四五六七八九十一");
    // The exception is caught by hand because its message must name the text that was too long.
    try {
        wide.Save();
        FAIL() << "saved";
    } catch (const CDaoException& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("字域提示")));
    }
    EXPECT_EQ(Read(3).m_aColumns.size(), 2);

    // A failure in the last table rolls back the columns written before it.
    db->Execute(QStringLiteral("DROP TABLE KvFormHeadNote"));
    CFormTemplate fewer = Sample(3);
    fewer.m_aColumns.removeLast();
    EXPECT_THROW(fewer.Save(), CDaoException);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvFormFormula WHERE nFlag = 150 AND nForm = 3")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvFormList WHERE nFlag = 150 AND nForm = 3")), 1);
}

TEST_F(FormTemplateDb, LengthChecksNameEveryStoredText)
{
    // Each entry damages one text of a fresh sample and gives the words that the resulting message
    // must contain.
    const struct
    {
        std::function<void(CFormTemplate&)> spoil;
        const char* what;
    } cases[] = {
        {[](CFormTemplate& t) { t.sFna = QString(200, QLatin1Char('x')); }, "文档名称"}, // the TAB makes 201
        {[](CFormTemplate& t) { t.m_aColumns[0].sFormula = QString(101, QChar(0x540d)); }, "栏目定义"},
        {[](CFormTemplate& t) { t.m_aTopWords[0].sWords = QString(51, QChar(0x540d)); }, "表头文字"},
        {[](CFormTemplate& t) { t.m_aHeadNotes[2].sWords = QString(201, QLatin1Char('y')); }, "显示内容"},
    };
    for (const auto& c : cases) {
        CFormTemplate t = Sample(4);
        // The sample passes before it is spoiled, so the message that follows can come from the
        // damaged text alone.
        EXPECT_TRUE(t.CheckLengths().isEmpty());
        c.spoil(t);
        EXPECT_TRUE(t.CheckLengths().contains(QString::fromUtf8(c.what))) << c.what;
    }
    CFormTemplate fits = Sample(4);
    // Ten characters still fit in a prompt, while the eleven used in the failed save are refused.
    fits.m_aHeadNotes[0].sNote = QStringLiteral("一二三四五六七八九十");
    EXPECT_TRUE(fits.CheckLengths().isEmpty());
}

TEST_F(FormTemplateDb, SelectOpenForm)
{
    // None stored: form 0 is stored from what the template holds.
    CFormTemplate t = Sample(5);
    t.m_bPageSum = 1;
    // The sample was never saved, so the table is empty. Load turns form 5 into form 0, stores its
    // two columns, marks it open and clears the per-page sum.
    EXPECT_EQ(t.Load(), 1);
    EXPECT_EQ(t.nForm, 0);
    EXPECT_EQ(t.nOpen, 1);
    EXPECT_EQ(t.m_bPageSum, 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvFormFormula WHERE nFlag = 150 AND nForm = 0")), 2);

    // Several open: the first is kept, the others are closed.
    CFormTemplate s = Sample(4);
    s.Save();
    s = Sample(7);
    s.Save();
    CFormTemplate pick;
    // Form 99 is not stored, so the number picked must come from the table, where 0, 4 and 7 are
    // now all open.
    pick.Attach(db, 150, 99);
    pick.SelectOpenForm();
    EXPECT_EQ(pick.nForm, 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvFormList WHERE nFlag = 150 AND nOpen = 1")), 1);

    // Exactly one open.
    db->Execute(QStringLiteral("UPDATE KvFormList SET nOpen = (nForm = 7) WHERE nFlag = 150"));
    // The update stores the result of the comparison, 1 for form 7 and 0 for the others, so the
    // choice moves from 0 to 7.
    pick.SelectOpenForm();
    EXPECT_EQ(pick.nForm, 7);

    // None open: form 0 becomes the open one.
    db->Execute(QStringLiteral("UPDATE KvFormList SET nOpen = 0"));
    pick.nForm = 7;
    pick.SelectOpenForm();
    EXPECT_EQ(pick.nForm, 0);
    // Count reads back a form number here, namely 0; the next check makes sure that exactly one
    // form is open.
    EXPECT_EQ(Count(QStringLiteral("SELECT nForm FROM KvFormList WHERE nFlag = 150 AND nOpen = 1")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvFormList WHERE nFlag = 150 AND nOpen = 1")), 1);
    // Another kind is untouched.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvFormList WHERE nFlag <> 150")), 0);
}

TEST_F(FormTemplateDb, DeleteFormRemovesLayoutAndPageSettings)
{
    Sample(3).Save();
    Sample(4).Save();
    CPageSet::CreatePageTables(db);
    CPageSet::CreateFontTable(db);
    CPageSet page;
    page.SetDefaults();
    page.Save(db, 150, QStringLiteral("3"));
    page.Save(db, 150, QStringLiteral("4"));
    const QString width = QStringLiteral("INSERT INTO FIELDWIDTH (NFLAG, SFIELDMODE, NFIELD, NWIDTH) VALUES (?, ?, 0, 10)");
    // The padded mode must still be recognised as form 3 when the form is deleted.
    db->Execute(width, {150, QStringLiteral("3  ")});
    db->Execute(width, {150, QStringLiteral("4")});
    // The same mode under template 151 belongs to another kind and must survive.
    db->Execute(width, {151, QStringLiteral("3")});
    const long fonts = Count(QStringLiteral("SELECT count(*) FROM KVFONT"));
    // With no fonts stored, the halving check at the end would compare 0 with 0 and prove nothing.
    ASSERT_GT(fonts, 0);
    CFormTemplate::DeleteForm(150, 3, db);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvFormList")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvFormFormula WHERE nForm = 3")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvFormHeadNote WHERE nForm = 3")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KvFormTopWord WHERE nForm = 4")), 2);
    // Of the three width rows, those of form 4 and of template 151 remain.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM FIELDWIDTH")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KVPAGESET")), 1);
    // Both forms were saved from the same page set and so have equally many font rows; deleting
    // one form leaves half.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM KVFONT")), fonts / 2);
}
