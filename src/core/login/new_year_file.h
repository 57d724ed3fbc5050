#pragma once

#include <QString>
#include <QStringList>

class CDaoDatabase;
class CKvApp;

// Creating the year file of a new business year in an account-set folder
// (and, from command 43107 only, deleting one). A new file is built under a
// temporary name in the same folder and renamed into place only when every
// step succeeded; otherwise it is removed, so a failure leaves nothing
// behind. An existing file is never opened for writing or replaced.
// Messages reach the user through the message sink.
class CNewYearFile
{
public:
    CNewYearFile(CKvApp& app, const QString& ext);

    // The year text can be created: four characters, not below "1990" as
    // text, not already among the titles.
    static bool CanCreate(const QString& yearText, const QStringList& titles);
    // The year to copy from: the last title when the new year is above it,
    // the first when below it, otherwise the highest title below it (all
    // compared as text). Empty when there are no titles.
    static QString ChooseSourceYear(const QStringList& titles, const QString& year);
    // An absolute folder path without * ? " < > |, its missing folders
    // created; out gets it with a trailing "/". False when invalid.
    static bool NormaliseFolder(const QString& folder, QString& out);
    // Moves every date of the business-month calendar by years: exact
    // "yyyymmdd", 29 February becoming 28 February in a common year.
    static void ShiftBusinessMonths(CDaoDatabase* db, int years);

    // Asks, then creates the year file in the folder: the first rows of a
    // brand-new file when titles (the folder's year files) is empty, else a
    // copy of the nearest year's settings. True when created; the created
    // folder (normalised) and year are then kept.
    bool Create(const QString& folder, const QString& year, const QStringList& titles);
    // Copies descriptive data, operators, rights and settings from the
    // source year file into the new one and shifts its calendar.
    bool CopyFromYearFile(CDaoDatabase* src, CDaoDatabase* dst, int newYear);

    // Asks, then deletes the year file of the title; the open year file
    // (openFile) is never deleted. True when deleted.
    bool DeleteYearFile(const QString& folder, const QString& title, const QString& openFile);

    QString CreatedFolder() const { return m_createdFolder; }
    QString CreatedYear() const { return m_createdYear; }
    // The full path of the file made last.
    QString CreatedPath() const;

private:
    bool Build(const QString& temp, const QString& path, int year, const QStringList& titles);

    CKvApp& m_app;
    QString m_ext;
    QString m_createdFolder;
    QString m_createdYear;
};
