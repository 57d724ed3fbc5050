#pragma once

#include <QString>

// One account set of the list: the unit and supervisor of a year file and
// its path.
struct KvAccountSetRow
{
    QString unitName;
    QString supervisor;
    QString path;
};

// One operator of the operator list.
struct KvOperatorEntry
{
    QString number;
    QString name;
    QString Text() const { return number + QLatin1Char(' ') + name; }
};
