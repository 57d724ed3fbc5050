#pragma once

#include "core/app/message_sink.h"
#include "core/db/dao_exception.h"

#include <utility>

// Runs one step of an administration dialog. A database failure ends the
// step with the engine's text in an error box, and the dialog stays open;
// false then.
template <typename Step>
bool RunAdminStep(Step&& step)
{
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
        return false;
    }
}
