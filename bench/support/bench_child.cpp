/*
 * Runs the benchmark's own program again as a child process, waits for it and splits what it
 * printed into figures.
 */
#include "bench_child.h"

#include <QProcess>

#include <cstdio>
#include <cstring>

namespace BenchChild {

bool IsChild(int argc, char** argv)
{
    return argc > 1 && std::strcmp(argv[1], "--child") == 0;
}

QStringList Run(const QString& self, const QStringList& arguments, int figures)
{
    QProcess p;
    p.start(self, QStringList{QStringLiteral("--child")} + arguments);
    p.waitForFinished(3600000);
    // Line ends and runs of blanks become single blanks first, so "12.5 30.1 7" with its line end
    // gives three figures.
    const QStringList f = QString::fromUtf8(p.readAllStandardOutput()).simplified().split(u' ', Qt::SkipEmptyParts);
    const QByteArray errors = p.readAllStandardError();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || f.size() != figures) {
        std::fprintf(stderr, "the run %s failed (%d): %s\n", qPrintable(arguments.join(u' ')), p.exitCode(),
                     errors.constData());
        return {};
    }
    // Warnings of a successful child are passed on.
    if (!errors.isEmpty())
        std::fprintf(stderr, "%s", errors.constData());
    return f;
}

} // namespace BenchChild
