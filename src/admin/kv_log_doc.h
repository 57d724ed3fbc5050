#pragma once

#include "core/log/kv_log.h"
#include "forms/kv_doc.h"

#include <QString>
#include <QStringList>

class IFormFrameFactory;

// The operation-log browser: the lines of one task of the operation log as
// a read-only form (form kind 990). Opening it asks for the task in the
// operation-log query (IAdminUiServices::QueryLogTask); the task and the query's four filters are kept in the
// form's five query strings: [0] date, [1] machine, [2] operator,
// [3] operation, [4] task number.
class CKvLogDoc : public CKvDoc
{
public:
    // Column ids of the log form.
    enum Column {
        Year = 2, Month = 3, Day = 4, Date = 5, MonthDay = 6, Time = 7, HourMinute = 8, Hour = 9, Minute = 10,
        Second = 11, Operator = 20, Code = 21, OperationName = 22, Note = 23
    };

    // Makes this class the document of the log form kind; called before the
    // modules initialise.
    static void Install(IFormFrameFactory* frameFactory);

    void OnInitDocument() override;
    void SetDefaultFormName(CFormTemplate& t) override;
    void SetDefaultColumns(CFormTemplate& t) override;
    void SetDefaultHeadNotes(CFormTemplate& t) override;
    bool QueryCondition(int open) override;
    void LoadRows() override;

    // The shown text of a head or tail note field of the log form; false
    // when the framework's text stays.
    bool FormatNoteField(const QString& note, QString& words) const;

    const CKvLog& Task() const { return m_Task; }
    // The task the form shows the log of, as if opened on it.
    void SetTask(const CKvLog& task) { m_Task = task; }

private:
    CKvLog m_Task;
    // Date, machine, operator and operation filter.
    QStringList m_aFilters;
};
