/*
 * Lets the user narrow the tasks of the operation log, delete some of them and choose one.
 * m_Filter holds the criteria, while the combo boxes and the list only display them. A choice in a
 * box goes through OnChosen to the filter, and if that reports a change, ReloadTasks reads the
 * list again from the log database. CheckInput stores the chosen number in m_Task, and after an
 * accepted dialog Run copies it and the filters back to the caller.
 */
#include "admin_ui/log_query_dlg.h"

#include "admin_ui/log_task_list.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>

namespace {
// Control numbers; written in decimal they become the object names by which Combo finds a box.
constexpr int kYear = 1065, kMonth = 1001, kDay = 1066, kComputer = 1067, kOperator = 1068, kOperation = 1069,
              kModule = 1070;
} // namespace

CLogQueryDlg::CLogQueryDlg(const CKvLog& task, const QString& date, const QString& computer, const QString& op,
                           const QString& operation, QWidget* parent)
    : CKvDlg(kDialogId, parent)
    , m_Task(task)
    , m_Filter(date, computer, op, operation)
{
    setWindowTitle(QStringLiteral("操作日志"));
    auto* grid = new QGridLayout(this);
    auto combo = [this](int id) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::number(id));
        box->setEditable(false);
        // activated is sent when the user picks an item, not by setCurrentIndex, so Show can fill
        // a box without starting OnChosen.
        connect(box, qOverload<int>(&QComboBox::activated), this, [this, box] { OnChosen(box); });
        return box;
    };
    m_pYear = combo(kYear);
    m_pMonth = combo(kMonth);
    m_pDay = combo(kDay);
    m_pComputer = combo(kComputer);
    m_pOperator = combo(kOperator);
    m_pOperation = combo(kOperation);
    m_pModule = combo(kModule);
    grid->addWidget(m_pYear, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("年"), this), 0, 1);
    grid->addWidget(m_pMonth, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("月"), this), 0, 3);
    grid->addWidget(m_pDay, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("日"), this), 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("机器名:"), this), 1, 0);
    grid->addWidget(m_pComputer, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("操 作 员："), this), 1, 3);
    grid->addWidget(m_pOperator, 1, 4, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("软件模块："), this), 2, 0);
    grid->addWidget(m_pModule, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("操作模块："), this), 2, 3);
    grid->addWidget(m_pOperation, 2, 4, 1, 2);

    m_pList = new CLogTaskList(this);
    m_pList->Init();
    m_pList->AddTaskColumns();
    m_pList->m_onOpen = [this] { accept(); };
    m_pList->m_onDelete = [this] { DeleteSelected(); };
    grid->addWidget(m_pList, 3, 0, 1, 6);

    auto* open = new QPushButton(QStringLiteral("打开(&S)"), this);
    auto* close = new QPushButton(QStringLiteral("关闭(&X)"), this);
    grid->addWidget(open, 4, 4);
    grid->addWidget(close, 4, 5);
    SetOkButton(open);
    connect(open, &QPushButton::clicked, this, &CLogQueryDlg::accept);
    connect(close, &QPushButton::clicked, this, &CLogQueryDlg::reject);
}

QComboBox* CLogQueryDlg::Combo(int id) const
{
    return findChild<QComboBox*>(QString::number(id));
}

QStringList CLogQueryDlg::Filters() const
{
    // The order must match the constructor's arguments and the indexes in Run. The module is not
    // among the values handed back.
    return {m_Filter.m_sDate, m_Filter.m_sComputer, m_Filter.m_sOperator, m_Filter.m_sOperation};
}

void CLogQueryDlg::OnInitDialog()
{
    CKvDlg::OnInitDialog();
    Fill();
}

void CLogQueryDlg::Fill()
{
    ReloadTasks();
    // Needs the rows that ReloadTasks has just added. If the filter leaves the caller's task out,
    // this loop selects nothing.
    for (int row = 0; row < m_pList->ItemCount(); ++row)
        if (m_pList->TaskAt(row) == m_Task.nTask)
            m_pList->SelectRow(row);
    Show(m_pYear, CLogTaskFilter::YearList(QDate::currentDate().year()), m_Filter.Year());
    Show(m_pMonth, CLogTaskFilter::MonthList(), m_Filter.Month());
    FillDays();
    CKvApp* app = KvApp();
    CDaoDatabase* log = app ? app->GetLogDatabase() : nullptr;
    QStringList names;
    if (log)
        CKvLog::LoadComputerNames(names, log);
    // The blank first item is what an empty filter value matches in Show. Without a log database
    // it is the only item.
    Show(m_pComputer, QStringList{QString()} + names, m_Filter.m_sComputer);
    // The same list goes to both loaders, so the computer names must be gone before the operators
    // are read.
    names.clear();
    if (log)
        CKvLog::LoadOperatorNames(names, log);
    Show(m_pOperator, QStringList{QString()} + names, m_Filter.m_sOperator);
    if (app)
        Show(m_pModule, CLogTaskFilter::ModuleList(*app), m_Filter.m_sModule);
    FillOperations();
}

void CLogQueryDlg::Show(QComboBox* box, const QStringList& items, const QString& value)
{
    box->clear();
    box->addItems(items);
    int found = -1;
    for (int i = 0; i < items.size() && found < 0; ++i)
        if (value.isEmpty() ? items[i].isEmpty() : items[i].startsWith(value))
            found = i;
    box->setCurrentIndex(found);
}

void CLogQueryDlg::FillDays()
{
    // Year and month decide which days exist, so OnChosen calls this again whenever one of them
    // changes.
    const QStringList days = m_Filter.DayList();
    Show(m_pDay, days, m_Filter.Day());
}

void CLogQueryDlg::FillOperations()
{
    if (CKvApp* app = KvApp())
        Show(m_pOperation, m_Filter.OperationList(*app), m_Filter.m_sOperation);
}

void CLogQueryDlg::OnChosen(QComboBox* box)
{
    m_pList->setFocus();
    const QString text = box->currentText();
    bool changed = false;
    if (box == m_pYear) {
        // The assignment inside the condition is intended: the answer decides about the day list
        // here and about the reload at the end.
        if ((changed = m_Filter.ChooseYear(text)))
            FillDays();
    } else if (box == m_pMonth) {
        if ((changed = m_Filter.ChooseMonth(text)))
            FillDays();
    } else if (box == m_pDay) {
        changed = m_Filter.ChooseDay(text);
    } else if (box == m_pComputer) {
        changed = m_Filter.ChooseComputer(text);
    } else if (box == m_pOperator) {
        changed = m_Filter.ChooseOperator(text);
    } else if (box == m_pOperation) {
        changed = m_Filter.ChooseOperation(text);
    } else if (box == m_pModule) {
        if ((changed = m_Filter.ChooseModule(text)))
            FillOperations();
    }
    if (changed)
        ReloadTasks();
}

void CLogQueryDlg::ReloadTasks()
{
    // The selection is kept by task number and must be read before the rows are deleted, since
    // rows shift. If task 9 was selected in row 2 and task 7 above it is gone, task 9 is selected
    // again in row 1.
    const QList<int> selected = m_pList->SelectedTasks();
    m_pList->DeleteAllItems();
    CKvApp* app = KvApp();
    // Without an application the list stays empty.
    if (!app)
        return;
    for (const LogTaskRow& r : m_Filter.LoadTasks(app->GetLogDatabase())) {
        m_pList->AddRow({QString::number(r.nTask), r.sStart, r.sComputer, r.sUser}, 0);
        if (selected.contains(r.nTask))
            m_pList->SelectRow(m_pList->ItemCount() - 1);
    }
    m_pList->setFocus();
}

void CLogQueryDlg::DeleteSelected()
{
    CKvApp* app = KvApp();
    if (!app || m_pList->ItemCount() == 0)
        return;
    const QList<int> rows = m_pList->GetSelectedIndexes();
    // Remembered before the reload, so that the selection can return to the same place; -1 means
    // that nothing was selected.
    const int first = rows.isEmpty() ? -1 : rows.first();
    const int current = int(app->GetLogTask().nTask);
    const LogTaskDeletion d = CLogTaskFilter::DeleteTasks(m_pList->SelectedTasks(), current, app->GetLogDatabase());
    if (d.keptCurrent)
        KvMessageBox(QStringLiteral("不能删除当前任务！"));
    if (!d.deleted.isEmpty()) {
        // ReloadTasks selects the earlier tasks again, so the selection is cleared first to let
        // the code below choose the row.
        m_pList->ClearSelection();
        ReloadTasks();
        // The row that moved up is selected: if rows 2 and 3 of six are deleted, row 2 now shows
        // the former row 4. If the deletion reached the end of the list, there is no such row and
        // this step is skipped.
        if (first >= 0 && first < m_pList->ItemCount()) {
            m_pList->CurrentView()->scrollTo(m_pList->Model()->index(first, 0));
            m_pList->SelectRow(first);
        }
    }
    // Points the user to the task that was kept, also when nothing was deleted and the list was
    // not reloaded.
    if (d.keptCurrent) {
        for (int row = 0; row < m_pList->ItemCount(); ++row)
            if (m_pList->TaskAt(row) == current)
                m_pList->SelectRow(row);
    }
}

bool CLogQueryDlg::CheckInput()
{
    m_pList->setFocus();
    const QList<int> selected = m_pList->SelectedTasks();
    // With no task or several selected, m_Task keeps its old number and the input is refused.
    if (selected.size() != 1)
        return false;
    m_Task.nTask = selected.first();
    return true;
}

bool CLogQueryDlg::Run(CKvLog& task, QStringList& filters)
{
    // Pads a short list so that indexes 0 to 3 exist. The padding stays in the caller's list even
    // if the dialog is cancelled.
    while (filters.size() < 4)
        filters.append(QString());
    CLogQueryDlg dlg(task, filters[0], filters[1], filters[2], filters[3]);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    task.nTask = dlg.ChosenTask();
    filters = dlg.Filters();
    return true;
}
