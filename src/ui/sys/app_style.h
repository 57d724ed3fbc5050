#pragma once

#include <QHash>
#include <QFont>
#include <QIcon>
#include <QProxyStyle>

#include "ui/sys/kept_paint.h"

class QStyleOptionSlider;

// The parts of the kept pictures' keys worked out last: the font's and the
// palette's, which the next control mostly shares.
struct CAppStyleKeys
{
    QFont font;
    QByteArray fontKey; // empty until a font's key is worked out
    qint64 palette = -1;
    QByteArray colours;
};

// The application's style, as the base style draws it, with three savings:
// - the icons of the document windows' frames (title-bar buttons, their
//   system menu and the corner controls in the menu bar), of the tool
//   bars' extension buttons and the icons asked for without an option or a
//   widget (the lists' and trees' item icons; these per layout direction)
//   are made once: every new document window, tool bar and list and every
//   paint of the corner controls asks for them again, and an item icon is
//   read from several picture files. Other icons, and the frame icons asked
//   for with a style option, come from the style as before.
// - tool bars and scroll bars are painted on the screen in bands a few dozen
//   pixels long (ui/sys/banded_paint.h): drawn whole, their long
//   see-through lines and gradient fills are split by the raster engine
//   across its pool of threads, and a new window waits for those threads on
//   every first paint. A tab widget's frame, drawn round its page, is
//   painted once per rectangle of the region it may draw in
//   (PaintPerClipRect), for the same reason. The pixels are the same. This
//   is done over the Fusion style only, where the pictures have been
//   compared.
// - a tool bar, scroll bar, menu bar item or tool button painted again as
//   it was painted last (same size, state, colours, text, position of its
//   slider; a button over the same pixels) is copied from the picture of
//   that paint (ui/sys/kept_paint.h): every new document window paints a
//   menu bar, tool bar, buttons and a scroll bar that look as the last
//   window's did.
class CAppStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Takes over base (the application's style when null).
    explicit CAppStyle(QStyle* base = nullptr);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget = nullptr) const override;

    // Makes the application's style one of these, once.
    static void Install();

    // How many times a control was copied from its last paint.
    int KeptCopies() const { return m_kept.Copies(); }

private:
    void DrawScrollBarInBands(const QStyleOptionSlider* slider, QPainter* painter, const QWidget* widget) const;

    mutable QHash<int, QIcon> m_icons;
    mutable CKeptPaint m_kept;
    mutable CAppStyleKeys m_keys;
    bool m_banded;
    mutable bool m_grooveElsewhere = false; // while a scroll bar's groove is painted in bands
};
