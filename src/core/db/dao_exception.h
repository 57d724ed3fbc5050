#pragma once

#include <QString>

#include <stdexcept>

// A failure of the database engine or of a database file. Carries the engine's
// own message, which is what the user sees when a command ends on it.
class CDaoException : public std::runtime_error
{
public:
    explicit CDaoException(const QString& message, int code = 0);

    // The engine's message text.
    QString message() const { return m_message; }
    // The engine's (extended) result code, 0 when the failure is our own.
    int code() const { return m_code; }

private:
    QString m_message;
    int m_code;
};
