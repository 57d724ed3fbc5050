#pragma once

#include "ui/dialog/kv_dlg.h"

#include <QString>

class QComboBox;
class QLabel;

// "在列表框中查找": asks for the text to find in one column of a list. The
// combo offers the texts remembered for the owner window; a new text is
// remembered on OK; an empty text keeps the dialog open.
class CListFindDlg : public CKvDlg
{
    Q_OBJECT

public:
    // ownerCaption names the remembered texts (the caption of the window
    // that holds the list).
    CListFindDlg(int column, const QString& ownerCaption, QWidget* parent = nullptr);

    QString FindText() const { return m_sText; }
    int Column() const { return m_nColumn; }
    QComboBox* Combo() const { return m_pCombo; }

    bool CheckInput() override;

private:
    int m_nColumn;
    QString m_sOwnerCaption;
    QString m_sText;
    QComboBox* m_pCombo;
    QLabel* m_pNote;
};
