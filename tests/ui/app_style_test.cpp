#include "ui/sys/app_style.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QPicture>
#include <QScrollArea>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QStyle::StandardPixmap kFrameIcons[] = {
    QStyle::SP_TitleBarMenuButton,   QStyle::SP_TitleBarMinButton,     QStyle::SP_TitleBarMaxButton,
    QStyle::SP_TitleBarCloseButton,  QStyle::SP_TitleBarNormalButton,  QStyle::SP_TitleBarShadeButton,
    QStyle::SP_TitleBarUnshadeButton, QStyle::SP_TitleBarContextHelpButton,
};

QImage Picture(const QIcon& icon, int side)
{
    return icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The frame icons are made once and look as the style's own; the others
// still come from the style each time.
TEST(AppStyle, FrameIconsMadeOnceAndAsTheStyleDrawsThem)
{
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    CAppStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    for (QStyle::StandardPixmap icon : kFrameIcons) {
        const QIcon first = style.standardIcon(icon);
        EXPECT_EQ(style.standardIcon(icon).cacheKey(), first.cacheKey()) << icon;
        for (int side : {16, 32})
            EXPECT_EQ(Picture(first, side), Picture(plain->standardIcon(icon), side)) << icon << " " << side;
    }
    EXPECT_EQ(Picture(style.standardIcon(QStyle::SP_FileIcon), 16), Picture(plain->standardIcon(QStyle::SP_FileIcon), 16));
}

// A tool bar's extension button takes its icon with an option: made once
// per layout direction, each as the style draws it for that direction.
TEST(AppStyle, ToolBarExtensionIconsMadeOncePerDirection)
{
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    CAppStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    for (QStyle::StandardPixmap icon :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        QList<qint64> keys;
        for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOption option;
            option.direction = direction;
            const QIcon first = style.standardIcon(icon, &option);
            EXPECT_EQ(style.standardIcon(icon, &option).cacheKey(), first.cacheKey()) << icon;
            EXPECT_EQ(Picture(first, 16), Picture(plain->standardIcon(icon, &option), 16)) << icon << " " << direction;
            keys << first.cacheKey();
        }
        EXPECT_NE(keys[0], keys[1]) << icon;
    }
    // New tool bars' buttons show one icon made by the installed style.
    CAppStyle::Install();
    QList<qint64> shown;
    for (int i = 0; i < 2; ++i) {
        QToolBar bar;
        auto* button = bar.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        ASSERT_NE(button, nullptr);
        shown << button->icon().cacheKey();
    }
    EXPECT_EQ(shown[0], shown[1]);
}

// One picture of a tool bar or scroll bar: drawn by the given style into an
// image, on a coloured ground, moved and clipped as the case says.
struct Drawing
{
    const char* what;
    QSize size;
    QPoint offset;
    QRect clip; // none when empty
    std::function<void(QStyle&, QPainter&)> draw;
};

// format: an image's; QImage::Format_Invalid draws into a picture (as paper
// is drawn) and plays it onto an image.
QImage Draw(QStyle& style, const Drawing& d, QImage::Format format)
{
    QImage image(d.size + QSize(20, 20), format == QImage::Format_Invalid ? QImage::Format_RGB32 : format);
    image.fill(QColor(203, 181, 160));
    QPicture picture;
    {
        QPainter p;
        if (format == QImage::Format_Invalid)
            p.begin(&picture);
        else
            p.begin(&image);
        p.translate(d.offset);
        if (!d.clip.isEmpty())
            p.setClipRect(d.clip);
        d.draw(style, p);
    }
    if (format == QImage::Format_Invalid) {
        QPainter p(&image);
        picture.play(&p);
    }
    return image;
}

std::vector<Drawing> ToolAndScrollBars()
{
    std::vector<Drawing> cases;
    const struct
    {
        Qt::ToolBarArea area;
        QSize size;
    } bars[] = {{Qt::TopToolBarArea, {800, 30}}, {Qt::BottomToolBarArea, {797, 26}}, {Qt::LeftToolBarArea, {28, 700}},
                {Qt::RightToolBarArea, {30, 333}}, {Qt::TopToolBarArea, {60, 30}}};
    for (const auto& bar : bars)
        for (auto line : {QStyleOptionToolBar::Beginning, QStyleOptionToolBar::Middle, QStyleOptionToolBar::End,
                          QStyleOptionToolBar::OnlyOne})
            cases.push_back({"tool bar", bar.size, {3, 5}, {}, [bar, line](QStyle& style, QPainter& p) {
                                 QStyleOptionToolBar o;
                                 o.rect = QRect(QPoint(), bar.size);
                                 o.toolBarArea = bar.area;
                                 o.positionOfLine = line;
                                 o.state = QStyle::State_Enabled;
                                 if (bar.area == Qt::TopToolBarArea || bar.area == Qt::BottomToolBarArea)
                                     o.state |= QStyle::State_Horizontal;
                                 style.drawControl(QStyle::CE_ToolBar, &o, &p);
                             }});
    const struct
    {
        Qt::Orientation orientation;
        QSize size;
        int maximum, position;
        QStyle::SubControl active;
        bool enabled;
    } scrolls[] = {
        {Qt::Vertical, {16, 700}, 100, 0, QStyle::SC_None, true},
        {Qt::Vertical, {16, 700}, 10000, 5000, QStyle::SC_ScrollBarSlider, true},
        {Qt::Vertical, {17, 641}, 40, 40, QStyle::SC_ScrollBarAddLine, true},
        {Qt::Vertical, {16, 455}, 0, 0, QStyle::SC_None, false},
        {Qt::Horizontal, {780, 16}, 300, 150, QStyle::SC_ScrollBarSubPage, true},
        {Qt::Horizontal, {97, 16}, 10, 3, QStyle::SC_None, true},
    };
    for (const auto& s : scrolls) {
        const auto draw = [s](QStyle& style, QPainter& p) {
            QStyleOptionSlider o;
            o.rect = QRect(QPoint(), s.size);
            o.orientation = s.orientation;
            o.minimum = 0;
            o.maximum = s.maximum;
            o.pageStep = 20;
            o.singleStep = 1;
            o.sliderPosition = o.sliderValue = s.position;
            o.subControls = QStyle::SC_All;
            o.activeSubControls = s.active;
            o.state = s.enabled ? QStyle::State_Enabled : QStyle::State_None;
            if (s.orientation == Qt::Horizontal)
                o.state |= QStyle::State_Horizontal;
            if (s.active != QStyle::SC_None)
                o.state |= QStyle::State_Sunken | QStyle::State_MouseOver;
            style.drawComplexControl(QStyle::CC_ScrollBar, &o, &p);
        };
        cases.push_back({"scroll bar", s.size, {0, 0}, {}, draw});
        cases.push_back({"scroll bar, moved and clipped", s.size, {7, 4}, QRect(2, 70, 300, 200), draw});
    }
    return cases;
}

// Tool bars and scroll bars are painted band by band, pixel for pixel as the
// base style paints them whole.
TEST(AppStyle, ToolAndScrollBarsPaintAsTheBaseStyle)
{
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    CAppStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    const std::vector<Drawing> cases = ToolAndScrollBars();
    for (size_t i = 0; i < cases.size(); ++i)
        for (QImage::Format format :
             {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32, QImage::Format_Invalid})
            EXPECT_EQ(Draw(style, cases[i], format), Draw(*plain, cases[i], format))
                << cases[i].what << " " << i << " format " << format;

    // The same in windows: a main window's tool bar and a scrolled area.
    const auto picture = [](QStyle* s) {
        QMainWindow window;
        window.setStyle(s);
        QToolBar* bar = window.addToolBar(QStringLiteral("bar"));
        bar->setStyle(s);
        bar->addAction(QStringLiteral("保存"));
        auto* area = new QScrollArea;
        auto* inside = new QWidget;
        inside->setMinimumSize(1500, 1800);
        area->setWidget(inside);
        window.setCentralWidget(area);
        for (QWidget* w : window.findChildren<QWidget*>())
            w->setStyle(s);
        window.resize(640, 480);
        return window.grab().toImage();
    };
    EXPECT_EQ(picture(&style), picture(plain.get()));
}

TEST(AppStyle, InstalledOnce)
{
    CAppStyle::Install();
    QStyle* installed = QApplication::style();
    ASSERT_NE(qobject_cast<CAppStyle*>(installed), nullptr);
    CAppStyle::Install();
    EXPECT_EQ(QApplication::style(), installed);
}

} // namespace
