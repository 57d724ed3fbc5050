// Opening a year file: the input is the file. The program's login opens it
// as a file named on the command line is opened (the one probe, the login
// form's model choosing the first operator, the login checks), then starts
// the session with every module's steps.
#include "fuzz_support.h"
#include "fuzz_year_file.h"

namespace {
CFuzzYearFile* g_year = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KvFuzz::StartCoreApplication();
    CFuzzSink sink;
    g_year = new CFuzzYearFile(QStringLiteral("year_file"));
    return 0;
}

KV_FUZZ_TARGET(data, size)
{
    CFuzzSink sink;
    g_year->PutFile(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    g_year->Login();
    g_year->App().GetEnv().Close();
}
