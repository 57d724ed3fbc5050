/*
 * Counts file changes down to a chosen one, with a counter and a flag shared by all threads.
 */
#include "core/path/file_steps.h"

#include <QFile>

#include <atomic>

namespace {
// Steps still allowed before the stop; 0: no stop.
std::atomic<int> g_left{0};
std::atomic<bool> g_stopped{false};
} // namespace

bool CFileSteps::Take()
{
    if (g_stopped.load(std::memory_order_relaxed))
        return false;
    int left = g_left.load(std::memory_order_relaxed);
    while (left > 0 && !g_left.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
    }
    // left is the count before this call: 0 means no stop is set, 1 that this step is the chosen
    // one. After StopAt(3), two calls answer true and the third false.
    if (left != 1)
        return true;
    g_stopped.store(true, std::memory_order_relaxed);
    return false;
}

bool CFileSteps::Remove(const QString& path)
{
    return Take() && QFile::remove(path);
}

void CFileSteps::StopAt(int k)
{
    g_stopped.store(false, std::memory_order_relaxed);
    g_left.store(k > 0 ? k : 0, std::memory_order_relaxed);
}

bool CFileSteps::Stopped()
{
    return g_stopped.load(std::memory_order_relaxed);
}
