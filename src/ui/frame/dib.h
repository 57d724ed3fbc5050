#pragma once

#include <QImage>
#include <QString>

// A bitmap picture read from a ".bmp" file. Reading reports a file that
// cannot be read or is not a bitmap and leaves the picture empty.
class CDib
{
public:
    // False when the file cannot be opened or read; a file that is read but
    // holds no usable bitmap gives true and an empty picture.
    bool OpenPicture(const QString& path);
    // Checks the bytes of a whole file and makes the picture from them.
    void Load(const QByteArray& bytes);

    bool IsEmpty() const { return m_image.isNull(); }
    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
};
