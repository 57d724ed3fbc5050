#pragma once

#include "core/app/long_work.h"

#include <memory>

class QDialog;
class QPushButton;

// Stands on the screen with the wait cursor for the lifetime of the object:
// make one on the stack around the slow part of a command. The work is long
// work meanwhile (CKvLongWork).
//
// A cancellable popup also has a "取消" button and keeps every other window
// from input while it stands; the slow work calls Cancelled now and then,
// which lets the button be pressed.
class CWaitPopup
{
public:
    explicit CWaitPopup(bool cancellable = false);
    ~CWaitPopup();
    CWaitPopup(const CWaitPopup&) = delete;
    CWaitPopup& operator=(const CWaitPopup&) = delete;

    // Takes the popup off the screen (before a message box, say); the wait
    // cursor stays until the object goes.
    void Hide();
    QDialog* Window() const { return m_dialog.get(); }
    // The "取消" button of a cancellable popup, else null.
    QPushButton* CancelButton() const { return m_cancel; }
    // Handles the events waiting (a press of 取消 among them); true once
    // 取消 was pressed.
    bool Cancelled();

private:
    std::unique_ptr<QDialog> m_dialog;
    QPushButton* m_cancel = nullptr;
    bool m_cancelled = false;
    CKvLongWork m_work;
};
