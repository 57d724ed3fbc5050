#pragma once

#include <QString>

// Every step by which the program changes a file on disk passes here
// before it happens: a new file's bytes written, a file named (linked or
// renamed into place), a file removed. CFileReplacement, the report's lock
// and the carry record of report files take their steps through it.
//
// A test may stop a run at a chosen step: that step and every later one do
// not happen, as if the program had been killed there, while the program
// goes on and finds each of them failed.
class CFileSteps
{
public:
    // Whether the next step may happen; false from the stop on.
    static bool Take();
    // Removes the file at path, as a step; false when it is not removed.
    static bool Remove(const QString& path);

    // Counting from now, the k-th step and every later one do not happen;
    // k <= 0 lets every step happen again.
    static void StopAt(int k);
    // Whether the stop was reached since the last StopAt.
    static bool Stopped();
};
