/*
 * Turns the command line and environment into benchmark settings.
 */
#include "bench_args.h"

#include <QTemporaryDir>

#include <cstdlib>

namespace BenchArgs {

BookSizes Sizes(int argc, char** argv)
{
    return {argc > 1 ? std::atoi(argv[1]) : 100000, argc > 2 ? std::atoi(argv[2]) : 500000};
}

QString Folder(const QTemporaryDir& temp)
{
    // The temporary path is good only while temp lives.
    return qEnvironmentVariableIsSet("KV_BENCH_DIR") ? qEnvironmentVariable("KV_BENCH_DIR") : temp.path();
}

} // namespace BenchArgs
