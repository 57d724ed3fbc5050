#pragma once

#include <QString>

class CDaoDatabase;

// A data-file session that answers for every evaluator while it is
// installed, in place of the session each evaluator was given by its owner
// (CCaculateChild::SetSession): the open year file, its year and the
// logged-in operator. Tests install one; nothing is installed otherwise.
class IFetchSession
{
public:
    virtual ~IFetchSession() = default;
    // The open year file's database, or null when none is open.
    virtual CDaoDatabase* YearDatabase() = 0;
    virtual int Year() = 0;
    virtual QString OperatorName() = 0;
};

// The installed session, or null when none is.
IFetchSession* FetchSession();
// Installs a session (not owned); null removes it. Returns the previous one.
IFetchSession* SetFetchSession(IFetchSession* session);
