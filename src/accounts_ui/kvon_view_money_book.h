#pragma once

#include "forms_ui/forth_view.h"

class CKvonDocMoneyBook;

// The view of the money-account ledger: the account in "账户名称".
class CKvonViewMoneyBook : public CForthView
{
    Q_OBJECT
public:
    explicit CKvonViewMoneyBook(CKvonDocMoneyBook* doc, QWidget* parent = nullptr);
    void FormatNoteField(CFormHeadNote& note) override;
};
