#pragma once

#include "report/engine/report_exchange.h"
#include "report/engine_ui/kvar_tree.h"
#include "ui/dialog/kv_dlg.h"
#include "ui/list/kv_list_ctrl.h"

#include <functional>

class CMaskEdit;
class QLineEdit;
class QPushButton;

// The exchange's list: in export mode the nodes to send (column 0 their
// submission number), in load mode the nodes of the opened file (column 0
// where each goes; icon 1 when it cannot go there). Column 0 is edited in
// place through modify (Ctrl+M, open, Enter, a double click), F2 and a click
// on the selected row's label; the typed text is taken once its editor has
// closed.
class CBbExchangeList : public CKvListCtrl
{
    Q_OBJECT

public:
    CBbExchangeList(CBbExchange& exchange, QWidget* parent = nullptr);

    bool IsCommandAllowed(int command) override;
    QList<QIcon> GetIcons() override;
    QString GetDatabaseName() override;
    void OnOpen() override { OnModify(); }
    void OnModify() override;
    void OnDelete() override;

    // Shows the exchange's rows.
    void Fill();
    // Export: adds the node and selects its row.
    void AddReport(int nNo, const QString& sSubNo);
    // The end of editing column 0 of the row with the typed text.
    void EndEdit(int row, const QString& text);
    // Selects the first row whose node (column 1 in export mode, 0 in load
    // mode) is the key, unless it is the first selected already.
    void SelectNode(const QString& key);

    // Called when the load preview must be rebuilt, and when a row names a
    // node the tree should select.
    std::function<void()> previewChanged;
    std::function<void(const QString&)> nodeChosen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowRow(int row);

    CBbExchange& m_exchange;
    bool m_bFilling = false;
};

// The exchange's tree: the year file's reports; in load mode the catalogue
// as the load will leave it.
class CBbExchangeTree : public CKvarTree
{
    Q_OBJECT

public:
    // The tree of the exchange's year file, in the dialog's session.
    CBbExchangeTree(CBbExchange& exchange, const CKvSession& session, CBbExchangeList* list, QWidget* parent = nullptr);

    CKvSession Session() const override { return m_session; }

    void CustomizeContextMenu(QMenu* menu) override;
    bool IsCommandAllowed(int command) override;
    void OnOpen() override;
    void OnModify() override { OnOpen(); }
    void OnNew() override {}
    void OnDelete() override {}
    void OnPaste() override {}
    void Fill() override;
    // Selects a node given as "n" or "n\s".
    void SelectNode(const QString& key);
    // The selected node as "n" or "n\s"; empty for the root or nothing.
    QString SelectedNode();

private:
    CBbExchange& m_exchange;
    CKvSession m_session;
    CBbExchangeList* m_pList;
};

// "导出报表" / "载入报表" (794): reports sent to or loaded from a report
// data file. OK never closes it.
class CBbExchangeDlg : public CKvDlg
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 794;

    // Exchanges the reports of the session's year file; an export starts
    // with the session's unit unless another was used last.
    CBbExchangeDlg(CBbExchange::Mode mode, const CKvSession& session, QWidget* parent = nullptr);

    bool CheckInput() override;
    void reject() override;

    // The file button: asks for the file; in load mode opens it.
    void OnBrowse();
    // Takes a chosen file as the file button does.
    void ChooseFile(const QString& file);

    CBbExchange& Exchange() { return m_exchange; }
    CBbExchangeTree* Tree() const { return m_pTree; }
    CBbExchangeList* List() const { return m_pList; }
    QLineEdit* PathEdit() const { return m_pPath; }
    CMaskEdit* UnitEdit() const { return m_pUnit; }

private:
    void ReadUnit();

    CBbExchange m_exchange;
    QLineEdit* m_pPath;
    CMaskEdit* m_pUnit;
    CBbExchangeList* m_pList;
    CBbExchangeTree* m_pTree;
    bool m_bSyncing = false;
};
