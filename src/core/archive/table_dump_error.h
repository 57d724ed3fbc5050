#pragma once

#include <QString>

#include <stdexcept>

// An archive that cannot be read or written: a file that ends too early, a
// length or count the file cannot hold, a table or column list that does not
// fit the database, or a failed write to the file.
class CTableDumpError : public std::runtime_error
{
public:
    explicit CTableDumpError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
