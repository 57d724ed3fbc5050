#pragma once

#include <QString>
#include <QStringList>

// A benchmark that measures in processes of its own (a memory figure is a
// process's own, a peak too) runs itself again with "--child" and the
// child's arguments; the child prints its figures on one line.
namespace BenchChild {

// Whether this process is such a child: argv[1] is "--child".
bool IsChild(int argc, char** argv);
// The child's figures, blank-separated; empty (and the child's errors on
// stderr) when it failed or printed another number of them.
QStringList Run(const QString& self, const QStringList& arguments, int figures);

} // namespace BenchChild
