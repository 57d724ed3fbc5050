#pragma once

#include <QString>

#include <ostream>

// Lets test failures show texts readably instead of as raw bytes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
