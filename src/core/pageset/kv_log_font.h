#pragma once

#include <QString>
#include <QtGlobal>

// A font as the page settings store it: the thirteen numeric fields of a
// Windows LOGFONT (the byte fields as their unsigned values) and the face.
// Heights are in the unit of their user (printing: hundredths of an inch,
// negative for a character height).
struct KvLogFont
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

    // The program's default font: height 16, weight 400, GB2312 character
    // set, pitch and family 32, face "宋体".
    static KvLogFont Default();

    // Every numeric field and the face name (exactly) equal.
    bool operator==(const KvLogFont& o) const = default;
};
