#pragma once

#include "ui/list/kv_list_ctrl.h"

#include <functional>

class CAccountOpeningEditDlg;
class CDaoDatabase;

// The list of the opening balances of one kind (control 1033): year, date,
// bill number, party and amount. New, modify and delete need the right
// "0803".
class CAccountOpeningList : public CKvListCtrl
{
    Q_OBJECT

public:
    CAccountOpeningList(CDaoDatabase* db, int dataYear, QWidget* parent = nullptr);

    int Kind() const { return m_nKind; }
    void SetKind(int kind) { m_nKind = kind; }
    void Fill();
    // Selects the row of that year and bill number, made visible.
    void SelectEntry(const QString& year, const QString& number);

    void CustomizeContextMenu(QMenu* menu) override;
    bool IsCommandAllowed(int command) override;
    QString GetDatabaseName() override;
    QList<QIcon> GetIcons() override;
    void OnNew() override;
    void OnOpen() override;
    void OnDelete() override;

    // Runs the editor modally; tests replace it.
    std::function<int(CAccountOpeningEditDlg&)> m_runEditor;

    CDaoDatabase* m_pDb;
    int m_nDataYear;

private:
    int m_nKind = 0;
};
