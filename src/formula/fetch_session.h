#pragma once

#include <QString>

class CDaoDatabase;

// What the application evaluator needs of the data-file session: the open
// year file, its year and the logged-in operator. Unless another is
// installed (tests do), the application object's session answers.
class IFetchSession
{
public:
    virtual ~IFetchSession() = default;
    // The open year file's database, or null when none is open.
    virtual CDaoDatabase* YearDatabase() = 0;
    virtual int Year() = 0;
    virtual QString OperatorName() = 0;
};

// The installed session, else the application's.
IFetchSession* FetchSession();
// Installs a session (not owned); null removes it. Returns the previous one.
IFetchSession* SetFetchSession(IFetchSession* session);
