#include "core/db/scratch_file.h"
#include "core/session/kv_env.h"
#include "temp_dir.h"
#include "year_file_builder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList ScratchEntries(const TempDir& d)
{
    QStringList names = QDir(d.path()).entryList({QStringLiteral("*.kvtmp*")}, QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

void Fill(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("half a year file");
}

} // namespace

TEST(ScratchFile, FilesOfAKilledProgramGoAtTheNextStartAndThoseStillHeldStay)
{
    TempDir d;
    const QString year = d.file(QStringLiteral("2005.chd"));
    YearFileBuilder::Build(year, 2005, {{QStringLiteral("101"), QVariant()}});
    const QString prefix = year + QLatin1Char('.');

    // A program that still builds its file, and this one.
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t running = fork();
    ASSERT_GE(running, 0);
    if (running == 0) {
        close(ready[0]);
        close(release[1]);
        CScratchFile scratch(prefix);
        Fill(scratch.Path());
        char c = 0;
        (void)!write(ready[1], "x", 1);
        (void)!read(release[0], &c, 1);
        _exit(0); // ends without cleaning up, as a killed program would
    }
    close(ready[1]);
    close(release[0]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    CScratchFile own(prefix);
    ASSERT_TRUE(own.IsLocked());
    Fill(own.Path());
    const QStringList before = ScratchEntries(d);
    ASSERT_EQ(before.size(), 4);

    // A program killed while it builds its file.
    const pid_t killed = fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        CScratchFile scratch(prefix);
        Fill(scratch.Path());
        QFile(scratch.Path() + QStringLiteral("-journal")).open(QIODevice::WriteOnly);
        raise(SIGKILL);
        _exit(1);
    }
    waitpid(killed, nullptr, 0);
    QStringList left = ScratchEntries(d);
    for (const QString& name : before)
        left.removeOne(name);
    ASSERT_EQ(left.size(), 3) << left.join(u' ').toStdString(); // the file, its journal and its lock

    ASSERT_EQ(ScratchEntries(d).size(), 7);

    // The next start removes only what no running program holds.
    CKvEnv env;
    ASSERT_TRUE(env.Open(year, QStringLiteral("101"), false, QStringLiteral("chd")));
    EXPECT_EQ(ScratchEntries(d), before);
    EXPECT_TRUE(QFile::exists(own.Path()));

    // Once the other program is gone, its file goes with the next scratch file.
    close(release[1]);
    waitpid(running, nullptr, 0);
    close(ready[0]);
    {
        CScratchFile next(prefix);
        Fill(next.Path());
        const QStringList kept = ScratchEntries(d);
        EXPECT_EQ(kept.size(), 4) << kept.join(u' ').toStdString(); // this program's two files and locks
    }
    EXPECT_EQ(ScratchEntries(d).size(), 2);
    EXPECT_TRUE(QFile::exists(own.Path()));
}
