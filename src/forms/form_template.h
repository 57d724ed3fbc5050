#pragma once

#include "forms/form_column.h"
#include "forms/form_head_note.h"
#include "forms/form_top_word.h"

#include <QList>
#include <QString>

class CDaoDatabase;

// The user-editable layout of one form (form kind nFlag, form number nForm):
// its name, heading rows, columns, heading words and note fields, read from
// and written to the year file's tables KvFormList, KvFormFormula,
// KvFormTopWord and KvFormHeadNote. Database failures arrive as
// CDaoException; a text too wide for its column is refused before anything
// is written, with a CDaoException (code 0) whose message names it.
class CFormTemplate
{
public:
    // Widths of the stored texts, in bytes.
    static constexpr int kNameWidth = 200;
    static constexpr int kSpecWidth = 200;
    static constexpr int kTopWordWidth = 100;
    static constexpr int kNoteNameWidth = 20;
    static constexpr int kNoteWordsWidth = 200;

    CFormTemplate() = default;
    virtual ~CFormTemplate() = default;
    CFormTemplate(const CFormTemplate&) = default;
    CFormTemplate& operator=(const CFormTemplate&) = default;

    void Attach(CDaoDatabase* db, int templateId, int formNumber);
    CDaoDatabase* Database() const { return m_pDatabase; }

    // The name as stored: a leading TAB marks the per-page-sums option.
    QString GetStoredName() const;
    void SetStoredName(const QString& stored);

    // 1 when the form's KvFormList row exists (name, open flag and heading
    // rows read), else 0 with those cleared.
    int ReadFormRow();
    // Each replaces its array by the form's rows and returns the count.
    int ReadColumns();
    int ReadTopWords();
    int ReadHeadNotes();

    // Inserts the KvFormList row.
    void InsertFormRow();
    // Each replaces the form's rows of its table by the array, in one
    // transaction; SaveColumns numbers the columns by array position.
    void SaveColumns();
    void SaveTopWords();
    void SaveHeadNotes();
    // Replaces the whole stored layout (form row and the three tables) in
    // one transaction: a failure leaves the old layout.
    void Save();

    // Finds the kind's open form and makes it this template's form (see the
    // source for the rules); a kind without forms gets form 0 stored from
    // what the template holds.
    void SelectOpenForm();
    // SelectOpenForm, then ReadFormRow.
    int Load();

    // Rows of the head (side 0) or tail (side 1) note fields: the highest row
    // + 1 among the overprinted fields, or among all when countAll; 0 for none.
    int GetNoteRowCount(int side, bool countAll) const;

    // Deletes a form's layout and its page settings, in one transaction.
    static void DeleteForm(int templateId, int formNumber, CDaoDatabase* db);

    // Same form, name, flags, heading rows and equal elements in order.
    bool IsEqual(const CFormTemplate& other) const;

    // Empty when every stored text fits its column; else the message that
    // refuses the save.
    QString CheckLengths() const;

    int nFlag = 0;
    int nForm = 0;
    QString sFna;
    int nOpen = 0;
    int nTopNum = 0;
    int m_bPageSum = 0;
    QList<CFormColumn> m_aColumns;
    QList<CFormTopWord> m_aTopWords;
    QList<CFormHeadNote> m_aHeadNotes;

private:
    void CheckLengthsOrThrow() const;
    void WriteColumns();
    void WriteTopWords();
    void WriteHeadNotes();
    void WriteFormRow();

    CDaoDatabase* m_pDatabase = nullptr;
};
