/*
 * Asks the system for the computer's name, cut to length, and for the account name of the
 * process's effective user.
 */
#include "core/sys/host_names.h"

#include "core/text/gbk.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

QString GetComputerNameText()
{
    return Gbk::Left(QSysInfo::machineHostName(), 15);
}

QString GetUserNameText()
{
    const passwd* pw = getpwuid(geteuid());
    if (!pw || !pw->pw_name)
        return QString();
    // Copied at once, as a later getpwuid call may overwrite the entry.
    return QString::fromLocal8Bit(pw->pw_name);
}
