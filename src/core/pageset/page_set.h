#pragma once

#include "core/sys/color_ref.h"
#include "core/sys/log_font.h"

#include <QList>
#include <QString>
#include <QtGlobal>

class CDaoDatabase;
class CKvApp;

// The page settings of one form layout, kept in the year file's tables
// KVPAGESET, KVFONT and FIELDWIDTH under the key (form kind, form number as
// text). Lengths are tenths of a millimetre. In memory PageWidth and
// PageLength are the page as printed; the table always holds the sheet in
// portrait. Engine failures arrive as CDaoException.
class CPageSet
{
public:
    CPageSet();
    virtual ~CPageSet() = default;
    CPageSet(const CPageSet&) = default;
    CPageSet& operator=(const CPageSet&) = default;

    // Region indexes of Fonts (the nOrd of KVFONT).
    enum { FontTopic = 0, FontHead = 1, FontText = 2, FontTail = 3, FontCount = 4 };

    // True when a page value, a font or the widths differ; the field mode
    // takes no part.
    bool operator!=(const CPageSet& o) const;
    bool operator==(const CPageSet& o) const { return !(*this != o); }

    // The general defaults of the page values and fonts; widths and field
    // mode stay.
    void SetDefaults();
    // The defaults, then those of the module that owns the form kind (asked
    // through the given application, by default the application object).
    void Reset(int nFlag, const QString& sFieldMode);
    void Reset(int nFlag, const QString& sFieldMode, CKvApp* app);

    // Replaces the widths of a record; an empty list leaves them and gives 0.
    // Returns the number of widths set.
    static int SetColumnWidths(CPageSet& set, const QList<qint32>& widths);

    // Reads the record of the key; a missing page row gives the defaults, a
    // missing font row keeps that font, and the widths are what the table
    // holds (none: empty).
    void Load(CDaoDatabase* db, int nFlag, const QString& sFieldMode);
    // Replaces the rows of the key, all in one transaction.
    void Save(CDaoDatabase* db, int nFlag, const QString& sFieldMode) const;

    static void CreatePageTables(CDaoDatabase* db);
    static void CreateFontTable(CDaoDatabase* db);

    // The 19 page values in stored column order.
    qint32 AllPage;
    qint32 SelectPage;
    qint32 MaxPage;
    qint32 FromPage;
    qint32 ToPage;
    qint32 PageRow;      // line spacing
    qint32 PageWidth;
    qint32 PageLength;
    qint32 PageLeft;
    qint32 PageTop;      // page head length
    qint32 PageRight;
    qint32 PageBottom;   // page foot length
    qint32 PageCopies;   // orientation: 1 portrait, 0 landscape
    ColorRef TopicColor;
    ColorRef HeadColor;
    ColorRef TextColor;
    ColorRef TailColor;
    ColorRef OutBox;   // outer frame lines
    ColorRef FormLine; // table lines

    LogFont Fonts[FontCount];
    // The form number under which the record was last loaded.
    QString FieldMode;
    // One width per column, in column order.
    QList<qint32> Widths;

    // The colour the regions and lines default to: window text, stored as
    // black; drawing maps it to the palette.
    static constexpr ColorRef kWindowTextColor = 0x00000000;

private:
    // Load's reading of the file; true when it held the page row and every
    // font.
    bool ReadStored(CDaoDatabase* db, int nFlag, const QString& sFieldMode);
    // The 19 page values as stored (portrait sheet) and back.
    QList<qint32> StoredValues() const;
    void SetStoredValues(const QList<qint32>& values);
};

// For the modules' first rows of a new year file: stores the default record
// of layout "0" of every form kind given (none: nothing).
void ResetPageSettings(CKvApp* app, CDaoDatabase* db, const QList<int>& formKinds);
