#pragma once

#include <QString>

class QTemporaryDir;

// What every benchmark takes from its command line and environment.
namespace BenchArgs {

struct BookSizes
{
    int small;
    int large;
};

// The goods-bill lines of the small and the large book: the first two
// arguments, else 100000 and 500000.
BookSizes Sizes(int argc, char** argv);
// The folder of the year files: $KV_BENCH_DIR when set, else the temporary
// folder.
QString Folder(const QTemporaryDir& temp);

} // namespace BenchArgs
