#pragma once

#include <QStringList>

// A list of texts that is copied and assigned by value.
class CStringArrayEx : public QStringList
{
public:
    CStringArrayEx() = default;
    CStringArrayEx(const QStringList& other) : QStringList(other) {}

    void CopyFrom(const CStringArrayEx& other) { QStringList::operator=(other); }
    // Every element becomes empty text; the size stays.
    void ClearAll()
    {
        for (QString& s : *this)
            s.clear();
    }
};
