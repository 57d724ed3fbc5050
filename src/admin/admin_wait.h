#pragma once

#include "admin/admin_ui_services.h"

// Shows the please-wait popup while it lives; a cancellable one has a
// cancel button (IAdminUiServices::WaitCancelled).
class CAdminWait
{
public:
    explicit CAdminWait(bool cancellable = false) : m_ui(AdminUi()), m_cancellable(cancellable)
    {
        if (m_cancellable)
            m_ui.ShowCancellableWait(true);
        else
            m_ui.ShowWaitPopup(true);
    }
    ~CAdminWait()
    {
        if (m_cancellable)
            m_ui.ShowCancellableWait(false);
        else
            m_ui.ShowWaitPopup(false);
    }
    CAdminWait(const CAdminWait&) = delete;
    CAdminWait& operator=(const CAdminWait&) = delete;

private:
    IAdminUiServices& m_ui;
    bool m_cancellable;
};
