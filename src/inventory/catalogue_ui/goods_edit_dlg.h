#pragma once

#include "inventory/catalogue/ch_subt.h"
#include "ui/dialog/placed_dlg.h"

#include <QList>
#include <QString>
#include <QStringList>

class CDaoDatabase;
class CMaskEdit;
class QLabel;

// What the inventory catalogue dialog hands its entry editor.
struct CGoodsEditSetup
{
    int rights = 0;       // 1 the catalogue right, 2 the opening-balance right, 3 both
    QString level;        // the level shown: the new or changed entry's parent
    QString code;         // the entry changed, or the entry selected for a new one
    bool isNew = false;
    bool isItem = true;   // an item (存货) or a class (类组)
    QStringList noteCaptions; // the item notes in use
    bool opening = false; // opening-balance mode (items only)
    QString warehouse;
    QString bookStart;
    QString operatorNo; // the operator an opening balance written is stamped with
};

// The editor of one entry of the inventory catalogue (dialog 918): its own
// code segment, name, reference cost, tax rate and notes, and in
// opening-balance mode the item's opening quantity, price and amount in
// the warehouse. OK stores the entry itself; Code() then holds its code.
// With the opening-balance right only, OK writes the balance and nothing
// of the catalogue.
class CGoodsEditDlg : public CPlacedDlg
{
    Q_OBJECT

public:
    CGoodsEditDlg(CDaoDatabase* db, const CGoodsEditSetup& setup, QWidget* parent = nullptr);

    QString Code() const { return m_sCode; }
    QString Prefix() const { return m_sPrefix; }
    int SegmentLength() const { return m_nSegmentLength; }
    // The edits by control id: 1001 segment, 1003 name, 1094 tax rate, 1026
    // reference cost, 1004 ... notes, 1057 quantity, 1058 price, 1059 amount.
    CMaskEdit* Edit(int id) const;

    bool CheckInput() override;

private:
    void OnQuantityOrAmountLeft();
    void OnPriceLeft();
    bool MayEditCatalogue() const { return m_setup.rights & 1; }
    bool WritesBalance() const { return m_setup.opening && m_setup.isItem && (m_setup.rights & 2); }

    CDaoDatabase* m_pDb;
    CGoodsEditSetup m_setup;
    QString m_sPrefix;
    QString m_sCode;
    int m_nSegmentLength = CChSubt::kMaxCodeLength;
    CChSubt m_entry;
    CChSubt m_old;
    QList<CMaskEdit*> m_notes;
};
