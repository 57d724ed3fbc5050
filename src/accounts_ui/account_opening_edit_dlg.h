#pragma once

#include "ui/dialog/placed_dlg.h"

class CAccountOpeningEntry;
class CAccountOpeningList;
class CMaskEdit;
class QLabel;
class QPushButton;

// The entry of one opening balance (dialog 939, "增加" or "修改"): date,
// bill number, party and amount. In add mode every OK stores one entry and
// the dialog stays open for the next; in modify mode OK stores and closes.
// It opens over its parent, then where it was last left.
class CAccountOpeningEditDlg : public CPlacedDlg
{
    Q_OBJECT

public:
    CAccountOpeningEditDlg(CAccountOpeningEntry& entry, CAccountOpeningList* list, QWidget* parent = nullptr);

    CMaskEdit* YearEdit() const { return m_pYear; }
    CMaskEdit* MonthEdit() const { return m_pMonth; }
    CMaskEdit* DayEdit() const { return m_pDay; }
    CMaskEdit* NumberEdit() const { return m_pNumber; }
    CMaskEdit* PartyEdit() const { return m_pParty; }
    CMaskEdit* AmountEdit() const { return m_pAmount; }
    QLabel* PartyName() const { return m_pPartyName; }

    bool CheckInput() override;
    void OnPartyChanged();
    void OnBrowseParty();

private:
    void TakeFields();
    void ShowFields();

    CAccountOpeningEntry& m_entry;
    CAccountOpeningList* m_pList;
    CMaskEdit* m_pYear;
    CMaskEdit* m_pMonth;
    CMaskEdit* m_pDay;
    CMaskEdit* m_pNumber;
    CMaskEdit* m_pParty;
    QPushButton* m_pBrowse;
    QLabel* m_pPartyName;
    CMaskEdit* m_pAmount;
};
