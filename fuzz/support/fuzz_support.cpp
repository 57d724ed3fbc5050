/*
 * Gives a target its application object, its folders and the file helpers that show what an input
 * changed. A target calls one of the Start functions first and then asks for fresh folders.
 * Snapshots taken before and after an input go to Differences, whose text Fail can print as it
 * ends the run.
 */
#include "fuzz_support.h"

#include "test_home.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Qt keeps referring to argc and argv as long as the application object lives, so they are statics
// and not locals.
int g_argc = 1;
char g_name[] = "kv_fuzz";
char* g_argv[] = {g_name, nullptr};

std::unique_ptr<QTemporaryDir>& Home()
{
    static std::unique_ptr<QTemporaryDir> home;
    return home;
}

void UseOwnHome()
{
    if (!Home())
        Home().reset(UseOwnHomeFolder());
}

} // namespace

namespace KvFuzz {

void StartCoreApplication()
{
    // The first application made stays: asking for a widget application after a core one changes
    // nothing.
    if (QCoreApplication::instance())
        return;
    UseOwnHome();
    // Never destroyed: at exit the other statics of Qt are gone already.
    new QCoreApplication(g_argc, g_argv);
}

void StartWidgetApplication()
{
    if (QCoreApplication::instance())
        return;
    UseOwnHome();
    // Qt picks its platform plugin while QApplication is constructed, so this must be set before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(g_argc, g_argv);
}

QString ScratchFolder()
{
    static QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/kv-fuzz-XXXXXX"));
    if (!scratch.isValid())
        Fail(QStringLiteral("no scratch folder"));
    return scratch.path();
}

QString FreshFolder(const QString& name)
{
    QDir dir(ScratchFolder() + QLatin1Char('/') + name);
    if (dir.exists())
        dir.removeRecursively();
    if (!QDir().mkpath(dir.path()))
        Fail(QStringLiteral("cannot make ") + dir.path());
    return dir.path();
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteFile(const QString& path, QByteArrayView bytes)
{
    QFile f(path);
    // A write that takes fewer bytes than given counts as a failure too.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes.data(), bytes.size()) == bytes.size();
}

QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    // Hidden and system entries are listed as well, so a leftover file with a leading dot still
    // shows up.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(name, ReadFile(dir.filePath(name)));
    return files;
}

QString Differences(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
{
    QStringList names;
    // Before {a, b} and after {b with other bytes, c} give "a (gone), b (changed), c (new)"; equal
    // snapshots give an empty text.
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key()))
            names << it.key() + QStringLiteral(" (gone)");
        else if (after.value(it.key()) != it.value())
            names << it.key() + QStringLiteral(" (changed)");
    }
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key()))
            names << it.key() + QStringLiteral(" (new)");
    return names.join(QStringLiteral(", "));
}

void Fail(const QString& message)
{
    std::fprintf(stderr, "kv_fuzz: %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    // abort raises SIGABRT, which libFuzzer reports as a crash; static destructors do not run, so
    // the scratch folder stays on disk.
    std::abort();
}

} // namespace KvFuzz
