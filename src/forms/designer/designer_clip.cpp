/*
 * Writes heading words and note fields as plain lines and reads such lines back into another
 * layout. A record has a fixed number of lines, so a paste first checks the line count and then
 * judges the records one by one. A refused record gives its reason and the loop goes on, so a
 * paste may be applied in part. Accepted records are appended at once, which means later records
 * of the same text are also checked against them.
 */
#include "forms/designer/designer_clip.h"

#include "core/text/gbk.h"
#include "forms/designer/head_note_edit.h"
#include "forms/designer/heading_cells.h"
#include "forms/form_template.h"

namespace {
const QChar kLf = QLatin1Char('\n');

int ToInt(const QString& s)
{
    // A text that is not a number reads as 0 and does not stop the paste.
    return s.trimmed().toInt();
}
} // namespace

QStringList CDesignerClip::Lines(const QString& text)
{
    QStringList parts = text.split(kLf);
    // split() returns at least one part even for an empty text, so there is something to remove;
    // an empty text then yields no lines.
    parts.removeLast(); // the part after the last line feed
    return parts;
}

QString CDesignerClip::TopWordsText(const QList<CFormTopWord>& words)
{
    QString text;
    for (const CFormTopWord& w : words)
        text += w.sWords + kLf
                + QStringLiteral("%1,%2,%3,%4").arg(w.nCol1).arg(w.nRow1).arg(w.nCol2).arg(w.nRow2) + kLf;
    return text;
}

QString CDesignerClip::HeadNotesText(const QList<CFormHeadNote>& notes)
{
    QString text;
    for (const CFormHeadNote& n : notes) {
        text += n.sNote + kLf + n.sWords + kLf;
        for (int v : {n.bIsTail, n.nRow, n.nColPecent, n.bIsUse, n.bIsSystem})
            text += QString::number(v) + kLf;
    }
    return text;
}

int CDesignerClip::PasteTopWords(CFormTemplate& t, const QString& text, QStringList* refused)
{
    const QStringList lines = Lines(text);
    if (lines.isEmpty() || lines.size() % 2 != 0)
        return 0;
    int added = 0;
    for (int i = 0; i < lines.size(); i += 2) {
        // value() returns an empty string for a missing part, which reads as 0. A short line "1,2"
        // thus becomes 1,2,0,0 and is refused by IsInside.
        const QStringList f = lines[i + 1].split(QLatin1Char(','));
        CFormTopWord w;
        w.Set(ToInt(f.value(0)), ToInt(f.value(1)), ToInt(f.value(2)), ToInt(f.value(3)), lines[i].trimmed());
        QString reason;
        if (w.sWords.isEmpty())
            reason = QStringLiteral("栏名不能为空！");
        else if (Gbk::Width(w.sWords) > CFormTemplate::kTopWordWidth)
            reason = QStringLiteral("栏名“%1”太长！").arg(w.sWords);
        else if (!CHeadingCells::IsInside(t, w))
            reason = QStringLiteral("“%1”的单元块定义不合适！").arg(w.sWords);
        else if (CHeadingCells::Overlaps(t, w, -1))
            reason = QStringLiteral("“%1”的单元块与已定义的重叠！").arg(w.sWords);
        if (!reason.isEmpty()) {
            if (refused)
                refused->append(reason);
            continue;
        }
        t.m_aTopWords.append(w);
        ++added;
    }
    return added;
}

int CDesignerClip::PasteHeadNotes(CFormTemplate& t, const QString& text, QStringList* refused)
{
    const QStringList lines = Lines(text);
    if (lines.isEmpty() || lines.size() % 7 != 0)
        return 0;
    int added = 0;
    for (int i = 0; i < lines.size(); i += 7) {
        CFormHeadNote n;
        // The flags are reduced to 0 or 1. The system flag is passed as 0, so the seventh line of
        // the record counts towards its length but is not read.
        n.Set(ToInt(lines[i + 2]) != 0 ? 1 : 0, ToInt(lines[i + 3]), ToInt(lines[i + 4]), ToInt(lines[i + 5]) != 0 ? 1 : 0,
              0, lines[i].trimmed(), lines[i + 1].trimmed());
        QString reason;
        if (n.sNote.isEmpty() || n.sWords.isEmpty())
            reason = QStringLiteral("字域提示和显示内容不能为空！");
        else if (Gbk::Width(n.sNote) > CFormTemplate::kNoteNameWidth
                 || Gbk::Width(n.sWords) > CFormTemplate::kNoteWordsWidth)
            reason = QStringLiteral("字域“%1”太长！").arg(n.sNote);
        else if (n.nRow < 0 || n.nRow >= CHeadNoteEdit::kRowMax || n.nColPecent < 0 || n.EditLength() > 50)
            reason = QStringLiteral("字域“%1”的位置不合适！").arg(n.sNote);
        else {
            for (const CFormHeadNote& o : t.m_aHeadNotes) {
                // The prompt is compared across head and tail alike, whereas a place only clashes
                // within the same part, row and position.
                if (o.sNote == n.sNote) {
                    reason = QStringLiteral("字域提示“%1”已存在！").arg(n.sNote);
                    break;
                }
                if (o.bIsTail == n.bIsTail && o.nRow == n.nRow && o.Position() == n.Position()) {
                    reason = QStringLiteral("字域“%1”的位置已存在！").arg(n.sNote);
                    break;
                }
            }
        }
        if (!reason.isEmpty()) {
            if (refused)
                refused->append(reason);
            continue;
        }
        t.m_aHeadNotes.append(n);
        ++added;
    }
    return added;
}
