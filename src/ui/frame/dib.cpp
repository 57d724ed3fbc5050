/*
 * Reads a file whole and decodes it as BMP; the old picture is dropped first, so a failure leaves
 * none.
 */
#include "ui/frame/dib.h"

#include "core/app/message_sink.h"

#include <QFile>

bool CDib::OpenPicture(const QString& path)
{
    m_image = QImage();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        KvMessageBox(QStringLiteral("打开文档失败。"), MsgIcon::Error);
        return false;
    }
    const qint64 size = f.size();
    const QByteArray bytes = f.readAll();
    // readAll() reports no error itself, so fewer bytes than the size taken beforehand count as a
    // failed read.
    if (bytes.size() < size) {
        KvMessageBox(QStringLiteral("读取位图文件时出现错误！"));
        return false;
    }
    Load(bytes);
    return true;
}

void CDib::Load(const QByteArray& bytes)
{
    m_image = QImage();
    if (!bytes.startsWith("BM")) {
        KvMessageBox(QStringLiteral("不是有效的位图文件！"));
        return;
    }
    // Headers, colour table or pixel rows outside the file leave it empty.
    m_image.loadFromData(bytes, "BMP");
}
