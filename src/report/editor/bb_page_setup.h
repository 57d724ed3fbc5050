#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class CKvarData;

// The report page set-up dialog apart from its widgets: the texts of its
// edits, the unit, orientation, print order, zoom and page breaks, the
// steps of its spin buttons and the checks of its OK button. Paper and
// margins are held as the texts the user sees; reading one shifts its
// decimal point (one place for millimetres, two for centimetres) into
// tenths of a millimetre.
class CBbPageSetup
{
public:
    enum Field {
        PaperWidth = 0,
        PaperLength,
        TopMargin,
        BottomMargin,
        LeftMargin,
        RightMargin,
        FixedTop,
        FixedBottom,
        FixedLeft,
        FixedRight,
        FieldCount
    };
    // Control ids the checks put the focus on.
    enum Control {
        WidthEdit = 1005,
        LengthEdit = 1007,
        TopEdit = 1008,
        BottomEdit = 1009,
        LeftEdit = 1010,
        RightEdit = 1011,
        FixedTopEdit = 1017,
        FixedBottomEdit = 1018,
        FixedLeftEdit = 1019,
        FixedRightEdit = 1020,
        RowBreakList = 1032,
        ColumnBreakList = 1033,
    };
    struct Failure
    {
        QString message; // empty: every check passed
        int focus = 0;
    };

    // Fills from the sheet: the paper in portrait terms, millimetres.
    void Load(const CKvarData& sheet);
    // Writes the values read from the texts back into the sheet, the paper
    // as printed (exchanged for landscape).
    void Store(CKvarData* sheet) const;

    // A paper or margin text in tenths of a millimetre, by the unit.
    qint32 Tenths(Field field) const;
    // A fixed count (digits; anything else 0).
    qint32 Count(Field field) const;

    // Changes the unit and converts the six paper and margin texts; false
    // when the unit was already chosen (nothing converted).
    bool SetCentimetres(bool on);
    bool Centimetres() const { return m_centimetres; }

    // The paper fits its margins: left + right below the width (strict) or
    // not above it, and top + bottom likewise with the length.
    bool WidthFits(bool strict) const;
    bool LengthFits(bool strict) const;
    // One spin step (0.1 of the unit, a fixed count by 1); false, nothing
    // changed, at a limit.
    bool Step(Field field, bool up);

    // "表宽+左右边距=%.1f(厘米)" and "表长+上下边距=%.1f(厘米)".
    QString WidthInfo() const;
    QString LengthInfo() const;

    // The zoom entries "%3d％" for 10 .. 400 in steps of 5, and a stored
    // zoom inside 10 .. 400 that is not among them in its place.
    QStringList ZoomEntries() const;
    int ZoomIndex() const;
    // The zoom of an entry's text ("％" and blanks removed).
    void SetZoomText(const QString& entry);
    int Zoom() const { return m_zoom; }

    // The row list's entries ("1" ..) and the column list's (letters).
    QStringList RowEntries() const;
    QStringList ColumnEntries() const;

    // The OK checks in order; the first failure with its focus.
    Failure Check() const;

    std::array<QString, FieldCount> texts;
    bool landscape = false;
    bool columnsFirst = false; // "先栏后行"
    QList<qint32> rowBreaks;   // 0-based rows, as selected in the row list
    QList<qint32> columnBreaks;
    qint32 rowCount = 0;
    qint32 columnCount = 0;
    qint64 totalHeight = 0; // 0.1 mm
    qint64 totalWidth = 0;

private:
    int m_zoom = 100;
    bool m_centimetres = false;
};
