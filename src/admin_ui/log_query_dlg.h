#pragma once

#include "admin/log_task_filter.h"
#include "core/log/kv_log.h"
#include "ui/dialog/kv_dlg.h"

class CLogTaskList;
class QComboBox;

// The operation-log query "操作日志": the tasks of the log narrowed by
// date, machine, operator and operation; deleting tasks; choosing the task
// the log browser shows.
class CLogQueryDlg : public CKvDlg
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 859;

    CLogQueryDlg(const CKvLog& task, const QString& date, const QString& computer, const QString& op,
                 const QString& operation, QWidget* parent = nullptr);

    // After a choice: the chosen task number and the filters.
    int ChosenTask() const { return int(m_Task.nTask); }
    QStringList Filters() const;

    bool CheckInput() override;

    // Deletes the selected tasks (the list's delete command).
    void DeleteSelected();
    // The list's rows and selection, for the callers and tests.
    CLogTaskList* TaskList() const { return m_pList; }
    QComboBox* Combo(int id) const;

    // Runs the dialog for the log browser (IAdminUiServices::QueryLogTask).
    static bool Run(CKvLog& task, QStringList& filters);

protected:
    void OnInitDialog() override;

private:
    void Fill();
    void ReloadTasks();
    void FillDays();
    void FillOperations();
    static void Show(QComboBox* box, const QStringList& items, const QString& value);
    void OnChosen(QComboBox* box);

    CKvLog m_Task;
    CLogTaskFilter m_Filter;
    CLogTaskList* m_pList = nullptr;
    QComboBox* m_pYear = nullptr;
    QComboBox* m_pMonth = nullptr;
    QComboBox* m_pDay = nullptr;
    QComboBox* m_pComputer = nullptr;
    QComboBox* m_pOperator = nullptr;
    QComboBox* m_pOperation = nullptr;
    QComboBox* m_pModule = nullptr;
};
