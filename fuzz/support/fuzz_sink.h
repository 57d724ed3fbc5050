#pragma once

#include "core/app/message_sink.h"

#include <QString>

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
