/*
 * Searches the list from the front; an empty list gives 0 too, so check for records before using
 * the index.
 */
#include "core/session/operator_array.h"

int COperatorArray::IndexOfNumber(const QString& number) const
{
    for (int i = 0; i < size(); ++i)
        if (at(i).m_sNumber == number)
            return i;
    return 0;
}
