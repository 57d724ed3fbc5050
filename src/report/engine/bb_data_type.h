#pragma once

#include "core/app/kv_data_type.h"

#include <QString>

class CKvarDoc;
class IReportTreeWindow;

// The report module's descriptor: module 3, tab "报表". Its window, the
// report tree, comes from the window factory the widget layer sets.
class CBbDataType : public CKvDataType
{
public:
    static constexpr ModuleId kModuleId = 3;
    static constexpr unsigned kResourceId = 304;

    void Register() override;
    void GetRights(QStringList& items, QStringList& names) override;
    void GetLogOperations(QList<int>& codes, QStringList& names) override;

    // --- the report tree and the report windows (bb_data_type_documents.cpp)
    // The tree the widget layer made in the report tab (null: none).
    void SetTreeWindow(IReportTreeWindow* tree) { m_pTree = tree; }
    IReportTreeWindow* TreeWindow() const { return m_pTree; }
    // Refills the tree after a year file has been opened.
    void RefreshModuleWindow() override;
    // The main window's new and open commands while the report tab is
    // current reach the tree's.
    void NewForm() override;
    void OpenForm() override;
    bool CanOpenForm(bool create) const override;
    // Opens a report in a new window through the report template; without
    // a report window maker "没有安装报表处理模块！" and null.
    static CKvarDoc* OpenReportDocument(const QString& path, bool fromDatabase, int nNo, const QString& sSubNo,
                                        bool readOnly);
    // The report-file dialog: opens each chosen file (read-only when its
    // box was checked); one that fails does not stop the others.
    void OnOpenReportFile();
    // The tree and the saved report's node, after a report was saved.
    static void ShowSavedReport(int nNo, const QString& sSubNo);

private:
    IReportTreeWindow* m_pTree = nullptr;
};
