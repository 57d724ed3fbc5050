#pragma once

#include "core/app/message_sink.h"
#include "screen_shot.h"
#include "ui/frame/qt_message_sink.h"
#include "when_modal.h"

#include <QMessageBox>
#include <QPushButton>

#include <functional>

// With KV_TEST_SHOTS, runs run with the program's own message boxes: the
// first box it shows is pictured as name (KvScreenShot) and closed with its
// OK button. Without KV_TEST_SHOTS nothing runs.
inline void KvShotOfMessage(const char* name, const std::function<void()>& run)
{
    if (qEnvironmentVariableIsEmpty("KV_TEST_SHOTS"))
        return;
    CQtMessageSink boxes;
    IMessageSink* before = SetKvMessageSink(&boxes);
    WhenModal<QMessageBox>([name](QMessageBox* box) {
        KvScreenShot(name);
        box->button(QMessageBox::Ok)->click();
    });
    run();
    SetKvMessageSink(before);
}
