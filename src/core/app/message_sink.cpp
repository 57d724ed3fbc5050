/*
 * Routes messages through one global sink pointer, which starts at a sink writing to standard
 * error and can be exchanged at run time. The recording sink puts itself in that pointer when
 * constructed and restores the previous sink when destroyed.
 */
#include "core/app/message_sink.h"

#include "core/db/dao_exception.h"

#include <cstdio>

namespace {

class StderrSink final : public IMessageSink
{
public:
    MsgAnswer Show(const KvMessage& m) override
    {
        std::fprintf(stderr, "%s\n", m.text.toLocal8Bit().constData());
        return (m.buttons == MsgButtons::YesNo || m.buttons == MsgButtons::YesNoCancel)
                   ? MsgAnswer::Yes
                   : MsgAnswer::Ok;
    }
};

StderrSink g_stderrSink;
IMessageSink* g_sink = &g_stderrSink;

} // namespace

IMessageSink* KvMessageSink()
{
    return g_sink;
}

IMessageSink* SetKvMessageSink(IMessageSink* sink)
{
    IMessageSink* prev = g_sink;
    // The pointer is never null, so the KvMessageBox functions call through it without a check.
    g_sink = sink ? sink : &g_stderrSink;
    return prev;
}

MsgAnswer KvMessageBox(const QString& text, MsgIcon icon, MsgButtons buttons)
{
    return g_sink->Show(KvMessage{text, icon, buttons, QString()});
}

MsgAnswer KvMessageBox(const KvMessage& message)
{
    return g_sink->Show(message);
}

void KvShowFailure(const std::exception& failure)
{
    const auto* database = dynamic_cast<const CDaoException*>(&failure);
    KvMessageBox(database ? database->message() : QString::fromUtf8(failure.what()), MsgIcon::Error);
}

CRecordingSink::CRecordingSink()
    : m_previous(SetKvMessageSink(this))
{
}

CRecordingSink::~CRecordingSink()
{
    // Nested recording sinks must be destroyed in reverse order of creation, or a sink that no
    // longer exists is put back.
    SetKvMessageSink(m_previous);
}

MsgAnswer CRecordingSink::Show(const KvMessage& message)
{
    m_messages.append(message);
    // Any message takes an answer from the queue, a plain Ok notice included, so queued answers
    // must allow for those too.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return (message.buttons == MsgButtons::YesNo || message.buttons == MsgButtons::YesNoCancel)
               ? MsgAnswer::Yes
               : MsgAnswer::Ok;
}

QStringList CRecordingSink::Texts() const
{
    QStringList out;
    for (const KvMessage& m : m_messages)
        out << m.text;
    return out;
}
