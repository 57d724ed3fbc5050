/*
 * Loads a dialog picture from a bitmap file into a QImage. LoadFile hands the whole file to Read,
 * which checks header fields and the amount of pixel data before QImage decodes the bytes. Both
 * drop the former picture first, so a failure leaves none.
 */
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
    // The pixel bits lie between the bits offset and the end of the file; a
    // cut-off file lacks some of them.
    const qint64 offset = qFromLittleEndian<quint32>(data + 10);
    const qint64 width = qFromLittleEndian<qint32>(data + 18);
    // A negative height marks rows stored top-down; widening to 64 bits first lets qAbs take even
    // the lowest 32-bit value.
    const qint64 height = qAbs(qint64(qFromLittleEndian<qint32>(data + 22)));
    const qint64 bitCount = qFromLittleEndian<quint16>(data + 28);
    const quint32 compression = qFromLittleEndian<quint32>(data + 30);
    if (offset <= 0 || offset >= bytes.size() || width <= 0)
        return false;
    if (compression == 0 || compression == 3) {   // plain rows (3: with colour masks)
        // Rows are padded to 4-byte units: 3 pixels of 24 bits make 72 bits, (72 + 31) / 32 = 3
        // units, so 12 bytes.
        const qint64 stride = (width * bitCount + 31) / 32 * 4;
        if (stride * height > bytes.size() - offset)
            return false;
    }
    QImage image;
    if (!image.loadFromData(bytes, "BMP"))
        return false;
    m_image = image;
    return true;
}
