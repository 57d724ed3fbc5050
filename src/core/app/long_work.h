#pragma once

#include <QtGlobal>

// Marks long work under way for as long as it lives: a calculation run in
// slices, the work behind a wait popup (a month close, an import). While
// one lives the program gives no memory back (CIdleSettle). Main thread
// only.
class CKvLongWork
{
public:
    CKvLongWork();
    ~CKvLongWork();
    CKvLongWork(const CKvLongWork&) = delete;
    CKvLongWork& operator=(const CKvLongWork&) = delete;

    // Some long work is under way.
    static bool Running();
    // How many pieces of long work have begun so far: a change shows that
    // work came (and may have gone) in between.
    static quint64 Begun();
};
