#pragma once

#include "core/session/operator.h"

#include <QString>

// What the operation log needs of the data-file session: the open year file
// (empty path when none is open), its year and the logged-in operator.
struct KvLogSessionInfo
{
    QString yearFilePath;
    int year = 0;
    QString operatorNo;
    QString operatorName;

    // The operator as the log names him, e.g. 管理员(101).
    QString OperatorLogName() const { return COperator::DisplayName(operatorName, operatorNo); }
};
