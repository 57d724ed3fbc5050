#pragma once

namespace KvFuzz {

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

} // namespace KvFuzz
