#pragma once

#include "core/app/kv_data_type.h"

#include <QString>

class CCaculateChild;
class CKvarDoc;
class IReportTreeWindow;

// The report module's descriptor: module 3, tab "报表". Its window, the
// report tree, comes from the window factory the widget layer sets. It
// creates and upgrades the report tables of every year file, gives a new
// file its default group formats, carries report layouts and groups at
// year end, answers the report functions of formulas, writes and reads the
// reports' share of the standard interface data and supplies the report
// formula variables' defaults.
class CBbDataType : public CKvDataType
{
public:
    static constexpr ModuleId kModuleId = 3;
    static constexpr unsigned kResourceId = 304;

    void Register() override;
    void CreateTables(CDaoDatabase* db) override;
    // The clock's year goes into the group formats, not the file's.
    void InsertInitialData(CDaoDatabase* db, int year) override;
    void GetRights(QStringList& items, QStringList& names) override;
    void GetCarryForwardItems(QList<int>& items, QStringList& names, QStringList& tableLists) override;
    // Carries item group * 100 + item (ReportCarryForward::Run): 0 when
    // done, -1 when a copy failed.
    int CarryForward(int group, int item, CDaoDatabase* previous, CDaoDatabase* current,
                     const std::function<void(const QString&)>& progress) override;
    // The fourteen report functions, names compared with their case: 0 for
    // any other name, 1 done, -1 failed with the error code set.
    int EvalFunction(CCaculate* evaluator, const QString& name, const QString& args, QString& value,
                     int& valueType) override;
    // The reports' share of the standard interface data, on the open year
    // file (ReportInterchange).
    QString GetInterfaceText() override;
    bool ExportInterfaceData(const QString& folder, QString* summary) override;
    bool ImportInterfaceData(const QString& text, const QString& folder, QString* summary) override;
    void GetDefaultVariables(CFormulaVarSet& set) override;
    // Appends the module's default formula variables, which every new
    // report gets.
    static void AddDefaultVariables(CFormulaVarSet& set);
    void GetLogOperations(QList<int>& codes, QStringList& names) override;

    // The report editor's copy buffer, shared by every report window: the
    // last copied range with its format codes.
    static inline QString sCopyBuffer;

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
    // Opens a report in a new window through the report template, in the
    // module's session (SessionSource); without a report window maker
    // "没有安装报表处理模块！" and null.
    CKvarDoc* OpenReportDocument(const QString& path, bool fromDatabase, int nNo, const QString& sSubNo, bool readOnly);
    // The report-file dialog: opens each chosen file (read-only when its
    // box was checked); one that fails does not stop the others.
    void OnOpenReportFile();
    // Opens each file of a group's paths in its own report window, in
    // order; a path that names no file is shown and skipped.
    void OpenByGroup(const QStringList& paths);
    // The tree and the saved report's node, after a report was saved.
    static void ShowSavedReport(int nNo, const QString& sSubNo);

private:
    IReportTreeWindow* m_pTree = nullptr;
    // One handler per function; arguments and results as EvalFunction's.
    int DirFunc(CCaculateChild* calc, const QString& args, QString* value, int* type);
    int DirtFunc(CCaculateChild* calc, const QString& args, QString* value, int* type);
    int DirnFunc(CCaculateChild* calc, const QString& args, QString* value, int* type);
    int BbnaFunc(CCaculateChild* calc, const QString& args, QString* value, int* type);
    int ColFunc(CCaculateChild* calc, const QString& args, QString* value, int* type);
    int RowFunc(CCaculateChild* calc, const QString& args, QString* value, int* type);
    int HorzFunc(CCaculateChild* calc, const QString& args, QString* value, int* type);
    int VertFunc(CCaculateChild* calc, const QString& args, QString* value, int* type);
    int CharFunc(CCaculateChild* calc, const QString& args, QString* value, int* type);
    int GetFunc(CCaculateChild* calc, const QString& args, QString* value, int* type);
    int SumCountFunc(CCaculateChild* calc, const QString& args, QString* value, int* type, bool sum);
    int PageFunc(CCaculateChild* calc, const QString& args, QString* value, int* type);
    int TotalPageFunc(CCaculateChild* calc, const QString& args, QString* value, int* type);
    // Adds the cells of a range of a report that pass the condition: their
    // numbers (sum) or their count. False with the error set in calc.
    bool SumRange(CCaculateChild* calc, double* total, const int first[2], const int last[2], const QString& report,
                  const QString& condition, bool sum);
};
