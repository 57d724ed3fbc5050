#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CDaoDatabase;

// One field of a pre-printed-form layout. Its position is in 0.1 mm from
// the printable origin, its height in hundredths of an inch. Fields are kept
// in the year file's SysCsTab, one group per print project: the row's item
// is the field number, its caption the name and its value
// "x y height weight italic underline+10*printWidth face". Item 0 of the
// group holds the project's paper. Numbers from 1000 up are the user's own
// fields, which print their name.
class CPrintField
{
public:
    CPrintField();

    // Fields from this number up are user-defined.
    static constexpr int kFirstUserField = 1000;

    // Reads the field's row of the project: 1 when found, -1 when there is
    // no such row or no database.
    int Load(int project, int number, CDaoDatabase* db);
    // Appends a field for every row of the project above item 0, in number
    // order; returns how many were appended.
    static int LoadAll(int project, QList<CPrintField>& fields, CDaoDatabase* db);
    // Inserts the field's row; the caller removes an older row first.
    void Save(int project, CDaoDatabase* db) const;

    // Fills the members from a stored row (number, caption, value).
    void SetFromRow(int number, const QString& caption, const QString& value);
    // The stored value text.
    QString ValueText() const;

    // The printed text (the name for a user-defined field) cut into lines
    // of at most the print width in GBK bytes, characters kept whole;
    // returns the number of lines.
    int SplitLines(QStringList& lines) const;

    QString m_sName;
    QString m_sText;
    int m_nNumber = 0;
    int m_nX = 0;
    int m_nY = 0;
    int m_nHeight = 0;
    int m_nWeight = 0;
    int m_nItalic = 0;
    int m_nUnderline = 0;
    int m_nPrintWidth = 0;
    QString m_sFace;
};

using CPrintFieldArray = QList<CPrintField>;
