#pragma once

#include "core/pageset/page_set.h"

#include <QString>
#include <QStringList>

class CDaoDatabase;

// The values of the form page set-up dialog and its rules, apart from the
// widgets: the page in millimetres (the sheet shown in portrait), the
// orientation, the checks before OK and the steps of the spin buttons.
class CFormPageSetup
{
public:
    // The edits, in the order of the values.
    enum Field { Width = 0, Length, Row, Top, Bottom, Left, Right, FieldCount };

    CFormPageSetup() = default;

    // Takes the record's page: tenths of a millimetre to millimetres, a
    // landscape sheet turned to portrait.
    void FromPageSet(const CPageSet& set);
    // Writes the page back (millimetres times 10, fraction dropped), the
    // orientation into PageCopies, a landscape sheet turned back.
    void ToPageSet(CPageSet& set) const;

    // The text an edit shows ("%.1lf").
    static QString FormatValue(double value);
    // Reads an edit's text: empty gives 0, a character other than a digit
    // or "." gives -1; both fail.
    static bool ReadValue(const QString& text, double* value);

    // The OK checks on the edits' texts, in order; reads every value it
    // passes. -1 when all pass, else the field whose edit takes the focus,
    // with the message.
    int Check(const QStringList& texts, QString* message);

    // Whether one spin step (0.1 mm up or down) of a value is allowed; when
    // it is, the value changes.
    bool Step(Field field, bool up);

    // The region list: one row of texts per font region (title, head,
    // body, foot).
    static QStringList RegionRow(const CPageSet& set, int region);
    static QString ColorName(ColorRef color);
    static QString FontStyle(const LogFont& font);

    // After OK in the view: stores the record under the form kind and its
    // field mode and, for a document's view, writes "设置了“name”的页面属性"
    // to the operation log.
    static void SaveSettings(CDaoDatabase* db, int nFlag, const CPageSet& set, const QString& formName,
                             bool ofDocument);

    double m_values[FieldCount] = {};
    bool m_portrait = true;
};
