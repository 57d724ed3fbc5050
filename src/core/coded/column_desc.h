#pragma once

#include <QString>

// The rules of one column of a coded record, used when the record is
// validated before it is stored.
class CColumnDesc
{
public:
    // caption: the column's name in messages; mask: an input mask (empty: no
    // check); limit, limit2: the mask's two limits; allowEmpty: nonzero when
    // an empty text value is accepted.
    void Set(const QString& caption, const QString& mask, int limit = 0, int limit2 = 0, int allowEmpty = 1);

    QString name;    // column name (filled by the record)
    QString caption;
    QString text;    // the value as text (filled while validating)
    QString mask;
    int allowEmpty = 1;
    int limit = 0;
    int limit2 = 0;
    int width = 0;   // most characters of a text value, the column's declared width (0: none)
};
