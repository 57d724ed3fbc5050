#pragma once

#include "forms/form_page_setup.h"
#include "ui/dialog/kv_dlg.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class CDaoDatabase;

// The page set-up dialog of the form views (850): page size, line spacing,
// margins and orientation in millimetres, the font and colour of each page
// region and the colours of the table and frame lines. It edits the record
// it is given; the caller compares and saves after OK (RunFormPageSetup).
class CFormPageSetupDlg : public CKvDlg
{
    Q_OBJECT

public:
    CFormPageSetupDlg(CPageSet* set, int nFlag, QWidget* parent = nullptr);

    QLineEdit* Edit(CFormPageSetup::Field f) const { return m_pEdits[f]; }
    QRadioButton* PortraitButton() const { return m_pPortrait; }
    QRadioButton* LandscapeButton() const { return m_pLandscape; }
    QTreeWidget* RegionList() const { return m_pRegions; }

    bool CheckInput() override;
    // Modifies the selected region's font and colour.
    void ModifyRegion();
    void ChooseLineColor(bool frame);
    void RestoreDefaults();
    // One spin step of an edit's value; a step its rule refuses only beeps.
    void SpinStep(CFormPageSetup::Field f, bool up);

protected:
    // The choosers; false when cancelled. Tests replace them.
    virtual bool ChooseFont(LogFont& font, ColorRef& color);
    virtual bool ChooseColor(ColorRef& color);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillControls();
    void FillRegions();
    void SetChoosing(bool choosing);
    void ReadIntoValue(CFormPageSetup::Field f);

    CPageSet* m_pSet;
    int m_nFlag;
    CFormPageSetup m_values;
    QLineEdit* m_pEdits[CFormPageSetup::FieldCount] = {};
    QRadioButton* m_pPortrait = nullptr;
    QRadioButton* m_pLandscape = nullptr;
    QTreeWidget* m_pRegions = nullptr;
    QWidget* m_pLineSwatch = nullptr;
    QWidget* m_pFrameSwatch = nullptr;
    QList<QPushButton*> m_aButtons;
};

// The form view's page set-up: runs the dialog on a copy of the record;
// on OK the record takes the copy, is saved under the form kind and, for a
// document's view, logged. Returns true on OK; Cancel changes nothing.
// run shows the dialog (by default modally) and returns its result.
using PageSetupRunner = std::function<int(CFormPageSetupDlg&)>;
bool RunFormPageSetup(CPageSet& set, CDaoDatabase* db, int nFlag, const QString& formName, bool ofDocument,
                      QWidget* parent, const PageSetupRunner& run = {});
