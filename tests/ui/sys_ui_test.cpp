#include "ui/sys/clipboard_text.h"
#include "ui/sys/colours.h"
#include "ui/sys/print_scale.h"

#include "qstring_printer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPrinter>

#include <gtest/gtest.h>

namespace {

TEST(Clipboard, PrivateFormatRoundTrip)
{
    const QString items = QStringLiteral("复制kv.chd\n01\t北京\n02\t上海\n");
    ASSERT_TRUE(CopyTextToClipboard(items, 515));
    QString out;
    EXPECT_TRUE(PasteTextFromClipboard(&out, 515));
    EXPECT_EQ(out, items);

    // Another private format and plain text are not there.
    out = QStringLiteral("stale");
    EXPECT_FALSE(PasteTextFromClipboard(&out, 512));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(PasteTextFromClipboard(&out, kClipFormatText));

    // A copy replaces what was there; an empty text is a text.
    ASSERT_TRUE(CopyTextToClipboard(QString(), kClipFormatText));
    out = QStringLiteral("stale");
    EXPECT_TRUE(PasteTextFromClipboard(&out, kClipFormatText));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(PasteTextFromClipboard(&out, 515));
    EXPECT_EQ(ClipFormatMimeType(515), QStringLiteral("application/x-kv-clip-515"));
}

TEST(Colours, InverseStandardColour)
{
    const ColorRef pairs[][2] = {
        {KvRgb(0, 0, 0), KvRgb(255, 255, 255)},     {KvRgb(128, 0, 0), KvRgb(0, 255, 255)},
        {KvRgb(255, 0, 0), KvRgb(0, 128, 128)},     {KvRgb(0, 128, 0), KvRgb(255, 0, 255)},
        {KvRgb(128, 128, 0), KvRgb(0, 0, 255)},     {KvRgb(0, 255, 0), KvRgb(128, 0, 128)},
        {KvRgb(255, 255, 0), KvRgb(0, 0, 128)},     {KvRgb(128, 128, 128), KvRgb(192, 192, 192)},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(InverseStandardColour(p[0], false), p[1]);
        EXPECT_EQ(InverseStandardColour(p[1], false), p[0]);
    }
    const ColorRef odd = KvRgb(1, 2, 3);
    EXPECT_EQ(InverseStandardColour(odd, true), odd);
    EXPECT_EQ(InverseStandardColour(odd, false),
              ToColorRef(QGuiApplication::palette().color(QPalette::WindowText)));
    EXPECT_EQ(KvRgb(1, 2, 3), 0x030201u);
    EXPECT_EQ(ToQColor(KvRgb(1, 2, 3)), QColor(1, 2, 3));
}

TEST(PrintScale, ScreenAndPrinter)
{
    QImage image(100, 100, QImage::Format_RGB32);
    EXPECT_EQ(GetPrintScale(&image), 1);
    EXPECT_EQ(GetPrintScale(nullptr), 1);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    EXPECT_EQ(GetPrintScale(&printer), 5);   // about 23.6 pixels per millimetre
}

} // namespace
