#pragma once

#include "core/app/message_sink.h"

// While it lives, every message goes on to the sink that was in place, and
// the watch notes whether the user answered a question with Cancel: a
// command that stopped can tell whether the user chose to stop it.
class CCancelWatch final : public IMessageSink
{
public:
    CCancelWatch();
    ~CCancelWatch() override;
    CCancelWatch(const CCancelWatch&) = delete;
    CCancelWatch& operator=(const CCancelWatch&) = delete;

    MsgAnswer Show(const KvMessage& message) override;

    bool Cancelled() const { return m_cancelled; }

private:
    IMessageSink* m_previous;
    bool m_cancelled = false;
};
