/*
 * Stands in for the message display: counts each message, keeps the last text and answers at once.
 */
#include "fuzz_sink.h"

CFuzzSink::CFuzzSink(bool yes) : m_yes(yes)
{
    m_previous = SetKvMessageSink(this);
}

CFuzzSink::~CFuzzSink()
{
    // Puts back the sink found at construction, so nested sinks must end in reverse order.
    SetKvMessageSink(m_previous);
}

MsgAnswer CFuzzSink::Show(const KvMessage& message)
{
    ++m_count;
    m_last = message.text;
    switch (message.buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::OkCancel: return m_yes ? MsgAnswer::Ok : MsgAnswer::Cancel;
    case MsgButtons::YesNo: return m_yes ? MsgAnswer::Yes : MsgAnswer::No;
    case MsgButtons::YesNoCancel: return m_yes ? MsgAnswer::Yes : MsgAnswer::Cancel;
    }
    return MsgAnswer::Ok;
}
