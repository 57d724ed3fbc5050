#pragma once

#include "core/session/kv_session.h"
#include "report/engine/report_tree_model.h"
#include "report/engine/report_tree_window.h"
#include "ui/tree/kv_tree_ctrl.h"

#include <QStringList>

class CBbDataType;
class CDaoDatabase;

// "我的报表": the report catalogue of the open year file as a tree in the
// report tab of the template box, one item per report and below it its
// sub-tables by the levels of their numbers. Reports and sub-tables are
// opened, created, renamed, deleted, copied and pasted from it, and it
// generates month, quarter and unit sub-tables. Items carry no data: a
// node is known by its tree path (report number, then one element per
// sub-number level) read from the item texts.
class CKvarTree : public CKvTreeCtrl, public IReportTreeWindow
{
    Q_OBJECT

public:
    // The private clipboard format of copied nodes.
    static constexpr unsigned kClipboardFormat = 531;

    CKvarTree(CBbDataType* type, QWidget* parent = nullptr);
    ~CKvarTree() override;

    // The year file the tree shows (null: the session's).
    void SetDatabase(CDaoDatabase* db) { m_pDatabase = db; }
    CDaoDatabase* Database() const;
    // The work session the tree works in: its module's, an empty one
    // without a module.
    virtual CKvSession Session() const;

    // --- the base tree's operations
    unsigned GetClipboardFormat() override { return kClipboardFormat; }
    QString GetDatabaseName() override;
    void GetIcons(QList<QIcon>& normal, QList<QIcon>& selected) override;
    void CustomizeContextMenu(QMenu* menu) override;
    bool IsCommandAllowed(int command) override;
    // The tree path of the item into path: -1 nothing, 0 the root, 1 a
    // report, more a sub-table.
    int GetItemPath(QStringList& path, QTreeWidgetItem* item = nullptr) override;
    void OnDelete() override;
    void OnNew() override;
    void OnModify() override;
    void OnOpen() override;
    void OnPaste() override;
    void RunCommand(int command) override;

    // --- what the module sees
    void Fill() override;
    void SetPath(int nNo, const QString& sSubNo) override;
    bool CanRun(int command) override;

    // Selects the remembered node (exact: only that one).
    void RestoreSelection(bool exact);
    QStringList RememberedPath() const { return m_path; }
    QTreeWidgetItem* Root() const { return topLevelItemCount() ? topLevelItem(0) : nullptr; }

    // Commands of the tree.
    void GenerateSubTables(int command);
    void PasteFromClipboard(bool structureOnly);
    void OnRefresh();
    void OnToggleTemplateBox();
    void OnRenameTab();
    // The group and exchange dialogs (kvar_tree_exchange.cpp).
    void RunGroupOrExchange(int command);

protected:
    // Shows the reports with their sub-tables below the root "我的报表".
    void ShowNodes(const QList<ReportTree::Node>& reports);
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool SelectedKey(int* nNo, QString* sSubNo, int* depth = nullptr);
    // The report's modify password, when it has one, asked; false when the
    // report has no header row or the dialog was cancelled.
    bool CheckModifyPassword(int nNo, bool* hasHeader = nullptr);
    void OnItemExpanded(QTreeWidgetItem* item, bool expanded);
    // Takes the focus back after a command of the tree, unless the tree is
    // hidden (a report window fills the main window).
    void FocusIfShown();
    // The selected node as the tree shows it, from its report down:
    // "(5)资产负债表/(3)月".
    QString SelectedLabel();

    CBbDataType* m_pType;
    CDaoDatabase* m_pDatabase = nullptr;
    QStringList m_path; // the node to select after the next Fill
};
