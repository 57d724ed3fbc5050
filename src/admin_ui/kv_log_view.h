#pragma once

#include "forms_ui/forth_view.h"

class CKvLogDoc;

// The view of the operation-log form: the grid of the task's lines, with
// the task's number, thread, machine, user and operating time in the head
// note fields.
class CKvLogView : public CForthView
{
    Q_OBJECT
public:
    explicit CKvLogView(CKvLogDoc* doc, QWidget* parent = nullptr);

    // The task's fields get their text from the log document; other notes
    // keep the framework's text.
    void FormatNoteField(CFormHeadNote& note) override;

    // Makes the log form open in this view; called before the modules
    // initialise.
    static void Install();
};
