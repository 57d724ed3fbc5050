#pragma once

#include <QString>

// One check topic of the data-relation check: a formula whose value is zero
// when the data it relates agree. Kept as a row of the year file's parameter
// table in group 9005 (item = number, caption = topic, value = formula).
struct CDataCheckTopic
{
    int number = 0;
    QString topic;
    QString formula;
};

// The check state of a topic, shown as the row's icon.
enum DataCheckState : int {
    DATA_CHECK_NOT_RUN = 0,
    DATA_CHECK_FAILED = 1,
    DATA_CHECK_BALANCED = 2,
    DATA_CHECK_UNBALANCED = 3,
};
