/*
 * Compares the icons of the wrapping style with those of a separate plain Fusion style, then
 * checks that installing it on the application twice keeps the first instance.
 */
#include "ui/sys/window_icon_style.h"

#include <QApplication>
#include <QImage>
#include <QStyleFactory>

#include <gtest/gtest.h>

namespace {

const QStyle::StandardPixmap kFrameIcons[] = {
    QStyle::SP_TitleBarMenuButton,   QStyle::SP_TitleBarMinButton,     QStyle::SP_TitleBarMaxButton,
    QStyle::SP_TitleBarCloseButton,  QStyle::SP_TitleBarNormalButton,  QStyle::SP_TitleBarShadeButton,
    QStyle::SP_TitleBarUnshadeButton, QStyle::SP_TitleBarContextHelpButton,
};

QImage Picture(const QIcon& icon, int side)
{
    // QImage equality also compares pixel formats, so both sides are brought to one format first.
    return icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The frame icons are made once and look as the style's own; the others
// still come from the style each time.
TEST(WindowIconStyle, FrameIconsMadeOnceAndAsTheStyleDrawsThem)
{
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    CWindowIconStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    for (QStyle::StandardPixmap icon : kFrameIcons) {
        const QIcon first = style.standardIcon(icon);
        // Equal cache keys mean the same icon data was handed out again; equal pictures alone
        // would not prove that.
        EXPECT_EQ(style.standardIcon(icon).cacheKey(), first.cacheKey()) << icon;
        for (int side : {16, 32})
            EXPECT_EQ(Picture(first, side), Picture(plain->standardIcon(icon), side)) << icon << " " << side;
    }
    // This icon is outside the frame list, so its picture is compared but not its cache key.
    EXPECT_EQ(Picture(style.standardIcon(QStyle::SP_FileIcon), 16), Picture(plain->standardIcon(QStyle::SP_FileIcon), 16));
}

TEST(WindowIconStyle, InstalledOnce)
{
    CWindowIconStyle::Install();
    QStyle* installed = QApplication::style();
    ASSERT_NE(qobject_cast<CWindowIconStyle*>(installed), nullptr);
    CWindowIconStyle::Install();
    // The pointer is compared because a replacement of the same class would pass the cast above.
    EXPECT_EQ(QApplication::style(), installed);
}

} // namespace
