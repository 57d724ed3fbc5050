#pragma once

#include <QString>
#include <QtGlobal>

// A font description as the year file and the settings store it, field for
// field; it becomes a QFont only where text is drawn. Heights are in the
// logical units of the surface drawn on; weight 400 is normal, 700 bold.
struct LogFont
{
    qint32 lfHeight = 0;
    qint32 lfWidth = 0;
    qint32 lfEscapement = 0;
    qint32 lfOrientation = 0;
    qint32 lfWeight = 0;
    quint8 lfItalic = 0;
    quint8 lfUnderline = 0;
    quint8 lfStrikeOut = 0;
    quint8 lfCharSet = 0;
    quint8 lfOutPrecision = 0;
    quint8 lfClipPrecision = 0;
    quint8 lfQuality = 0;
    quint8 lfPitchAndFamily = 0;
    QString lfFaceName;

    bool operator==(const LogFont&) const = default;
};
