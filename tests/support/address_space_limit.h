#pragma once

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#include <sys/resource.h>

// Lets the process take at most `extra` more bytes of address space while
// it lives, so that an allocation sized by a hostile count fails the test.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(qint64 extra)
    {
        getrlimit(RLIMIT_AS, &m_saved);
        QFile status(QStringLiteral("/proc/self/status"));
        status.open(QIODevice::ReadOnly);
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                m_used = line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
        rlimit small = m_saved;
        small.rlim_cur = rlim_t(m_used + extra);
        setrlimit(RLIMIT_AS, &small);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_saved); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    rlimit m_saved{};
    qint64 m_used = 0;
};
