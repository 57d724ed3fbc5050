/*
 * Wraps the current message sink and puts it back when destroyed, so nested watches must end in
 * reverse order.
 */
#include "ui/frame/cancel_watch.h"

CCancelWatch::CCancelWatch() : m_previous(SetKvMessageSink(this)) {}

CCancelWatch::~CCancelWatch()
{
    SetKvMessageSink(m_previous);
}

MsgAnswer CCancelWatch::Show(const KvMessage& message)
{
    const MsgAnswer answer = m_previous->Show(message);
    if (answer == MsgAnswer::Cancel && message.buttons != MsgButtons::Ok)
        m_cancelled = true;
    return answer;
}
