#pragma once

#include "report/editor/kvar_canvas.h"
#include "report/editor/kvar_page_ink.h"
#include "ui/print/qt_text_measurer.h"

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPointF>

class QPainter;

// A font for a character state to draw with, made once and kept with its
// metrics: a stored face the machine lacks draws through the installed
// Chinese face. Texts are measured by CQtTextMeasurer, in the same font.
struct KvarCachedFont
{
    QFont font;
    QFontMetrics metrics;
    int height = 0;
    int ascent = 0;
    // Names this font among every font made: a text measured in it, or a
    // character's outline, is kept under it.
    quint32 serial = 0;
};
const KvarCachedFont& KvarFontFor(const LogFont& state);

// The report painters' canvas on a QPainter (a pane, an image or a page).
class CKvarQtCanvas final : public IKvarCanvas
{
public:
    // A run is drawn inside its clip (not at all when the clip is empty),
    // on the screen and on paper. On a page the text a run leaves behind
    // (what a search or a copy of the page finds) holds only the characters
    // the clip shows: each cut character is text on the side of the cut
    // that holds its middle.
    //
    // On a page (the printer, a recording) fills of one colour that follow
    // one another are drawn together when something else is drawn or the
    // canvas ends; on a printer so are the runs its clips cut, inside one
    // clip. On a page begun blank (Page::Blank: nothing drawn on it yet) a
    // fill in the paper's colour is left out where it covers only paper.
    enum class Page { Drawn, Blank };
    explicit CKvarQtCanvas(QPainter& painter, Page page = Page::Drawn);
    // The fills held are drawn; the painter's pen, brush and font are as the
    // canvas found them.
    ~CKvarQtCanvas() override;

    int TextWidth(const QString& text, const LogFont& font) override;
    int TextHeight(const LogFont& font) override;
    ColorRef System(SysColour which) override;
    ColorRef Inverse(ColorRef colour) override;
    void FillRect(const QRect& rect, ColorRef colour) override;
    void DrawRun(QPoint bottomLeft, const QString& text, int width, const LogFont& font, ColorRef fore, ColorRef back,
                 const QRect& clip) override;
    void DrawCentredText(const QRect& clip, int centreX, int baseline, const QString& text, const LogFont& font,
                         ColorRef colour) override;
    void DrawDottedLine(QPoint a, QPoint b, int width, ColorRef colour) override;

private:
    // What a run leaves on a page: text drawn from at (none when empty)
    // and characters painted as shapes, both inside the run's clip.
    struct RunPieces
    {
        QString text;
        QPointF at;
        QPainterPath shapes;
    };
    // The run's characters, cut at box (the run's line box clipped); none
    // is text unless the line's middle lies in the box.
    static RunPieces CutPieces(QPointF baseline, const QString& text, const KvarCachedFont& font, const QRect& box,
                               bool lineInside);
    // Whether a fill of rect in colour would change nothing: on a page, the
    // last opaque fill drawn (the cover) holds rect in the same colour and
    // nothing drawn since touches rect.
    bool FillChangesNothing(const QRect& rect, ColorRef colour) const;
    // Notes a fill drawn: opaque, it is the new cover.
    void NoteCover(const QRect& rect, ColorRef colour);
    // Notes ink drawn inside rect over the cover and on the page.
    void NoteInk(const QRect& rect);
    bool IsPaper(ColorRef colour) const;
    // Whether a fill would show only the paper where only paper lies.
    bool PaperOnPaper(const QRect& rect, ColorRef colour) const;
    // Draws the fills held, in one go.
    void DrawHeldFills();
    // Keeps the painter's pen, brush and font to give back at the end.
    void LendState();
    // A run to draw with others inside one clip.
    struct HeldRun
    {
        KvarBoxedInk place;
        RunPieces pieces;
        KvarCachedFont font;
        ColorRef fore;
    };
    // Draws a text from at on its baseline in the painter's pen, on a
    // printer from its glyphs laid out once.
    void DrawText(QPointF at, const QString& text, const KvarCachedFont& font);
    // Draws the runs held inside one clip that cuts each at its box.
    void DrawHeldRuns();
    // Draws whatever is held (fills or runs: never both at once).
    void DrawHeld();

    QPainter& m_painter;
    CQtTextMeasurer m_measurer;
    bool m_paged = false;
    // A printer: what a clip would not cut is drawn without it.
    bool m_printer = false;
    // Runs drawn without saving the painter: its pen and font before them.
    bool m_stateLent = false;
    QPen m_lentPen;
    QBrush m_lentBrush;
    QFont m_lentFont;
    ColorRef m_colours[4];
    // Pages only, and only while the painter draws every fill opaque.
    bool m_trackCover = false;
    QRect m_cover;
    ColorRef m_coverColour = 0;
    QList<QRect> m_inkOverCover;
    // A page begun blank: where anything but paper has been drawn.
    bool m_blankPage = false;
    CKvarPageInk m_pageInk;
    // Fills of one colour not yet drawn.
    QList<QRect> m_heldFills;
    ColorRef m_heldColour = 0;
    // On a printer: runs cut by their boxes not yet drawn. None has ink in
    // another's box, so one clip serves them all.
    bool m_holdRuns = false;
    QList<HeldRun> m_heldRuns;
    CKvarPageInk m_heldBoxes;
    CKvarPageInk m_heldInk;
};
