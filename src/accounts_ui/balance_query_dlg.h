#pragma once

#include "ui/dialog/kv_dlg.h"

#include <QString>

#include <functional>

class CDaoDatabase;
class CKvSession;
class CMaskEdit;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "往来款项余额发生额表" (dialog 922): the period, the party group, the level
// mode and the drop-idle flag of the payables and receivables tables.
class CBalanceQueryDlg : public CKvDlg
{
    Q_OBJECT

public:
    // The party catalogue for picking a code for another dialog, on the
    // type, starting at code (the group of the typed code); after OK code
    // is the pick; false on cancel.
    using Browser = std::function<bool(CDaoDatabase* db, int type, QString& code, QWidget* parent)>;
    static Browser SetBrowser(Browser browser);

    // Dates are "yyyymmdd"; nextLevel 1 the next level only, 0 all levels.
    // The parties are the session's year file's; its year is shown.
    CBalanceQueryDlg(const CKvSession& session, const QString& partyType, const QString& start, const QString& end,
                     const QString& code, int nextLevel, int dropIdle, QWidget* parent = nullptr);

    QString Start() const { return m_sStart; }
    QString End() const { return m_sEnd; }
    QString Code() const { return m_sCode; }
    int NextLevel() const { return m_nNextLevel; }
    int DropIdle() const { return m_nDropIdle; }

    // The edits by control id (1095 ... 1101).
    QLineEdit* Edit(int id) const;
    QPushButton* BrowseButton() const { return m_pBrowse; }
    QRadioButton* NextLevelButton() const { return m_pNextLevel; }
    QRadioButton* AllLevelsButton() const { return m_pAllLevels; }
    QCheckBox* DropIdleBox() const { return m_pDropIdle; }

    // The dates, the year and the group; a failure shows its message, puts
    // the focus on its edit and keeps the dialog open.
    bool CheckInput() override;
    void OnBrowse();

private:
    CDaoDatabase* m_pDb;
    QString m_sType;
    QString m_sStart;
    QString m_sEnd;
    QString m_sCode;
    int m_nNextLevel;
    int m_nDropIdle;
    QLineEdit* m_pDate[6] = {};
    CMaskEdit* m_pCode;
    QPushButton* m_pBrowse;
    QRadioButton* m_pNextLevel;
    QRadioButton* m_pAllLevels;
    QCheckBox* m_pDropIdle;
};
