#pragma once

class CKvarChildFrm;

// The report window's edit states, variable table and calculator.
namespace KvarViewCmds {

void Register(CKvarChildFrm& frame);

} // namespace KvarViewCmds
