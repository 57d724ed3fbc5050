#include "ui/sys/app_style.h"

#include "ui/sys/banded_paint.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMainWindow>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>

namespace {
bool IsWindowFrameIcon(QStyle::StandardPixmap icon)
{
    switch (icon) {
    case QStyle::SP_TitleBarMenuButton:
    case QStyle::SP_TitleBarMinButton:
    case QStyle::SP_TitleBarMaxButton:
    case QStyle::SP_TitleBarCloseButton:
    case QStyle::SP_TitleBarNormalButton:
    case QStyle::SP_TitleBarShadeButton:
    case QStyle::SP_TitleBarUnshadeButton:
    case QStyle::SP_TitleBarContextHelpButton:
        return true;
    default:
        return false;
    }
}

// The buttons that show a tool bar's hidden commands: every new tool bar
// asks for its icon, with an option that tells only the layout direction.
bool IsToolBarExtensionIcon(QStyle::StandardPixmap icon)
{
    return icon == QStyle::SP_ToolBarHorizontalExtensionButton || icon == QStyle::SP_ToolBarVerticalExtensionButton;
}
template <class T>
void Put(QByteArray& key, const T& value)
{
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A brush that is one colour (or none) goes into a key; false for any other.
bool PutBrush(QByteArray& key, const QBrush& brush)
{
    if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush)
        return false;
    Put(key, int(brush.style()));
    Put(key, brush.color().rgba64());
    return true;
}

// A font's key, as bytes; the last font's is kept (a window's controls
// mostly share one).
const QByteArray& FontKey(CAppStyleKeys& keys, const QFont& font)
{
    if (keys.fontKey.isEmpty() || !(font == keys.font)) {
        keys.font = font;
        keys.fontKey = font.key().toUtf8();
    }
    return keys.fontKey;
}

// A control's own font and text, last in its key (the text runs to the end).
void PutFontAndText(QByteArray& key, CAppStyleKeys& keys, const QFont& font, const QString& text)
{
    key += FontKey(keys, font);
    key += char(0);
    key.append(reinterpret_cast<const char*>(text.constData()), text.size() * 2);
}

// Every colour of a palette, as bytes; empty when a brush is more than a
// colour. The last palette's are kept.
const QByteArray& PaletteKey(CAppStyleKeys& keys, const QPalette& palette)
{
    if (palette.cacheKey() != keys.palette) {
        keys.palette = palette.cacheKey();
        QByteArray& colours = keys.colours;
        colours.clear();
        for (int group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (int role = 0; role < QPalette::NColorRoles; ++role)
                if (!PutBrush(colours, palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role)))) {
                    colours.clear();
                    return colours;
                }
    }
    return keys.colours;
}

// What makes a control look as it does apart from its own kind of option:
// the option's common parts, every colour of its palette and the painter's
// pen, brush, font and hints. Empty when a brush is more than a colour.
QByteArray CommonKey(CAppStyleKeys& keys, int kind, const QStyleOption* o, const QPainter* p)
{
    const QByteArray& colours = PaletteKey(keys, o->palette);
    if (colours.isEmpty())
        return {};
    QByteArray key;
    key.reserve(1024);
    Put(key, kind);
    Put(key, int(o->state));
    Put(key, int(o->direction));
    Put(key, o->rect.size());
    Put(key, o->fontMetrics.fontDpi());
    key += colours;
    const QPen pen = p->pen();
    Put(key, int(pen.style()));
    Put(key, pen.widthF());
    Put(key, int(pen.capStyle()));
    Put(key, int(pen.joinStyle()));
    Put(key, pen.isCosmetic());
    if (!PutBrush(key, pen.brush()) || !PutBrush(key, p->brush()))
        return {};
    Put(key, int(p->renderHints()));
    key += FontKey(keys, p->font());
    return key;
}

QByteArray ToolBarKey(CAppStyleKeys& keys, const QStyleOption* option, const QPainter* p, const QWidget* widget)
{
    const auto* bar = qstyleoption_cast<const QStyleOptionToolBar*>(option);
    QByteArray key = bar ? CommonKey(keys, QStyle::CE_ToolBar, option, p) : QByteArray();
    if (key.isEmpty())
        return key;
    Put(key, int(bar->toolBarArea));
    Put(key, int(bar->positionOfLine));
    Put(key, int(bar->positionWithinLine));
    Put(key, int(bar->features));
    Put(key, bar->lineWidth);
    Put(key, bar->midLineWidth);
    // The style gives only a main window's bars their look.
    Put(key, widget && qobject_cast<const QMainWindow*>(widget->parentWidget()));
    return key;
}

QByteArray MenuBarItemKey(CAppStyleKeys& keys, const QStyleOption* option, const QPainter* p, const QWidget* widget, const QStyle* style)
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!item || !item->icon.isNull())
        return {};
    QByteArray key = CommonKey(keys, QStyle::CE_MenuBarItem, option, p);
    if (key.isEmpty())
        return key;
    Put(key, int(item->menuItemType));
    Put(key, int(item->checkType));
    Put(key, item->checked);
    Put(key, item->menuHasCheckableItems);
    Put(key, item->maxIconWidth);
    Put(key, item->reservedShortcutWidth);
    Put(key, style->styleHint(QStyle::SH_UnderlineShortcut, option, widget));
    key += char(0);
    PutFontAndText(key, keys, item->font, item->text);
    return key;
}

QByteArray ToolButtonKey(CAppStyleKeys& keys, const QStyleOptionComplex* option, const QPainter* p,
                         const QWidget* widget)
{
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    QByteArray key = button ? CommonKey(keys, QStyle::CC_ToolButton, option, p) : QByteArray();
    if (key.isEmpty())
        return key;
    Put(key, int(button->subControls));
    Put(key, int(button->activeSubControls));
    Put(key, int(button->features));
    Put(key, button->icon.isNull() ? qint64(0) : button->icon.cacheKey());
    Put(key, button->iconSize);
    Put(key, int(button->arrowType));
    Put(key, int(button->toolButtonStyle));
    // The style gives some buttons their look by what they are and hold.
    const QWidget* holder = widget ? widget->parentWidget() : nullptr;
    for (const QWidget* w : {widget, holder}) {
        key += w ? w->metaObject()->className() : "";
        key += char(0);
    }
    PutFontAndText(key, keys, button->font, button->text);
    return key;
}

QByteArray ScrollBarKey(CAppStyleKeys& keys, const QStyleOptionSlider* s, const QPainter* p, const QWidget* widget, const QStyle* style)
{
    // A bar that fades in and out is drawn as it is.
    if (style->styleHint(QStyle::SH_ScrollBar_Transient, s, widget))
        return {};
    QByteArray key = CommonKey(keys, QStyle::CC_ScrollBar, s, p);
    if (key.isEmpty())
        return key;
    Put(key, int(s->subControls));
    Put(key, int(s->activeSubControls));
    Put(key, int(s->orientation));
    Put(key, s->minimum);
    Put(key, s->maximum);
    Put(key, s->sliderPosition);
    Put(key, s->sliderValue);
    Put(key, s->singleStep);
    Put(key, s->pageStep);
    Put(key, s->upsideDown);
    // A scrolled area's bar may take its shades from the area's ground (the
    // base style's helper for it looks there).
    const QWidget* area = widget && qobject_cast<const QScrollBar*>(widget) && widget->parentWidget()
                              ? widget->parentWidget()->parentWidget()
                              : nullptr;
    Put(key, qobject_cast<const QAbstractScrollArea*>(area) ? area->palette().color(QPalette::Base).rgba64()
                                                            : s->palette.color(QPalette::Base).rgba64());
    return key;
}

} // namespace

CAppStyle::CAppStyle(QStyle* base)
    : QProxyStyle(base)
    // The bands are known to give the same pixels with this style only.
    , m_banded(baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
{
}

QIcon CAppStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    int key = icon;
    if (IsToolBarExtensionIcon(icon) || (!option && !widget && !IsWindowFrameIcon(icon))) {
        // One per direction: the style picks the picture by it alone (an
        // arrow points the way the text runs).
        const bool rtl = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        key = -(2 * int(icon) + (rtl ? 1 : 0)) - 1;
    } else if (option || !IsWindowFrameIcon(icon)) {
        return QProxyStyle::standardIcon(icon, option, widget);
    }
    auto it = m_icons.constFind(key);
    if (it == m_icons.constEnd())
        it = m_icons.insert(key, QProxyStyle::standardIcon(icon, option, widget));
    return *it;
}

void CAppStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    if (element == CE_MenuBarItem && m_banded) {
        m_kept.Draw(painter, option->rect, MenuBarItemKey(m_keys, option, painter, widget, this),
                    [&](QPainter* p) { QProxyStyle::drawControl(element, option, p, widget); });
        return;
    }
    if (element != CE_ToolBar || !m_banded) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    m_kept.Draw(painter, option->rect, ToolBarKey(m_keys, option, painter, widget), [&](QPainter* p) {
        PaintInBands(p, option->rect, [&](bool) { QProxyStyle::drawControl(element, option, p, widget); });
    });
}

void CAppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const
{
    if (control == CC_ToolButton && m_banded) {
        m_kept.DrawOverGround(painter, option->rect, ToolButtonKey(m_keys, option, painter, widget),
                              [&](QPainter* p) { QProxyStyle::drawComplexControl(control, option, p, widget); });
        return;
    }
    if (control != CC_ScrollBar || !m_banded) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!slider) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    m_kept.Draw(painter, option->rect, ScrollBarKey(m_keys, slider, painter, widget, this),
                [&](QPainter* p) { DrawScrollBarInBands(slider, p, widget); });
}

void CAppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    if (element == PE_FrameTabWidget && m_banded) {
        PaintPerClipRect(painter, [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void CAppStyle::DrawScrollBarInBands(const QStyleOptionSlider* slider, QPainter* painter, const QWidget* widget) const
{
    const ComplexControl control = CC_ScrollBar;
    // The groove first, band by band. The style draws its inner edge clipped
    // to the groove itself, which lifts the band's clip: only the last band
    // draws that edge (whole, as the last thing of the groove); the others
    // see no groove.
    QStyleOptionSlider part = *slider;
    part.subControls = slider->subControls & SC_ScrollBarGroove;
    if (part.subControls) {
        PaintInBands(painter, slider->rect, [&](bool last) {
            m_grooveElsewhere = !last;
            QProxyStyle::drawComplexControl(control, &part, painter, widget);
        });
        m_grooveElsewhere = false;
    }
    // Then the slider, band by band over its own length, and the rest (the
    // arrow buttons, short) whole, in the style's order.
    part.subControls = slider->subControls & SC_ScrollBarSlider;
    if (part.subControls)
        PaintInBands(painter, subControlRect(control, &part, SC_ScrollBarSlider, widget),
                     [&](bool) { QProxyStyle::drawComplexControl(control, &part, painter, widget); });
    part.subControls = slider->subControls & ~(SC_ScrollBarGroove | SC_ScrollBarSlider);
    if (part.subControls)
        QProxyStyle::drawComplexControl(control, &part, painter, widget);
}

QRect CAppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                const QWidget* widget) const
{
    // Far outside any device: what is drawn in it or clipped to it is not seen.
    if (m_grooveElsewhere && control == CC_ScrollBar && part == SC_ScrollBarGroove)
        return QRect(-(1 << 20), -(1 << 20), 16, 16);
    return QProxyStyle::subControlRect(control, option, part, widget);
}

void CAppStyle::Install()
{
    if (!qobject_cast<CAppStyle*>(QApplication::style()))
        QApplication::setStyle(new CAppStyle(QApplication::style()));
}
