#pragma once

#include "admin/admin_host.h"

// Shows the please-wait popup while it lives; a cancellable one has a
// cancel button (IAdminHost::WaitCancelled).
class CAdminWait
{
public:
    explicit CAdminWait(IAdminHost& host, bool cancellable = false) : m_host(host), m_cancellable(cancellable)
    {
        if (m_cancellable)
            m_host.ShowCancellableWait(true);
        else
            m_host.ShowWaitPopup(true);
    }
    ~CAdminWait()
    {
        if (m_cancellable)
            m_host.ShowCancellableWait(false);
        else
            m_host.ShowWaitPopup(false);
    }
    CAdminWait(const CAdminWait&) = delete;
    CAdminWait& operator=(const CAdminWait&) = delete;

private:
    IAdminHost& m_host;
    bool m_cancellable;
};
