#pragma once

#include "admin/admin_host.h"

// Shows the please-wait popup while it lives.
class CAdminWait
{
public:
    explicit CAdminWait(IAdminHost& host) : m_host(host) { m_host.ShowWaitPopup(true); }
    ~CAdminWait() { m_host.ShowWaitPopup(false); }
    CAdminWait(const CAdminWait&) = delete;
    CAdminWait& operator=(const CAdminWait&) = delete;

private:
    IAdminHost& m_host;
};
