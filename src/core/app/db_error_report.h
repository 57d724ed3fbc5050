#pragma once

#include <functional>

// Runs a piece of work that reads or writes a database on behalf of a
// window: a database failure (CDaoException) is shown as an error message
// and gives false, so the window stays usable. Other exceptions pass.
bool KvRunReportingDbErrors(const std::function<void()>& work);
