#pragma once

#include "fuzz_cpu_clock.h"
#include "fuzz_input.h"
#include "fuzz_sink.h"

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

} // namespace KvFuzz

// Defines the target's LLVMFuzzerTestOneInput around the body that follows
// (a function of data and size returning nothing), with the processor-time
// limit of one input. The body can be called as KvFuzzOneInput.
#define KV_FUZZ_TARGET(data, size)                                                                                     \
    static void KvFuzzOneInput(const uint8_t* data, size_t size);                                                      \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)                                            \
    {                                                                                                                  \
        const KvFuzz::CpuClock clock;                                                                                  \
        KvFuzzOneInput(data, size);                                                                                    \
        clock.Check();                                                                                                 \
        return 0;                                                                                                      \
    }                                                                                                                  \
    static void KvFuzzOneInput(const uint8_t* data, size_t size)

// For a target whose every input makes and drops whole databases: the
// AddressSanitizer keeps 16 MB of freed memory from reuse instead of 256 MB.
// With the larger quarantine nearly every allocation of such an input lands
// on a fresh page, and the page faults cost three times the input's own work;
// memory used again soon after it was freed is still caught.
#define KV_FUZZ_SMALL_QUARANTINE()                                                                                     \
    extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

#define KV_FUZZ_CHECK(cond, message)                                                                                   \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            KvFuzz::Fail(QStringLiteral(__FILE__ ":%1: %2: ").arg(__LINE__).arg(QStringLiteral(#cond)) + (message));   \
    } while (0)
