#pragma once

class CIdleSettle;
class CKvApp;
class QObject;

// How long the program waits, idle, before it takes the user to be away.
constexpr int kUserAwayMs = 30000;

// The program's settle of the year file's memory (CKvEnv::SettleMemory) on
// its event loop, owned by parent: once the user has been away
// kUserAwayMs, or once the program has been idle a second when the page
// cache passes its bound.
CIdleSettle* InstallYearFileSettle(CKvApp& app, QObject* parent);
