#pragma once

#include "core/db/dao_database.h"
#include "formula/fetch_session.h"

#include <QString>

// The session the fetch functions ask for the year file, the year and the
// operator: a year file of the test's own, installed while it lives.
class FakeFetchSession : public IFetchSession
{
public:
    FakeFetchSession() { m_previous = SetFetchSession(this); }
    ~FakeFetchSession() override { SetFetchSession(m_previous); }
    FakeFetchSession(const FakeFetchSession&) = delete;
    FakeFetchSession& operator=(const FakeFetchSession&) = delete;
    CDaoDatabase* YearDatabase() override { return db; }
    int Year() override { return year; }
    QString OperatorName() override { return operatorName; }

    CDaoDatabase* db = nullptr;
    int year = 2001;
    QString operatorName = QStringLiteral("张三");

private:
    IFetchSession* m_previous = nullptr;
};
