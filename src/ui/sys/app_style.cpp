#include "ui/sys/app_style.h"

#include "ui/sys/banded_paint.h"

#include <QApplication>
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
    if (IsToolBarExtensionIcon(icon)) {
        // One per direction: the style picks the picture by it alone.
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
    if (element != CE_ToolBar || !m_banded) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    PaintInBands(painter, option->rect, [&](bool) { QProxyStyle::drawControl(element, option, painter, widget); });
}

void CAppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const
{
    if (control != CC_ScrollBar || !m_banded) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (!slider) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The groove first, band by band. The style draws its inner edge clipped
    // to the groove itself, which lifts the band's clip: only the last band
    // draws that edge (whole, as the last thing of the groove); the others
    // see no groove.
    QStyleOptionSlider part = *slider;
    part.subControls = slider->subControls & SC_ScrollBarGroove;
    if (part.subControls) {
        PaintInBands(painter, option->rect, [&](bool last) {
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
