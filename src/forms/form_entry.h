#pragma once

#include <QString>

// One openable form of a form kind, copied by value wherever it is passed.
struct CFormEntry
{
    int nForm = 0;      // form number within its kind; 0 for the first form
    int bPageSum = 0;   // in a document's copy: the form's per-page-sums option
    QString sName;      // document name and window title
    QString sCaption;   // text of the form list
    int bOpenOnly = 0;  // 1: can only be opened, never created new
    QString sCode;      // right code the operator must hold
    int nIcon = 0;      // icon resource id
    int bEnabled = 0;   // 1 when the operator may use the entry
    int bUserForm = 0;  // 1 for an entry standing for a user-defined form
};
