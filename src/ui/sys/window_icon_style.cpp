/*
 * Wraps the application's style so that the icons of window frames are fetched from it once and
 * then answered from a hash. Requests with a style option, or for other icons, go straight
 * through.
 */
#include "ui/sys/window_icon_style.h"

#include <QApplication>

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
} // namespace

CWindowIconStyle::CWindowIconStyle(QStyle* base)
    : QProxyStyle(base)
{
}

QIcon CWindowIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    if (option || !IsWindowFrameIcon(icon))
        return QProxyStyle::standardIcon(icon, option, widget);
    auto it = m_icons.constFind(icon);
    // The key is the icon number alone, so the icon made for the first widget that asks serves the
    // later ones.
    if (it == m_icons.constEnd())
        it = m_icons.insert(icon, QProxyStyle::standardIcon(icon, nullptr, widget));
    return *it;
}

void CWindowIconStyle::Install()
{
    // The proxy becomes the owner of the current style, so setStyle does not delete it on
    // replacing it.
    if (!qobject_cast<CWindowIconStyle*>(QApplication::style()))
        QApplication::setStyle(new CWindowIconStyle(QApplication::style()));
}
