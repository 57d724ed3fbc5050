#pragma once

#include "core/print/print_field.h"

#include "ui/dialog/placed_dlg.h"

class CDaoDatabase;
class QCheckBox;
class QComboBox;
class CMaskEdit;

// Adds a user field to a print project or changes a field (dialog 821).
// A field a module offers (number below 1000) keeps its number and name.
class CPrintFieldDlg : public CPlacedDlg
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 821;

    // number is the field to change; ignored when adding.
    CPrintFieldDlg(CDaoDatabase* db, int project, int number, bool add, QWidget* parent = nullptr);

    // Proposes a number (add) or loads the field (change); false after
    // "该字域不存在！", when the dialog must not be shown.
    bool InitDialog();
    // Reads and checks the controls and stores the field; false (with a
    // message, the focus on the number) keeps the dialog open.
    bool CheckInput() override;

    // The field as stored by the last successful OK.
    const CPrintField& Field() const { return m_field; }

    CMaskEdit* m_pNumber;
    CMaskEdit* m_pName;
    CMaskEdit* m_pX;
    CMaskEdit* m_pY;
    CMaskEdit* m_pHeight;
    CMaskEdit* m_pWeight;
    CMaskEdit* m_pPrintWidth;
    QComboBox* m_pFace;
    QCheckBox* m_pItalic;
    QCheckBox* m_pUnderline;

private:
    CDaoDatabase* m_pDb;
    int m_nProject;
    int m_nNumber;
    bool m_bAdd;
    CPrintField m_field;
};
