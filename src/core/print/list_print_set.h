#pragma once

#include "core/sys/color_ref.h"
#include "core/sys/log_font.h"

#include <QString>

class CDaoDatabase;

// The print settings of one list, kept as rows of SysCsTab group 9002 under
// the list's print key in the database the list names. Lengths are 0.1 mm,
// font heights hundredths of an inch. The paper is always the portrait
// sheet; PageWidth/PageLength give the page as printed.
//
// Stored rows (item = print key, caption = code, value = text):
//   0-3 row heights title, page head, page foot, body; 10-12 texts title,
//   page head, page foot; 20-23 margins left, top, right, bottom; 30, 31
//   paper width and length; 40-43 colours; 50 landscape flag; 100*k + j
//   field j (LogFont order, 13 the face) of font k (1 title, 2 page head,
//   3 page foot, 4 body).
class CListPrintSet
{
public:
    CListPrintSet();

    enum Part { Title = 0, PageHead = 1, PageFoot = 2, Body = 3 };
    enum Side { Left = 0, Top = 1, Right = 2, Bottom = 3 };

    // Assigns every stored row of the print key; codes not listed above are
    // ignored, settings without a row keep their value.
    void Load(CDaoDatabase* db);
    // Replaces the stored rows in one transaction: the three texts always,
    // every other setting only when it differs from a fresh record's.
    void Save(CDaoDatabase* db) const;

    int PageWidth() const { return m_bLandscape ? m_nPaperLength : m_nPaperWidth; }
    int PageLength() const { return m_bLandscape ? m_nPaperWidth : m_nPaperLength; }

    QString m_sText[3];     // title, page head, page foot (lines split by CR LF)
    LogFont m_font[4];      // title, page head, page foot, body
    ColorRef m_colour[4] = {0, 0, 0, 0};
    int m_nRowHeight[4] = {120, 80, 80, 80};
    int m_nMargin[4] = {200, 200, 200, 200};
    int m_nPaperWidth = 2100;
    int m_nPaperLength = 2970;
    int m_bLandscape = 0;
    int m_nPrintKey = 0;

private:
    // Applies one stored row.
    void Assign(int code, const QString& value);
};
