#pragma once

#include "forms/form_template.h"

#include <QString>

class CKvDoc;

// What the form properties sheet ("文档属性") edits and how its OK stores it:
// a copy of the document's layout and the form number it is to get. The
// document keeps the layout it was built with.
class CFormPropsModel
{
public:
    enum Result {
        Stay,          // a message was shown; the sheet stays open
        StayOnNumber,  // as Stay, with the focus on the form number
        Closed,        // stored (or nothing to store); the sheet closes
    };

    // Reads the form's stored layout (the document's shown-column choice
    // applied), else copies the document's own.
    void Init(CKvDoc* doc);

    CKvDoc* Document() const { return m_pDoc; }
    // The lowest heading row count the words allow.
    int TopRowMinimum() const;
    static constexpr int kTopRowMaximum = 10;
    // Only a user form may be renumbered.
    bool CanRenumber() const;
    // True when the kind already has a stored form or an entry with the number.
    bool IsFormNumberTaken(int form) const;

    // The OK of the sheet, with the name already in the layout and the
    // heading row count as typed. Renumbering, deleting the old layout and
    // storing the new one run in one transaction; the saved query strings
    // in the settings database follow once it has committed.
    Result Confirm(const QString& topNumText);

    CFormTemplate m_Layout;
    int m_nNewForm = 0;

private:
    void Store(int oldForm);
    void MoveQueryStrings(int oldForm, int newForm);
    void RefreshFormList();

    CKvDoc* m_pDoc = nullptr;
};
