#pragma once

#include "admin/operator_admin.h"
#include "ui/list/kv_list_ctrl.h"

#include <functional>

class QStandardItem;

// The operators of the operators dialog: code and name, one row selected at
// a time. New (Ctrl+N) adds operators one after another with the next code
// proposed; open, modify, Enter and a double click change the selected one;
// delete removes it (never "101"). Cut, copy and paste are not offered; the
// list prints under the year file's name.
class COperatorList : public CKvListCtrl
{
    Q_OBJECT

public:
    COperatorList(COperatorAdmin& admin, QWidget* parent = nullptr);

    // Loads the operators again and fills the rows.
    void Reload();
    const COperatorArray& Operators() const { return m_operators; }
    // Selects, focuses and shows a row.
    void ShowRow(int row);

    void CustomizeContextMenu(QMenu* menu) override;
    bool IsCommandAllowed(int command) override;
    QString GetDatabaseName() override;
    QList<QIcon> GetIcons() override;
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;

private:
    // Reloads and shows the row of the code (the first row when it is gone).
    void ReloadAt(const QString& code);

    COperatorAdmin& m_admin;
    COperatorArray m_operators;
    COperator m_current;
};

// The rights of one operator in one right group, each with a check box:
// checking or clearing a box grants or revokes the right at once; the
// administrator's box does not move. "收授操作权" (43116) inverts the boxes
// of the selected rows.
class CRightsList : public CKvListCtrl
{
    Q_OBJECT

public:
    CRightsList(COperatorAdmin& admin, QWidget* parent = nullptr);

    void SetOperator(const QString& operatorNo) { m_sOperator = operatorNo; }
    QString Operator() const { return m_sOperator; }
    void SetTab(int tab) { m_nTab = tab; }
    int Tab() const { return m_nTab; }
    // Rebuilds the rows for the operator and the tab.
    void Refresh();
    const QList<KvRightRow>& Rows() const { return m_rows; }

    void CustomizeContextMenu(QMenu* menu) override;
    bool IsCommandAllowed(int command) override;
    void OnToggleRights();

private:
    void OnItemChanged(QStandardItem* item);

    COperatorAdmin& m_admin;
    QString m_sOperator;
    int m_nTab = 0;
    bool m_bFilling = false;
    QList<KvRightRow> m_rows;
};
