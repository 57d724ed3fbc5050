#pragma once

#include "forms/form_frame.h"
#include "forms/info_box.h"
#include "forms/kv_doc.h"
#include "forms/kv_doc_template.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

// What the tests of one bill document class share: opening its forms from
// the template (documents open without windows) and reading or filling its
// cells and note fields by column id and field name. The fixture sets
// m_template once the module has registered the kind.
template <class Doc>
class FormDocHelpers
{
protected:
    // The template's entry of the form (bill kind).
    CFormEntry Entry(int kind) const
    {
        for (const CFormEntry& e : m_template->m_aEntries)
            if (e.nForm == kind)
                return e;
        return CFormEntry();
    }
    // A new bill of the kind as the program opens one; null when refused.
    Doc* NewBill(int kind) { return static_cast<Doc*>(m_template->OpenForm(Entry(kind), 0, false, false)); }
    // The stored bill of that number opened by its number; null when refused.
    Doc* OpenBill(int kind, const QString& number)
    {
        return static_cast<Doc*>(m_template->OpenFormWithParams(Entry(kind), {number}, false));
    }

    // Sets cells of a row by column id; rows are appended up to it.
    static void SetRow(CKvDoc* doc, int row, std::initializer_list<std::pair<int, const char*>> cells)
    {
        while (doc->GetRowCount() <= row)
            doc->AddEmptyRow();
        for (const auto& [id, text] : cells) {
            const int position = doc->GetShownColumnIndex(id);
            ASSERT_GE(position, 0) << "column " << id << " is not shown";
            doc->SetCellText(row, position, QString::fromUtf8(text));
        }
    }
    // The text of a shown cell by column id; "-" when the column is hidden.
    static QString CellText(CKvDoc* doc, int row, int id)
    {
        const int position = doc->GetShownColumnIndex(id);
        return position < 0 ? QStringLiteral("-") : doc->Rows().cell(row, position);
    }
    // Sets a note field's text by name.
    static void SetNote(CKvDoc* doc, const QString& name, const QString& text)
    {
        int row = 0, position = 0;
        bool tail = false;
        ASSERT_TRUE(doc->FindNoteField(name, row, position, tail)) << name.toStdString();
        doc->SetNoteText(tail, row, position, text);
    }
    // A note field's text as the document fills it.
    static QString Note(CKvDoc* doc, const QString& name)
    {
        QString text = name;
        doc->GetNoteFieldText(text);
        return text;
    }
    // The lines the document wrote to its information box.
    static QStringList Info(Doc* doc) { return dynamic_cast<CInfoBoxLines&>(doc->InfoBox()).Lines(); }
    // Marks the document's view as edited by the user.
    static void MarkEdited(CKvDoc* doc) { doc->Frames().first()->SetViewModified(true); }

    CKvDocTemplate* m_template = nullptr;
};
