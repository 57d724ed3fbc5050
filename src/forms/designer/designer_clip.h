#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CFormTemplate;
class CFormTopWord;
class CFormHeadNote;

// The clipboard texts of the heading word and note field pages, by which
// headings and fields are carried from one form to another.
class CDesignerClip
{
public:
    static constexpr unsigned kTopWordFormat = 541;
    static constexpr unsigned kHeadNoteFormat = 542;

    // Two lines per word: the words, then "nCol1,nRow1,nCol2,nRow2".
    static QString TopWordsText(const QList<CFormTopWord>& words);
    // Seven lines per field: prompt, content, then bIsTail, nRow,
    // nColPecent, bIsUse and bIsSystem.
    static QString HeadNotesText(const QList<CFormHeadNote>& notes);

    // Appends the words of a pasted text to the layout and returns how many
    // were added. A text whose line count is not a multiple of two adds
    // nothing. A word is checked as a typed one: words not empty, block
    // inside the heading, no overlap with the words already there; each
    // refused word adds its reason to refused.
    static int PasteTopWords(CFormTemplate& t, const QString& text, QStringList* refused = nullptr);
    // As PasteTopWords for fields, seven lines each: prompt and content not
    // empty and within their widths, row, position and edit length within
    // the dialog's ranges, no field at the same place, prompt not taken. A
    // pasted field is never a system field.
    static int PasteHeadNotes(CFormTemplate& t, const QString& text, QStringList* refused = nullptr);

private:
    // The lines of a text, each ended by a line feed; a last part without
    // one is dropped.
    static QStringList Lines(const QString& text);
};
