/*
 * Moves a form's layout between memory and four tables, keyed by nFlag and nForm. Attach comes
 * first, since reads and writes use its database and key; Load then settles which form is open and
 * reads only its form row, while columns, heading words and notes are read by their own calls. On
 * the way back, the public save methods check the text widths and, where several statements belong
 * together, open the transaction; the private Write methods only run the SQL.
 */
#include "forms/form_template.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/text/gbk.h"

namespace {
const QChar kTab = QLatin1Char('\t');

QString TooWide(const QString& what, const QString& text, int width)
{
    return QStringLiteral("%1“%2”太长，最多%3字节！").arg(what, text).arg(width);
}
} // namespace

// Only stores the database and key; the values and arrays already held stay until a read replaces
// them.
void CFormTemplate::Attach(CDaoDatabase* db, int templateId, int formNumber)
{
    m_pDatabase = db;
    nFlag = templateId;
    nForm = formNumber;
}

QString CFormTemplate::GetStoredName() const
{
    return m_bPageSum ? kTab + sFna : sFna;
}

// Undoes GetStoredName by taking off a single TAB: a TAB followed by "A" gives the option set and
// the name "A".
void CFormTemplate::SetStoredName(const QString& stored)
{
    if (stored.startsWith(kTab)) {
        m_bPageSum = 1;
        sFna = stored.mid(1);
    } else {
        m_bPageSum = 0;
        sFna = stored;
    }
}

int CFormTemplate::ReadFormRow()
{
    // Cleared before the query, so a missing row cannot leave the values of a form read earlier.
    nOpen = 0;
    nTopNum = 0;
    sFna.clear();
    m_bPageSum = 0;
    // The first and third counts match the number of integer and text names given to SetNames. A
    // new field needs its count, its name and the SELECT changed together.
    KV_Dbset rs(2, 0, 1, m_pDatabase);
    rs.SetNames({QStringLiteral("nOpen"), QStringLiteral("nTopNum")}, {}, {QStringLiteral("sFna")});
    // The name keeps its leading TAB: only trailing blanks are trimmed.
    rs.Open(QStringLiteral("SELECT nOpen, nTopNum, sFna FROM KvFormList WHERE nFlag = ? AND nForm = ?"),
            {nFlag, nForm});
    if (rs.IsEOF())
        return 0;
    nOpen = rs.m_lValues[0];
    nTopNum = rs.m_lValues[1];
    SetStoredName(rs.m_sValues[0]);
    return 1;
}

// nCol only sets the order and is not kept. Columns stored as 0, 2 and 5 become positions 0, 1 and
// 2, and the next save writes those numbers.
int CFormTemplate::ReadColumns()
{
    m_aColumns.clear();
    KV_Dbset rs(4, 0, 1, m_pDatabase);
    rs.SetNames({QStringLiteral("nType"), QStringLiteral("nFact"), QStringLiteral("nLess"), QStringLiteral("nMore")},
                {}, {QStringLiteral("sFormula")});
    rs.Open(QStringLiteral("SELECT nType, nFact, nLess, nMore, sFormula FROM KvFormFormula "
                           "WHERE nFlag = ? AND nForm = ? ORDER BY nCol"),
            {nFlag, nForm});
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CFormColumn c;
        c.Set(rs.m_lValues[0], rs.m_lValues[1], rs.m_lValues[2], rs.m_lValues[3], rs.m_sValues[0]);
        m_aColumns.append(c);
    }
    return int(m_aColumns.size());
}

// The order comes from the query, not from the last save, so words written in another order come
// back rearranged, which IsEqual counts as a difference.
int CFormTemplate::ReadTopWords()
{
    m_aTopWords.clear();
    KV_Dbset rs(4, 0, 1, m_pDatabase);
    rs.SetNames({QStringLiteral("nCol1"), QStringLiteral("nRow1"), QStringLiteral("nCol2"), QStringLiteral("nRow2")},
                {}, {QStringLiteral("sWords")});
    rs.Open(QStringLiteral("SELECT nCol1, nRow1, nCol2, nRow2, sWords FROM KvFormTopWord "
                           "WHERE nFlag = ? AND nForm = ? ORDER BY nCol1, nRow1"),
            {nFlag, nForm});
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CFormTopWord w;
        w.Set(rs.m_lValues[0], rs.m_lValues[1], rs.m_lValues[2], rs.m_lValues[3], rs.m_sValues[0]);
        m_aTopWords.append(w);
    }
    return int(m_aTopWords.size());
}

int CFormTemplate::ReadHeadNotes()
{
    m_aHeadNotes.clear();
    KV_Dbset rs(5, 0, 2, m_pDatabase);
    rs.SetNames({QStringLiteral("bIsTail"), QStringLiteral("nRow"), QStringLiteral("nColPecent"),
                 QStringLiteral("bIsUse"), QStringLiteral("bIsSystem")},
                {}, {QStringLiteral("sNote"), QStringLiteral("sWords")});
    // Head notes (0) come before tail notes (1). Within a row only the remainder of nColPecent
    // sorts: 250 counts as 50 and comes before 160, which counts as 60. The full value is still
    // what is read.
    rs.Open(QStringLiteral("SELECT bIsTail, nRow, nColPecent, bIsUse, bIsSystem, sNote, sWords FROM KvFormHeadNote "
                           "WHERE nFlag = ? AND nForm = ? ORDER BY bIsTail, nRow, nColPecent % 100"),
            {nFlag, nForm});
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CFormHeadNote n;
        n.Set(rs.m_lValues[0], rs.m_lValues[1], rs.m_lValues[2], rs.m_lValues[3], rs.m_lValues[4],
              rs.m_sValues[0], rs.m_sValues[1]);
        m_aHeadNotes.append(n);
    }
    return int(m_aHeadNotes.size());
}

QString CFormTemplate::CheckLengths() const
{
    // The name is measured with its TAB: one of exactly 200 bytes fits without the page-sum option
    // but not with it. The message shows the name without the TAB.
    if (Gbk::Width(GetStoredName()) > kNameWidth)
        return TooWide(QStringLiteral("文档名称"), sFna, kNameWidth);
    for (const CFormColumn& c : m_aColumns)
        if (Gbk::Width(c.sFormula) > kSpecWidth)
            return TooWide(QStringLiteral("栏目定义"), c.sFormula, kSpecWidth);
    for (const CFormTopWord& w : m_aTopWords)
        if (Gbk::Width(w.sWords) > kTopWordWidth)
            return TooWide(QStringLiteral("表头文字"), w.sWords, kTopWordWidth);
    // The first text that is too wide ends the check, so one message names one text.
    for (const CFormHeadNote& n : m_aHeadNotes) {
        if (Gbk::Width(n.sNote) > kNoteNameWidth)
            return TooWide(QStringLiteral("字域提示"), n.sNote, kNoteNameWidth);
        if (Gbk::Width(n.sWords) > kNoteWordsWidth)
            return TooWide(QStringLiteral("显示内容"), n.sWords, kNoteWordsWidth);
    }
    return QString();
}

void CFormTemplate::CheckLengthsOrThrow() const
{
    const QString message = CheckLengths();
    if (!message.isEmpty())
        throw CDaoException(message);
}

// A plain insert that removes nothing; Save deletes the old row beforehand.
void CFormTemplate::WriteFormRow()
{
    m_pDatabase->Execute(
        QStringLiteral("INSERT INTO KvFormList (nFlag, nForm, sFna, nOpen, nTopNum) VALUES (?, ?, ?, ?, ?)"),
        {nFlag, nForm, GetStoredName(), nOpen, nTopNum});
}

// Deleting first makes columns dropped from the array disappear from the table too. The method
// opens no transaction of its own, so that Save can join all the writes in one.
void CFormTemplate::WriteColumns()
{
    m_pDatabase->Execute(QStringLiteral("DELETE FROM KvFormFormula WHERE nFlag = ? AND nForm = ?"), {nFlag, nForm});
    for (int i = 0; i < m_aColumns.size(); ++i) {
        const CFormColumn& c = m_aColumns[i];
        m_pDatabase->Execute(QStringLiteral("INSERT INTO KvFormFormula (nFlag, nForm, nCol, nType, nFact, nLess, "
                                            "nMore, sFormula) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                             {nFlag, nForm, i, c.nType, c.nFact, c.nLess, c.nMore, c.sFormula});
    }
}

void CFormTemplate::WriteTopWords()
{
    m_pDatabase->Execute(QStringLiteral("DELETE FROM KvFormTopWord WHERE nFlag = ? AND nForm = ?"), {nFlag, nForm});
    for (const CFormTopWord& w : m_aTopWords)
        m_pDatabase->Execute(QStringLiteral("INSERT INTO KvFormTopWord (nFlag, nForm, nCol1, nRow1, nCol2, nRow2, "
                                            "sWords) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                             {nFlag, nForm, w.nCol1, w.nRow1, w.nCol2, w.nRow2, w.sWords});
}

void CFormTemplate::WriteHeadNotes()
{
    m_pDatabase->Execute(QStringLiteral("DELETE FROM KvFormHeadNote WHERE nFlag = ? AND nForm = ?"), {nFlag, nForm});
    for (const CFormHeadNote& n : m_aHeadNotes)
        m_pDatabase->Execute(QStringLiteral("INSERT INTO KvFormHeadNote (nFlag, nForm, bIsTail, nRow, nColPecent, "
                                            "bIsUse, bIsSystem, sNote, sWords) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {nFlag, nForm, n.bIsTail, n.nRow, n.nColPecent, n.bIsUse, n.bIsSystem, n.sNote,
                              n.sWords});
}

// A single statement, so no transaction is opened.
void CFormTemplate::InsertFormRow()
{
    CheckLengthsOrThrow();
    WriteFormRow();
}

void CFormTemplate::SaveColumns()
{
    // The check covers the whole template, not just the columns: a heading word that is too wide
    // stops this save as well.
    CheckLengthsOrThrow();
    CDaoTransaction t(m_pDatabase);
    WriteColumns();
    t.Commit();
}

void CFormTemplate::SaveTopWords()
{
    CheckLengthsOrThrow();
    CDaoTransaction t(m_pDatabase);
    WriteTopWords();
    t.Commit();
}

void CFormTemplate::SaveHeadNotes()
{
    CheckLengthsOrThrow();
    CDaoTransaction t(m_pDatabase);
    WriteHeadNotes();
    t.Commit();
}

void CFormTemplate::Save()
{
    // Checked before the transaction begins, so a refused text has deleted nothing.
    CheckLengthsOrThrow();
    CDaoTransaction t(m_pDatabase);
    m_pDatabase->Execute(QStringLiteral("DELETE FROM KvFormList WHERE nFlag = ? AND nForm = ?"), {nFlag, nForm});
    WriteFormRow();
    WriteColumns();
    WriteTopWords();
    WriteHeadNotes();
    // An exception in any step above skips this line, and the deletes are not committed either.
    t.Commit();
}

// Settles on one open form for the kind and sets nForm to it. Where forms already exist, the other
// members keep their old values until ReadFormRow runs.
void CFormTemplate::SelectOpenForm()
{
    const long count =
        DaoSelectLong(m_pDatabase, QStringLiteral("SELECT COUNT(*) FROM KvFormList WHERE nFlag = ?"), {nFlag});
    if (count > 0) {
        QList<int> open;
        KV_Dbset rs(1, 0, 0, m_pDatabase);
        rs.SetNames({QStringLiteral("nForm")}, {}, {});
        rs.Open(QStringLiteral("SELECT nForm FROM KvFormList WHERE nFlag = ? AND nOpen = 1 ORDER BY nForm"), {nFlag});
        for (; !rs.IsEOF(); rs.MoveNext())
            open.append(rs.m_lValues[0]);
        // Reading ends before the same table is updated below.
        rs.Close();
        if (open.isEmpty()) {
            // No form is open, so form 0 is opened. If the kind has no form 0, the update matches
            // no row and Load returns 0.
            m_pDatabase->Execute(QStringLiteral("UPDATE KvFormList SET nOpen = 1 WHERE nFlag = ? AND nForm = 0"),
                                 {nFlag});
            nForm = 0;
        } else {
            // The lowest number wins: with forms 2 and 5 open, 2 is taken and 5 is closed. With
            // just one open, nothing is written.
            nForm = open.first();
            if (open.size() > 1)
                m_pDatabase->Execute(
                    QStringLiteral("UPDATE KvFormList SET nOpen = 0 WHERE nFlag = ? AND nForm <> ?"), {nFlag, nForm});
        }
        return;
    }
    // The kind has no form yet. Save writes the name and arrays now held under number 0, replacing
    // rows the other three tables may still have for it.
    nForm = 0;
    nOpen = 1;
    m_bPageSum = 0;
    Save();
}

int CFormTemplate::Load()
{
    // Must come first, because ReadFormRow looks up the nForm chosen here.
    SelectOpenForm();
    return ReadFormRow();
}

int CFormTemplate::GetNoteRowCount(int side, bool countAll) const
{
    int rows = 0;
    // Rows count from 0 and gaps are included: notes on rows 0 and 3 give 4.
    for (const CFormHeadNote& n : m_aHeadNotes)
        if (n.bIsTail == side && (countAll || n.bIsUse) && n.nRow + 1 > rows)
            rows = n.nRow + 1;
    return rows;
}

// Works on the database alone and opens no other form in place of the deleted one; the next
// SelectOpenForm does that.
void CFormTemplate::DeleteForm(int templateId, int formNumber, CDaoDatabase* db)
{
    const QString mode = QString::number(formNumber);
    CDaoTransaction t(db);
    // Table names cannot be bound as parameters, so they are put into the text from this fixed
    // list, while the values stay bound.
    for (const char* table : {"KvFormList", "KvFormFormula", "KvFormTopWord", "KvFormHeadNote"})
        db->Execute(QStringLiteral("DELETE FROM %1 WHERE nFlag = ? AND nForm = ?").arg(QLatin1String(table)),
                    {templateId, formNumber});
    // Page settings live under (form kind, form number as text); a year file
    // without the page tables has none to delete.
    if (db->TableExists(QStringLiteral("FIELDWIDTH")))
        db->Execute(QStringLiteral("DELETE FROM FIELDWIDTH WHERE nFlag = ? AND rtrim(SFIELDMODE) = ?"),
                    {templateId, mode});
    // Each table is tested by itself, so one may exist without the other.
    for (const char* table : {"KVPAGESET", "KVFONT"})
        if (db->TableExists(QLatin1String(table)))
            db->Execute(QStringLiteral("DELETE FROM %1 WHERE nFlag = ? AND SFIELDMODE = ?").arg(QLatin1String(table)),
                        {templateId, mode});
    t.Commit();
}

// The attached database is not compared, so equal layouts from two year files count as equal.
bool CFormTemplate::IsEqual(const CFormTemplate& o) const
{
    return nFlag == o.nFlag && nForm == o.nForm && sFna == o.sFna && nOpen == o.nOpen && nTopNum == o.nTopNum
           && m_bPageSum == o.m_bPageSum && m_aColumns == o.m_aColumns && m_aTopWords == o.m_aTopWords
           && m_aHeadNotes == o.m_aHeadNotes;
}
