#pragma once

#include "core/app/message_sink.h"

// The message sink of the running program: Qt message boxes captioned with
// the product's name and version, parented to the main window.
class CQtMessageSink final : public IMessageSink
{
public:
    MsgAnswer Show(const KvMessage& message) override;
};
