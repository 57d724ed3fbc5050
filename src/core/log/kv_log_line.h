#pragma once

#include <QString>

// One line of the operation log (a KvLog row) as the log viewer reads it.
class CKvLogLine
{
public:
    CKvLogLine() = default;
    virtual ~CKvLogLine() = default;
    CKvLogLine(const CKvLogLine&) = default;
    CKvLogLine& operator=(const CKvLogLine&) = default;

    long nTask = 0;
    QString sOp;
    QString sT;
    long nTaskID = 0;   // category: module id × 100 + operation
    QString sOpName;    // the category's operation name
    QString sNote;
};
