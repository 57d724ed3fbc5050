#pragma once

#include "core/session/operator.h"

#include <QList>

// Operators in load order.
class COperatorArray : public QList<COperator>
{
public:
    // Index of the first record whose number equals the text exactly; 0 when
    // there is none, so a missing number reads as the first record.
    int IndexOfNumber(const QString& number) const;
};
