#pragma once

#include <QString>
#include <QVariantList>

// A table that refers to a catalogue code, with the condition that selects
// the rows referring to one record's code or to a code below it. The
// condition is complete with its "Where " word; its values are bound, in
// order, from params.
struct CKvReference
{
    QString table;
    QString where;
    QVariantList params;
};
