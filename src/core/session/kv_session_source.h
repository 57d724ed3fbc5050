#pragma once

#include "core/session/kv_session.h"

#include <functional>

// Where the documents of a module take their session from when they are
// made. The application fills it for each module descriptor it keeps and
// empties it when it ends; a document template holds on to it, so a
// template that outlives the application makes documents without a year
// file rather than reading a session that is gone.
class CKvSessionSource
{
public:
    void Set(std::function<CKvSession()> current) { m_current = std::move(current); }
    // The session as it is now; an empty one (no year file, year 0, no
    // operator) while nothing is set.
    CKvSession Current() const { return m_current ? m_current() : CKvSession(); }

private:
    std::function<CKvSession()> m_current;
};
