#pragma once

#include "core/app/message_sink.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>

#include <cstddef>
#include <cstdint>

// What the fuzz targets share. A target is one file holding
// LLVMFuzzerTestOneInput (and, when it prepares something once,
// LLVMFuzzerInitialize); it calls the program's own entry point on the
// input exactly as the program does, in a scratch folder of the run.
namespace KvFuzz {

// The application object of the run, made once: a core application, or a
// widget application on the offscreen platform. The run gets a home folder
// of its own, so the user's settings are never read or written.
void StartCoreApplication();
void StartWidgetApplication();

// A folder of the run's own, removed when the run ends.
QString ScratchFolder();
// A fresh, empty folder inside the scratch folder.
QString FreshFolder(const QString& name);

QByteArray ReadFile(const QString& path);
// Writes the bytes, replacing the file; false when it cannot.
bool WriteFile(const QString& path, QByteArrayView bytes);
// Every file of a folder (not its subfolders) with its bytes.
QMap<QString, QByteArray> Snapshot(const QString& folder);
// The file names on which two snapshots differ, joined for a message.
QString Differences(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after);

// Ends the run with the message: the fuzzer keeps the input as a crash.
[[noreturn]] void Fail(const QString& message);

// The processor time of one input: more than one second (the environment's
// KV_FUZZ_CPU_SECONDS) ends the run as a hang. Processor time, not the
// time on the clock, so that a busy machine does not make a hang of a
// fast input; libFuzzer's -timeout still ends one that never returns.
class CpuClock
{
public:
    CpuClock();
    void Check() const;

private:
    double m_start;
};

// Takes the next byte off the front of the input (0 when it is empty).
struct Input
{
    const uint8_t* data;
    size_t size;
    uint8_t Byte()
    {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
    QByteArrayView Rest() const { return {reinterpret_cast<const char*>(data), qsizetype(size)}; }
};

} // namespace KvFuzz

// A message sink that keeps no texts and answers every question the same
// way: Yes/Ok, or No/Cancel. Installs itself while it lives.
class CFuzzSink final : public IMessageSink
{
public:
    explicit CFuzzSink(bool yes = true);
    ~CFuzzSink() override;
    CFuzzSink(const CFuzzSink&) = delete;
    CFuzzSink& operator=(const CFuzzSink&) = delete;

    MsgAnswer Show(const KvMessage& message) override;
    void SetAnswerYes(bool yes) { m_yes = yes; }
    int Count() const { return m_count; }
    QString Last() const { return m_last; }

private:
    bool m_yes;
    int m_count = 0;
    QString m_last;
    IMessageSink* m_previous = nullptr;
};

// Defines the target's LLVMFuzzerTestOneInput around the body that follows
// (a function of data and size returning nothing), with the processor-time
// limit of one input. The body can be called as KvFuzzOneInput.
#define KV_FUZZ_TARGET(data, size)                                                                                \
    static void KvFuzzOneInput(const uint8_t* data, size_t size);                                                \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)                                      \
    {                                                                                                             \
        const KvFuzz::CpuClock clock;                                                                             \
        KvFuzzOneInput(data, size);                                                                               \
        clock.Check();                                                                                            \
        return 0;                                                                                                 \
    }                                                                                                             \
    static void KvFuzzOneInput(const uint8_t* data, size_t size)

#define KV_FUZZ_CHECK(cond, message)                                                                              \
    do {                                                                                                          \
        if (!(cond))                                                                                              \
            KvFuzz::Fail(QStringLiteral(__FILE__ ":%1: %2: ").arg(__LINE__).arg(QStringLiteral(#cond)) + (message)); \
    } while (0)
