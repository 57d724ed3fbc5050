#pragma once

#include "forms_ui/forth_view.h"

class CKvonDocMoneySheet;

// The view of the account-current ledger: the party in "客户名称".
class CKvonViewMoneySheet : public CForthView
{
    Q_OBJECT
public:
    explicit CKvonViewMoneySheet(CKvonDocMoneySheet* doc, QWidget* parent = nullptr);
    void FormatNoteField(CFormHeadNote& note) override;
};
