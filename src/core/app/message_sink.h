#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>

// Message boxes reach the user through one sink. The application installs a
// sink that shows Qt message boxes; tests install a recording sink that keeps
// the texts and answers questions from a prepared queue.
enum class MsgIcon { Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

struct KvMessage
{
    QString text;
    MsgIcon icon = MsgIcon::Information;
    MsgButtons buttons = MsgButtons::Ok;
    QString caption; // empty: the application's caption
    bool noIsDefault = false; // a question that Enter answers with No
};

class IMessageSink
{
public:
    virtual ~IMessageSink() = default;
    virtual MsgAnswer Show(const KvMessage& message) = 0;
};

// The sink in use; a default sink that writes to standard error and answers
// Ok/Yes is in place until another is installed.
IMessageSink* KvMessageSink();
// Installs a sink (not owned) and returns the previous one. Null restores the default.
IMessageSink* SetKvMessageSink(IMessageSink* sink);

// Shows a message through the current sink.
MsgAnswer KvMessageBox(const QString& text, MsgIcon icon = MsgIcon::Information,
                       MsgButtons buttons = MsgButtons::Ok);
MsgAnswer KvMessageBox(const KvMessage& message);
// Shows the failure that ended a step (error icon): a database failure in
// its own words, any other by what it says. For the places an exception
// must not pass: a command, a window's close.
void KvShowFailure(const std::exception& failure);

// A sink that records every message and answers from a queue (default: Ok for
// Ok/OkCancel, Yes for YesNo/YesNoCancel). Installs itself while it lives.
class CRecordingSink final : public IMessageSink
{
public:
    CRecordingSink();
    ~CRecordingSink() override;
    CRecordingSink(const CRecordingSink&) = delete;
    CRecordingSink& operator=(const CRecordingSink&) = delete;

    MsgAnswer Show(const KvMessage& message) override;

    // Answers for the next questions, in order.
    void QueueAnswer(MsgAnswer a) { m_answers.append(a); }
    QStringList Texts() const;
    const QList<KvMessage>& Messages() const { return m_messages; }
    QString Last() const { return m_messages.isEmpty() ? QString() : m_messages.last().text; }
    void Clear() { m_messages.clear(); }

private:
    QList<KvMessage> m_messages;
    QList<MsgAnswer> m_answers;
    IMessageSink* m_previous = nullptr;
};
