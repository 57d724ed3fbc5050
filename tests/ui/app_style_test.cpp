#include "ui/sys/app_style.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPicture>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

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

// An item icon (asked for without an option or a widget) is made once per
// layout direction and looks as the style's own; asked for with a widget
// it comes from the style each time.
TEST(AppStyle, ItemIconsMadeOncePerDirection)
{
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    CAppStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    for (QStyle::StandardPixmap icon : {QStyle::SP_FileIcon, QStyle::SP_DirIcon, QStyle::SP_ArrowBack}) {
        QList<qint64> keys;
        for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QGuiApplication::setLayoutDirection(direction);
            const QIcon first = style.standardIcon(icon);
            EXPECT_EQ(style.standardIcon(icon).cacheKey(), first.cacheKey()) << icon;
            EXPECT_EQ(Picture(first, 16), Picture(plain->standardIcon(icon), 16)) << icon << " " << direction;
            keys << first.cacheKey();
        }
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        EXPECT_NE(keys[0], keys[1]) << icon;
        QWidget widget;
        EXPECT_NE(style.standardIcon(icon, nullptr, &widget).cacheKey(), keys[0]) << icon;
    }
    // The way back points the other way when the text runs from the right.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const QImage rtl = Picture(style.standardIcon(QStyle::SP_ArrowBack), 16);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_NE(Picture(style.standardIcon(QStyle::SP_ArrowBack), 16), rtl);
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
    // Menu bar items as the menu bar draws them, each clipped to itself.
    const struct
    {
        const char* text;
        QStyle::State state;
        QRect clip;
    } items[] = {
        {"文件(&F)", QStyle::State_Enabled, QRect(0, 0, 52, 21)},
        {"窗口(&W)", QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_Sunken, QRect(0, 0, 52, 21)},
        {"帮助(&H)", QStyle::State_None, QRect(0, 0, 52, 21)},
        {"&Edit && more", QStyle::State_Enabled | QStyle::State_Selected, QRect(0, 0, 52, 21)},
        {"查看(&V)", QStyle::State_Enabled, {}},
        {"编辑(&E)", QStyle::State_Enabled, QRect(10, 0, 30, 21)},
    };
    for (const auto& item : items)
        cases.push_back({"menu bar item", {52, 21}, {5, 3}, item.clip, [item](QStyle& style, QPainter& p) {
                             QStyleOptionMenuItem o;
                             o.rect = QRect(0, 0, 52, 21);
                             o.text = QString::fromUtf8(item.text);
                             o.menuItemType = QStyleOptionMenuItem::Normal;
                             o.state = item.state;
                             o.palette = QApplication::palette();
                             o.fontMetrics = p.fontMetrics();
                             style.drawControl(QStyle::CE_MenuBarItem, &o, &p);
                         }});
    return cases;
}

// Tool bars and scroll bars are painted band by band, and these and menu
// bar items drawn again as before are copied from the picture their second
// paint took; pixel for pixel as the base style paints them, each time.
TEST(AppStyle, ToolAndScrollBarsPaintAsTheBaseStyle)
{
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    CAppStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    const std::vector<Drawing> cases = ToolAndScrollBars();
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t i = 0; i < cases.size(); ++i)
            for (QImage::Format format :
                 {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32, QImage::Format_Invalid})
                EXPECT_EQ(Draw(style, cases[i], format), Draw(*plain, cases[i], format))
                    << cases[i].what << " " << i << " format " << format << " pass " << pass;
        // The first drawing only draws, the second takes the picture.
        if (pass == 1) {
            EXPECT_EQ(style.KeptCopies(), 0);
        }
    }
    // The third pass copied every tool bar and the menu items drawn within
    // themselves (unclipped or clipped around themselves), onto both kinds of
    // image. A scroll bar shades a pixel or two past its ends, which an image
    // takes: alone in an image it is drawn anew each time (in a window the
    // window cuts those pixels off, and it is copied).
    EXPECT_EQ(style.KeptCopies(), 2 * (20 + 4));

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

// The screen's pictures of the same window made with the application's
// style, which copies controls from their last paint, and with the base
// style: alike each time, and some control was copied.
void ExpectShotsAlike(const std::function<QList<QImage>(QStyle*)>& shots)
{
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    CAppStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    const QList<QImage> kept = shots(&style);
    EXPECT_GT(style.KeptCopies(), 0);
    const QList<QImage> drawn = shots(plain.get());
    ASSERT_EQ(kept.size(), drawn.size());
    for (int i = 0; i < kept.size(); ++i) {
        EXPECT_FALSE(kept[i].isNull());
        EXPECT_EQ(kept[i], drawn[i]) << i;
    }
}

// A scrolled area round a page of the size.
QScrollArea* ScrolledArea(QSize page)
{
    auto* area = new QScrollArea;
    auto* inside = new QWidget;
    inside->setMinimumSize(page);
    area->setWidget(inside);
    return area;
}

// The widget and all in it drawn in the style.
void Restyle(QWidget& widget, QStyle* style)
{
    widget.setStyle(style);
    for (QWidget* w : widget.findChildren<QWidget*>())
        w->setStyle(style);
}

// What the screen shows of the window now.
QImage ScreenShot(QWidget& window)
{
    QApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage();
}

// What changes a control's look is in its picture's key: a scrolled area's
// bar painted again as it was is copied, and with its slider moved, in
// other colours, or in an area of another ground it is drawn anew.
TEST(AppStyle, ControlsThatLookOtherwiseAreDrawnAnew)
{
    ExpectShotsAlike([](QStyle* s) {
        std::unique_ptr<QScrollArea> owned(ScrolledArea({100, 1500}));
        QScrollArea& area = *owned;
        Restyle(area, s);
        area.resize(200, 300);
        area.show();
        QScrollBar* bar = area.verticalScrollBar();
        QList<QImage> images;
        const auto shot = [&] {
            bar->repaint();
            images << ScreenShot(area);
        };
        // Drawn, pictured, then copied.
        for (int i = 0; i < 3; ++i)
            shot();
        bar->setValue(400);
        shot();
        QPalette colours = bar->palette();
        colours.setColor(QPalette::Button, QColor(30, 140, 60));
        colours.setColor(QPalette::Window, QColor(200, 40, 40));
        bar->setPalette(colours);
        shot();
        // The bar keeps its own colours; only the area's ground changes.
        QPalette ground = area.palette();
        ground.setColor(QPalette::Base, QColor(20, 20, 20));
        area.setPalette(ground);
        shot();
        return images;
    });
}

// A window painted through the screen's own store: the menu bar, tool bar,
// its button and the scroll bar come out as the base style paints them when
// the window is first shown, when it is painted again (copied) and when the
// bar under the button changes colour.
TEST(AppStyle, WindowPaintedAgainLooksTheSame)
{
    ExpectShotsAlike([](QStyle* s) {
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("文件(&F)"));
        window.menuBar()->addMenu(QStringLiteral("&View"))->setEnabled(false);
        window.menuBar()->addMenu(QStringLiteral("帮助(&H)"));
        QToolBar* bar = window.addToolBar(QStringLiteral("bar"));
        bar->addAction(QStringLiteral("保存"));
        window.setCentralWidget(ScrolledArea({1500, 1800}));
        Restyle(window, s);
        window.resize(640, 480);
        window.show();
        QList<QImage> images;
        const auto shot = [&] {
            for (QWidget* w : window.findChildren<QWidget*>())
                w->update();
            window.repaint();
            images << ScreenShot(window);
        };
        for (int i = 0; i < 3; ++i)
            shot();
        // The button in its own colours over a bar of others: its text is
        // blended over another ground.
        QWidget* button = bar->widgetForAction(bar->actions().constFirst());
        QPalette own = button->palette();
        own.setColor(QPalette::Window, own.color(QPalette::Window));
        button->setPalette(own);
        QPalette colours = bar->palette();
        colours.setColor(QPalette::Window, QColor(120, 30, 30));
        bar->setPalette(colours);
        shot();
        return images;
    });
}

// A tab widget's frame is painted piece by piece of the region it may draw
// in (round a page that paints all of itself, or in a window cut by another
// one's edge): pixel for pixel as the base style paints it whole, with the
// tabs on every side, when the window is shown, painted again in part, and
// drawn into an image with a clip of its own.
TEST(AppStyle, TabFramesPaintAsTheBaseStyle)
{
    const auto shots = [](QStyle* s) {
        QList<QImage> images;
        for (QTabWidget::TabPosition side :
             {QTabWidget::North, QTabWidget::South, QTabWidget::West, QTabWidget::East}) {
            QWidget window;
            auto* tabs = new QTabWidget(&window);
            tabs->setTabPosition(side);
            tabs->addTab(new QListWidget, QStringLiteral("单据"));
            tabs->addTab(new QWidget, QStringLiteral("报表"));
            auto* over = new QWidget(&window);
            over->setAutoFillBackground(true);
            Restyle(window, s);
            tabs->setGeometry(4, 6, 250, 400);
            over->setGeometry(180, 300, 200, 40);
            window.resize(320, 420);
            window.show();
            images << ScreenShot(window);
            tabs->update(QRect(0, 0, 120, 300));
            images << ScreenShot(window);
            QImage drawn(window.size(), QImage::Format_ARGB32_Premultiplied);
            drawn.fill(QColor(203, 181, 160));
            QPainter p(&drawn);
            p.setClipRegion(QRegion(0, 0, 100, 420) + QRegion(150, 50, 100, 100));
            tabs->render(&p, tabs->pos(), QRegion(), QWidget::DrawChildren);
            p.end();
            images << drawn;
        }
        return images;
    };
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    CAppStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    const QList<QImage> pieces = shots(&style);
    const QList<QImage> whole = shots(plain.get());
    ASSERT_EQ(pieces.size(), whole.size());
    for (int i = 0; i < pieces.size(); ++i) {
        EXPECT_FALSE(pieces[i].isNull());
        EXPECT_EQ(pieces[i], whole[i]) << i;
    }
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
