/*
 * Keeps the message twice: as UTF-8 for what(), as QString for message().
 */
#include "core/db/dao_exception.h"

CDaoException::CDaoException(const QString& message, int code)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_code(code)
{
}
