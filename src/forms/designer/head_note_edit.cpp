/*
 * Holds a note field as the texts of its dialog and turns them back into a stored field. Init
 * loads the texts and sets the length limits; Check parses them against those limits and writes to
 * the layout only after every test has passed. Check reuses the mode and index given to Init, so
 * the layout's fields must keep their order in between. The user sees rows from 1, while the
 * layout stores them from 0.
 */
#include "forms/designer/head_note_edit.h"

#include "core/text/gbk.h"
#include "forms/form_template.h"
#include "forms/kv_doc.h"

namespace {
// The value is written even when the test fails, so it may be used only after a true result.
bool ReadInRange(const QString& text, int low, int high, int* value)
{
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok && *value >= low && *value <= high;
}

void TrimRight(QString& s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    s.truncate(n);
}

// The edit length the document allows a system field: that of its default
// field with the same prompt, else of its first default field; 50 when the
// document has no default fields at all.
int DefaultLength(CKvDoc* doc, const CFormTemplate& t, const QString& note)
{
    if (!doc)
        return 50;
    // The defaults are built in a copy so that the edited layout stays untouched; clearing the
    // copy first leaves only default fields to search.
    CFormTemplate defaults = t;
    defaults.m_aHeadNotes.clear();
    doc->SetDefaultHeadNotes(defaults);
    if (defaults.m_aHeadNotes.isEmpty())
        return 50;
    for (const CFormHeadNote& n : defaults.m_aHeadNotes)
        if (n.sNote == note)
            return n.EditLength();
    return defaults.m_aHeadNotes.first().EditLength();
}
} // namespace

void CHeadNoteEdit::Init(CKvDoc* doc, const CFormTemplate& t, bool isNew, int index)
{
    m_bNew = isNew;
    m_nIndex = index;
    if (isNew) {
        m_bSystem = false;
        m_sNote.clear();
        m_sWords.clear();
        m_bTail = false;
        m_bUse = true;
        m_sRow = QStringLiteral("1");
        m_sPosition = QStringLiteral("0");
        m_lengthMin = 0;
        m_lengthMax = 10;
        m_sLength = QStringLiteral("0");
        return;
    }
    const CFormHeadNote& n = t.m_aHeadNotes.at(index);
    m_bSystem = n.bIsSystem != 0;
    if (m_bSystem) {
        m_lengthMin = 1;
        // qMax keeps the range from being empty: a default length of 0 gives the limits 1 to 1.
        m_lengthMax = qMax(1, DefaultLength(doc, t, n.sNote));
    } else {
        // The length of an ordinary field is not editable; the wide range just lets its stored
        // value pass Check.
        m_lengthMin = 0;
        m_lengthMax = 50;
    }
    m_sNote = n.sNote;
    m_sWords = n.sWords;
    m_bTail = n.bIsTail != 0;
    m_sRow = QString::number(n.nRow + 1);
    m_sPosition = QString::number(n.Position());
    m_sLength = QString::number(n.EditLength());
    m_bUse = n.bIsUse != 0;
}

CDesignerCheck CHeadNoteEdit::Check(CFormTemplate& t)
{
    TrimRight(m_sNote);
    TrimRight(m_sWords);
    int row = 0, position = 0, length = 0;
    if (!ReadInRange(m_sRow, 1, kRowMax, &row))
        return CDesignerCheck::Fail(QStringLiteral("显示行次超界！"), IdRow);
    if (!ReadInRange(m_sPosition, 0, kPositionMax, &position))
        return CDesignerCheck::Fail(QStringLiteral("栏位置超界！"), IdPosition);
    if (!ReadInRange(m_sLength, m_lengthMin, m_lengthMax, &length))
        return CDesignerCheck::Fail(QStringLiteral("编辑框长度不合适！"), IdLength);
    // A system field's texts are not editable; its content may be empty.
    if (m_sNote.isEmpty())
        return CDesignerCheck::Fail(QStringLiteral("字域提示不能为空，重输！"), IdNote);
    if (m_sWords.isEmpty() && !m_bSystem)
        return CDesignerCheck::Fail(QStringLiteral("显示内容不能为空，重输！"), IdWords);
    // The stored prompt is narrower than the edit allows.
    if (Gbk::Width(m_sNote) > CFormTemplate::kNoteNameWidth)
        return CDesignerCheck::Fail(
            QStringLiteral("字域提示最多%1个字节，重输！").arg(CFormTemplate::kNoteNameWidth), IdNote);

    if (m_bNew) {
        // A place is the part, row and position together; the edit length plays no role in it.
        for (const CFormHeadNote& n : t.m_aHeadNotes)
            if ((n.bIsTail != 0) == m_bTail && n.nRow == row - 1 && n.Position() == position)
                return CDesignerCheck::Fail(QStringLiteral("该字域的位置已存在!"), IdPositionSpin);
    }
    // An edited field is not compared with itself, or an unchanged prompt would be refused. For a
    // new field, -1 matches no index.
    for (int i = 0; i < t.m_aHeadNotes.size(); ++i)
        if (i != (m_bNew ? -1 : m_nIndex) && t.m_aHeadNotes[i].sNote == m_sNote)
            return CDesignerCheck::Fail(QStringLiteral("该字域提示已存在!"), IdNote);

    CFormHeadNote n;
    // Position and edit length share one number: position 25 with length 10 is stored as 1025.
    n.Set(m_bTail ? 1 : 0, row - 1, position + length * 100, m_bUse ? 1 : 0, 0, m_sNote, m_sWords);
    if (m_bNew) {
        t.m_aHeadNotes.append(n);
    } else {
        // The field was built with a system flag of 0, so the old flag is carried over before the
        // replacement; otherwise editing would turn a system field into an ordinary one.
        n.bIsSystem = t.m_aHeadNotes[m_nIndex].bIsSystem;
        t.m_aHeadNotes[m_nIndex] = n;
    }
    return {};
}
