#pragma once

class CDaoDatabase;

// The operation-log switch of the settings database (SysCsTab group 0 item
// 0): on unless that row holds "0"; a missing row means on. Engine failures
// arrive as CDaoException.
bool ReadLogSwitch(CDaoDatabase* settings);
