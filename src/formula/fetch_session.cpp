#include "formula/fetch_session.h"

#include "core/app/kv_app.h"
#include "core/session/kv_env.h"

namespace {

// The application's own session: the open year file of the application object.
class AppSession final : public IFetchSession
{
public:
    CDaoDatabase* YearDatabase() override
    {
        CKvApp* app = KvApp();
        return app ? app->GetEnv().GetDatabase() : nullptr;
    }
    int Year() override
    {
        CKvApp* app = KvApp();
        return app ? app->GetEnv().GetYear() : 0;
    }
    QString OperatorName() override
    {
        CKvApp* app = KvApp();
        return app ? app->GetEnv().GetOperatorName() : QString();
    }
};

IFetchSession* g_session = nullptr;

} // namespace

IFetchSession* FetchSession()
{
    static AppSession appSession;
    return g_session ? g_session : &appSession;
}

IFetchSession* SetFetchSession(IFetchSession* session)
{
    IFetchSession* previous = g_session;
    g_session = session;
    return previous;
}
