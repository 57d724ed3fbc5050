#include "ui/sys/clipboard_text.h"
#include "ui/sys/colours.h"
#include "ui/sys/print_scale.h"
#include "ui/sys/program_icon.h"

#include "qstring_printer.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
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

// The program's icon draws its tiles when first asked for a picture, and
// then answers as the icon of the five tiles would: the sizes it has, a
// size between or beyond them, a squeezed size, the other modes, painted
// into a rectangle of another shape.
TEST(ProgramIcon, AnswersAsTheIconOfItsTiles)
{
    const QIcon icon = KvProgramIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sides{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    EXPECT_EQ(icon.availableSizes(), sides);
    EXPECT_TRUE(icon.availableSizes(QIcon::Disabled).isEmpty());
    QIcon tiles;
    for (const QSize& side : sides) {
        const QPixmap tile = icon.pixmap(side);
        ASSERT_EQ(tile.size(), side);
        EXPECT_EQ(tile.toImage().pixelColor(side.width() / 2, 1).alpha(), 255); // the tile, not a blank
        tiles.addPixmap(tile);
    }

    const struct
    {
        QSize size;
        QIcon::Mode mode;
    } cases[] = {{{20, 20}, QIcon::Normal},   {{100, 100}, QIcon::Normal}, {{40, 10}, QIcon::Normal},
                 {{32, 32}, QIcon::Disabled}, {{50, 50}, QIcon::Selected}, {{12, 12}, QIcon::Active}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " mode " << c.mode);
        EXPECT_EQ(icon.actualSize(c.size, c.mode), tiles.actualSize(c.size, c.mode));
        EXPECT_EQ(icon.pixmap(c.size, c.mode).toImage(), tiles.pixmap(c.size, c.mode).toImage());
    }

    const auto painted = [](const QIcon& i) {
        QImage image(90, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        i.paint(&p, QRect(5, 5, 80, 50));
        return image;
    };
    EXPECT_EQ(painted(icon), painted(tiles));
}

} // namespace
