#pragma once

#include <QString>

class CDaoDatabase;

// The version stamp of a year file in SysCsTab group 9133: item 1 holds
// the data-format level in its value ("5") and a marker in its caption
// ("0"); item 2 the product and version that wrote the file.
struct KvVersionStamp
{
    // The data-format level this program writes.
    static constexpr int CurrentLevel = 5;

    int version = -1; // -1 when item 1 is missing
    int marker = -1;  // -1 when item 1 is missing
    QString product;  // item 2's value; empty when missing

    // Reads the stamp. Engine failures arrive as CDaoException.
    static KvVersionStamp Read(CDaoDatabase* db);
    // "朔禾岚存货软件（A4.2版）" for that product name and version.
    static QString ProductText(const QString& productName, const QString& version);
    // Replaces item 1 unless it reads "0" and "5", and item 2 unless its
    // value equals the product text ignoring case.
    static void Write(CDaoDatabase* db, const QString& productText);
};
