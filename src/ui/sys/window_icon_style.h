#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

// The application's style with the icons of the document windows' frames
// (title-bar buttons, their system menu and the corner controls in the menu
// bar) made once: every new document window and every paint of the corner
// controls asks for them again. Other icons, and icons asked for with a
// style option, come from the style as before.
class CWindowIconStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Takes over base (the application's style when null).
    explicit CWindowIconStyle(QStyle* base = nullptr);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // Makes the application's style one of these, once.
    static void Install();

private:
    mutable QHash<int, QIcon> m_icons;
};
