#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The background picture of a dialog: a bitmap file with the 40-byte
// information header (other header forms are refused). The pixels are
// decoded by QImage, which checks the file; a file that cannot be read or
// decoded leaves no picture.
class CDlgDib
{
public:
    virtual ~CDlgDib() = default;

    // Reads the file; false (and no picture) when it cannot be read.
    bool LoadFile(const QString& path);
    // Checks and decodes the bytes of a whole file; false leaves no picture.
    bool Read(const QByteArray& bytes);
    void Clear() { m_image = QImage(); }

    bool IsLoaded() const { return !m_image.isNull(); }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
};
