#pragma once

#include "core/app/message_sink.h"

#include <functional>

// Shows every message to a hook while it lives, as the user sees it: what
// happens while it stands is what happens while the user reads it.
class CHookSink final : public IMessageSink
{
public:
    explicit CHookSink(std::function<MsgAnswer(const KvMessage&)> hook) : m_hook(std::move(hook))
    {
        m_previous = SetKvMessageSink(this);
    }
    ~CHookSink() override { SetKvMessageSink(m_previous); }
    CHookSink(const CHookSink&) = delete;
    CHookSink& operator=(const CHookSink&) = delete;

    MsgAnswer Show(const KvMessage& message) override { return m_hook(message); }

private:
    std::function<MsgAnswer(const KvMessage&)> m_hook;
    IMessageSink* m_previous = nullptr;
};
