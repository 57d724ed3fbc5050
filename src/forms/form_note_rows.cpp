/*
 * Stores note rows as parallel lists of positions, texts and marks, and answers lookups by row and
 * field index. The accessors check the row index themselves, so a caller may pass a row that does
 * not exist. SetText goes through HasField, which measures a row by its texts, as FieldCount does.
 */
#include "forms/form_note_rows.h"

void CFormNoteRows::AppendRow(const QList<int>& positions, const QStringList& texts, const QString& marks)
{
    m_rows.append(Row{positions, texts, marks});
}

int CFormNoteRows::FieldCount(int noteRow) const
{
    return noteRow >= 0 && noteRow < m_rows.size() ? int(m_rows[noteRow].texts.size()) : 0;
}

QList<int> CFormNoteRows::Positions(int noteRow) const
{
    return noteRow >= 0 && noteRow < m_rows.size() ? m_rows[noteRow].positions : QList<int>();
}

int CFormNoteRows::Position(int noteRow, int field) const
{
    // QList::value supplies the -1 for a field outside the list, so only the row index needs a
    // test here.
    return noteRow >= 0 && noteRow < m_rows.size() ? m_rows[noteRow].positions.value(field, -1) : -1;
}

QString CFormNoteRows::Text(int noteRow, int field) const
{
    return noteRow >= 0 && noteRow < m_rows.size() ? m_rows[noteRow].texts.value(field) : QString();
}

QString CFormNoteRows::Marks(int noteRow) const
{
    return noteRow >= 0 && noteRow < m_rows.size() ? m_rows[noteRow].marks : QString();
}

bool CFormNoteRows::HasField(int noteRow, int field) const
{
    return noteRow >= 0 && noteRow < m_rows.size() && field >= 0 && field < m_rows[noteRow].texts.size();
}

void CFormNoteRows::SetText(int noteRow, int field, const QString& text)
{
    if (HasField(noteRow, field))
        m_rows[noteRow].texts[field] = text;
}

void CFormNoteRows::SetMark(int noteRow, int field, bool marked)
{
    if (noteRow < 0 || noteRow >= m_rows.size() || field < 0)
        return;
    QString& marks = m_rows[noteRow].marks;
    // With marks "1" and field 3, the padding gives "1000" and marking then gives "1001". Without
    // it the index below would lie past the string's end.
    if (marks.size() <= field)
        marks = marks.leftJustified(field + 1, u'0');
    marks[field] = marked ? u'1' : u'0';
}
