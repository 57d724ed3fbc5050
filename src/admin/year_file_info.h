#pragma once

#include <QString>

class CKvApp;

// The descriptive texts of the open year file (its SYSTAB row) and the
// installation's log switch, as the year-file information dialog edits them.
struct CYearFileInfoValues
{
    QString unitName;
    QString legalRep;
    QString supervisor;
    QString identCode;
    bool logOn = false;

    bool operator==(const CYearFileInfoValues&) const = default;
};

class CYearFileInfo
{
public:
    explicit CYearFileInfo(CKvApp& app);

    // The session's values and the switch's state.
    CYearFileInfoValues Current() const;
    // Something differs from Current, and neither the unit name nor the
    // supervisor is empty.
    bool CanSave(const CYearFileInfoValues& values) const;
    // Stores the texts in SYSTAB (one transaction), gives them to the
    // session, logs the change and, when the switch changed, stores it in the
    // settings database and ends or begins the log's work session. A failure
    // of the year file's update raises CDaoException with nothing changed.
    void Save(const CYearFileInfoValues& values);

private:
    void SetLogSwitch(bool on);

    CKvApp& m_app;
};
