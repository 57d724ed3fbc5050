#pragma once

#include "core/app/app_services.h"

#include <QString>
#include <QStringList>

// Collects the operation-log lines the modules write while it lives, each
// as "<category>:<note>" (category = module * 100 + operation).
class LogLines
{
public:
    LogLines()
        : m_previous(AppServices::SetLogWriter([this](int module, int operation, const QString& note) {
              lines << QStringLiteral("%1:%2").arg(module * 100 + operation).arg(note);
          }))
    {
    }
    ~LogLines() { AppServices::SetLogWriter(m_previous); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    QStringList lines;

private:
    AppServices::LogWriter m_previous;
};
