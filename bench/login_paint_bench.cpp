// Starting the program to the first paint of its login form, beside a bare
// Qt program (login_paint_bare) showing a dialog of the form's size and
// widgets with the same texts, so that both pay the first load of a
// Chinese font. Each start is a process of its own, timed from just before
// the benchmark starts it to the end of the dialog's first paint; both run
// on the offscreen platform and on one processor. The program starts as main starts it, with its
// settings in a folder of the benchmark that remembers an account-set
// login on a small generated book, so the form probes and lists it.
//
//   login_paint_bench [rounds]   (default 7, at least 5)
//
// The book and the settings go to $KV_BENCH_DIR when set, else to a
// temporary folder; a child alone (for a profiler) runs as
//   login_paint_bench --child time <that folder>/login-settings
#include "bench_args.h"
#include "bench_book.h"
#include "bench_first_paint.h"
#include "bench_interleave.h"
#include "bench_offscreen.h"
#include "bench_timing.h"

#include "core/app/identity.h"
#include "core/app/message_sink.h"
#include "core/app/user_settings.h"
#include "core/session/kv_env.h"
#include "product/kvon_app.h"
#include "startup/kv_startup.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/qt_message_sink.h"
#include "ui/login/open_data_file_dlg.h"
#include "ui/sys/qt_translations.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <sched.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The texts the form shows that come from the book: the bare dialog is
// given them.
QStringList FormTexts(const COpenDataFileDlg& form)
{
    return {form.FolderEdit()->text(), form.YearBox()->currentText(), form.AccountSetList()->ItemText(0, 0),
            form.OperatorBox()->currentText()};
}

// One start of the program with its settings in folder, as main starts it,
// to the login form's first paint; the form is then cancelled, which ends
// the program. Prints the time of the paint and the digest of the form, or
// with texts the form's texts from the book, one a line.
int RunProgram(char* program, const QString& folder, bool texts)
{
    KvUseChineseSystemLocale();
    BenchUseOffscreenPlatform();
    int argc = 1;
    char* argv[] = {program, nullptr};
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(KvIdentity::InternalName);
    QApplication::setOrganizationName(QStringLiteral("RoVuruv"));
    KvInstallQtTranslations();
    CQtMessageSink sink;
    SetKvMessageSink(&sink);
    CKvonApp app;
    SetKvApp(&app);
    KvUserSettings::SetFilePath(folder + QStringLiteral("/Kvon.ini"));
    KvInstallWidgets();

    bool painted = false;
    BenchFirstPaint::CWatch watch(
        [](QWidget* w) { return w->inherits("COpenDataFileDlg"); },
        [&painted, texts](double at, QWidget* window) {
            painted = true;
            if (texts)
                std::printf("%s\n", qPrintable(FormTexts(*static_cast<COpenDataFileDlg*>(window)).join(u'\n')));
            else
                std::printf("%.6f %.6f %s\n", at, BenchFirstPaint::ProcessCpu(),
                                                      BenchFirstPaint::Look(window).constData());
            std::fflush(stdout);
            window->close();
        });
    qapp.installEventFilter(&watch);
    KvStartupOptions o;
    o.settingsFile = folder + QStringLiteral("/Kvon.PST");
    o.dataHome = folder + QStringLiteral("/data");
    o.programPath = QStringLiteral("/usr/bin/kvon");
    KvInitInstance(app, {QStringLiteral("kvon")}, o);
    SetKvApp(nullptr);
    SetKvMessageSink(nullptr);
    return painted ? 0 : 1;
}

// One start of a process to its first paint.
struct Start
{
    double wall = -1; // seconds from just before the start to the paint; -1 when it failed
    double cpu = 0;   // the CPU seconds the process had used by then
    QByteArray look;  // the digest of what it painted
};

// The processor both sides start on: the last this benchmark may use. On a
// virtual machine the processors' speeds drift apart for seconds at a time;
// on one processor the sides taking turns meet the same speed.
int SharedProcessor()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return -1;
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu)
        if (CPU_ISSET(cpu, &allowed))
            return cpu;
    return -1;
}

Start TimeStart(const QString& executable, const QStringList& arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    static const int cpu = SharedProcessor();
    if (cpu >= 0)
        p.setChildProcessModifier([] {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof one, &one);
        });
    const double start = BenchFirstPaint::Now();
    p.start(executable, arguments);
    p.waitForFinished(120000);
    const QList<QByteArray> f = p.readAllStandardOutput().simplified().split(' ');
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || f.size() != 3) {
        std::fprintf(stderr, "%s failed (%d): %s\n", qPrintable(QFileInfo(executable).fileName()), p.exitCode(),
                     p.readAllStandardError().constData());
        return {};
    }
    return {f[0].toDouble() - start, f[1].toDouble(), f[2]};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--child")
        return RunProgram(argv[0], QString::fromLocal8Bit(argv[3]), std::string(argv[2]) == "texts");
    const int rounds = std::max(argc > 1 ? std::atoi(argv[1]) : 7, 5);

    QTemporaryDir temp;
    const QString folder = BenchArgs::Folder(temp);
    const QString root = folder + QStringLiteral("/朔禾岚数据");
    BenchBook::Spec spec;
    spec.billLines = 2000;
    spec.items = 200;
    spec.parties = 50;
    const QString book = BenchBook::Kept(root, QStringLiteral("总店"), spec);
    const QString settings = folder + QStringLiteral("/login-settings");
    QDir().mkpath(settings);
    KvUserSettings::SetFilePath(settings + QStringLiteral("/Kvon.ini"));
    CKvEnv::SaveLoginSettings(book, QStringLiteral("101"), KvIdentity::InternalName, KvIdentity::Version, root, 0, 0);

    const QString self = QString::fromLocal8Bit(argv[0]);
    const QString bare = QFileInfo(self).dir().filePath(QStringLiteral("login_paint_bare"));
    // The first start makes the settings database and gives the texts the
    // bare dialog shows; it is not timed.
    QProcess first;
    first.start(self, {QStringLiteral("--child"), QStringLiteral("texts"), settings});
    first.waitForFinished(120000);
    const QStringList texts = QString::fromUtf8(first.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (first.exitCode() != 0 || texts.size() != 4) {
        std::fprintf(stderr, "the program's first start failed: %s\n", first.readAllStandardError().constData());
        return 1;
    }
    const QStringList programArgs{QStringLiteral("--child"), QStringLiteral("time"), settings};
    const QByteArray look = TimeStart(bare, texts).look; // the bare program's files read once too
    bool failed = false;
    std::vector<double> cpu[2];
    const auto side = [&](int which, const QString& executable, const QStringList& arguments) {
        return [&, which, executable, arguments] {
            const Start s = TimeStart(executable, arguments);
            if (s.wall < 0 || s.look != look) {
                if (s.wall >= 0)
                    std::fprintf(stderr, "the bare dialog does not show what the login form shows (%s, %s)\n",
                                 s.look.constData(), look.constData());
                failed = true;
            }
            cpu[which].push_back(s.cpu);
            return s.wall;
        };
    };
    const std::vector<std::vector<double>> runs =
        BenchTiming::InterleavedRuns(rounds, {side(0, self, programArgs), side(1, bare, texts)});
    if (failed)
        return 1;
    const auto row = [](const char* what, const std::vector<double>& program, const std::vector<double>& raw) {
        const double p = BenchTiming::Median(program);
        const double r = BenchTiming::Median(raw);
        double worst = 0;
        for (size_t i = 0; i < program.size() && i < raw.size(); ++i)
            if (raw[i] > 0)
                worst = std::max(worst, program[i] / raw[i]);
        const double paired = BenchTiming::MedianRatio(program, raw);
        std::printf("%-34s %8.1f ms %8.1f ms %7.2f %7.2f %7.2f   %s\n", what, p * 1000, r * 1000, p / r, paired,
                    worst, paired < 1.5 ? "paired under 1.5: met" : "paired under 1.5: NOT MET");
    };
    std::printf("Start to the login form's first paint, each start a process of its own on the offscreen platform, "
                "beside a bare Qt program showing a dialog of the same size and texts; median of %d runs taking "
                "turns, every start on processor %d\n\n",
                rounds, SharedProcessor());
    std::printf("%-34s %11s %11s %7s %7s %7s   %s\n", "", "program", "bare Qt", "ratio", "paired", "worst", "goal");
    row("start to the login form's paint", runs[0], runs[1]);
    row("  its CPU time (leaves out load)", cpu[0], cpu[1]);
    std::printf("\n(ratio: of the medians; paired: the median of each round's ratio, the run's figure; worst: the "
                "largest round's ratio)\n");
    return 0;
}
