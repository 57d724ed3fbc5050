#pragma once

#include "ui/dialog/kv_dlg.h"

#include <QString>

#include <functional>

class CDaoDatabase;
class CMaskEdit;
class QPushButton;

// The code query (dialog 933) asked before a catalogue list or the stock
// status is shown: one code of the catalogue that the mode names
// (CodeQuery), typed or picked with "浏览...". An empty code means
// everything. OK accepts only a code that selects something; after
// Accepted, Code() holds it.
class CCodeQueryDlg : public CKvDlg
{
    Q_OBJECT

public:
    // A catalogue picker: opens the catalogue at code for the mode (below
    // 0 the inventory catalogue, 0 ... 3 the parties of that type) and
    // puts the picked code there; false when cancelled.
    using Picker = std::function<bool(CDaoDatabase* db, int mode, QString& code, QWidget* parent)>;
    // The pickers of the catalogue's user-interface services
    // (ICatalogueUiServices), also for other query dialogs; without one
    // "浏览..." is disabled.
    static Picker GoodsPicker();
    static Picker PartyPicker();

    CCodeQueryDlg(CDaoDatabase* db, const QString& code, int mode, QWidget* parent = nullptr);

    QString Code() const { return m_sCode; }
    int Mode() const { return m_nMode; }
    CMaskEdit* CodeEdit() const { return m_pCode; }
    QPushButton* BrowseButton() const { return m_pBrowse; }

    bool CheckInput() override;

private:
    void OnBrowse();
    Picker CurrentPicker() const;

    CDaoDatabase* m_pDb;
    int m_nMode;
    QString m_sCode;
    CMaskEdit* m_pCode;
    QPushButton* m_pBrowse;
};
