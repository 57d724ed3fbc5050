#pragma once

#include <memory>

class QDialog;

// Stands on the screen with the wait cursor for the lifetime of the object:
// make one on the stack around the slow part of a command.
class CWaitPopup
{
public:
    CWaitPopup();
    ~CWaitPopup();
    CWaitPopup(const CWaitPopup&) = delete;
    CWaitPopup& operator=(const CWaitPopup&) = delete;

    // Takes the popup off the screen (before a message box, say); the wait
    // cursor stays until the object goes.
    void Hide();
    QDialog* Window() const { return m_dialog.get(); }

private:
    std::unique_ptr<QDialog> m_dialog;
};
