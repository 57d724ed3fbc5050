#include "ui/dialog/dlg_dib.h"

#include <QFile>
#include <QtEndian>

namespace {
constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
} // namespace

bool CDlgDib::LoadFile(const QString& path)
{
    m_image = QImage();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return Read(f.readAll());
}

bool CDlgDib::Read(const QByteArray& bytes)
{
    m_image = QImage();
    if (bytes.size() < kFileHeaderSize + kInfoHeaderSize || !bytes.startsWith("BM"))
        return false;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    if (qFromLittleEndian<quint32>(data + kFileHeaderSize) != quint32(kInfoHeaderSize))
        return false;
    QImage image;
    if (!image.loadFromData(bytes, "BMP"))
        return false;
    m_image = image;
    return true;
}
