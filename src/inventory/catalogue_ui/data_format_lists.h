#pragma once

#include "inventory/catalogue/data_format.h"
#include "ui/list/kv_list_ctrl.h"

#include <QList>

class CDaoDatabase;

// The two lists of the data-format dialog. Neither makes, opens, deletes,
// copies, cuts or pastes rows; modify needs exactly one selected row.
class CFormatListBase : public CKvListCtrl
{
    Q_OBJECT

public:
    explicit CFormatListBase(QWidget* parent = nullptr);
    bool IsCommandAllowed(int command) override;
};

// The counts (control 1006): what is counted and how many, in item order.
// Modify asks the dialog to edit the selected count.
class CFormatParamList : public CFormatListBase
{
    Q_OBJECT

public:
    explicit CFormatParamList(QWidget* parent = nullptr);

    void Fill(const QList<DataFormat::Count>& counts);
    const QList<DataFormat::Count>& Counts() const { return m_counts; }
    // The selected count; null without one.
    const DataFormat::Count* Selected() const;
    // Shows a new value of the selected count.
    void SetSelectedCount(int count);

    void OnModify() override;

Q_SIGNALS:
    void modifyRequested();

private:
    QList<DataFormat::Count> m_counts;
};

// The captions of one count's group (control 1007). Modify edits the
// selected caption in place; a text of 1 to 50 characters is stored (and
// logged), any other leaves the caption as it was.
class CFormatItemList : public CFormatListBase
{
    Q_OBJECT

public:
    CFormatItemList(CDaoDatabase* db, QWidget* parent = nullptr);

    void Fill(long group);
    long Group() const { return m_nGroup; }

    void OnModify() override;

private:
    void OnEdited(int row);

    CDaoDatabase* m_pDb;
    long m_nGroup = -1;
    QList<DataFormat::Caption> m_captions;
    bool m_bFilling = false;
};
