#pragma once

#include "ui/dialog/placed_dlg.h"

class CDaoDatabase;
class QCheckBox;
class QComboBox;
class QLabel;

// The find and replace dialog of the form views (851). It collects the
// text to find, in replace mode the text to put in its place, and the
// whole-match switch; the histories and the switch live in the year file.
// After OK the view reads FindText, ReplaceText and WholeMatch.
class CFormFindDlg : public CPlacedDlg
{
    Q_OBJECT

public:
    enum Mode { ReplaceMode = 0, FindMode = 1 };

    // offered: the text of the view's current cell.
    CFormFindDlg(CDaoDatabase* db, int mode, const QString& offered, QWidget* parent = nullptr);

    bool IsFindMode() const { return m_nMode != ReplaceMode; }
    QString FindText() const { return m_sFind; }
    QString ReplaceText() const { return m_sReplace; }
    bool WholeMatch() const { return m_bWholeMatch; }

    QComboBox* FindCombo() const { return m_pFind; }
    QComboBox* ReplaceCombo() const { return m_pReplace; }
    QCheckBox* WholeMatchBox() const { return m_pWhole; }

    bool CheckInput() override;

private:
    void FillCombo(QComboBox* combo, long group, const QString& text);

    CDaoDatabase* m_db;
    int m_nMode;
    QString m_sFind;
    QString m_sReplace;
    bool m_bWholeMatch = false;
    QComboBox* m_pFind = nullptr;
    QComboBox* m_pReplace = nullptr;
    QLabel* m_pReplaceLabel = nullptr;
    QCheckBox* m_pWhole = nullptr;
};
